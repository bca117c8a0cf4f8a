#include "ui/main/TindrelApp.h"

#include "ui/main/MainWindowIds.h"

namespace tindrel {

CTindrelApp::CTindrelApp(DialogHost& host, TindrelLib& lib, const std::filesystem::path& workingDir,
                         StartOptions options)
    : host_(host), options_(options),
      window_(host, model_, lib, workingDir, options.deviceLibrary) {}

CTindrelApp::~CTindrelApp() {
    host_.finishThreads();
}

std::vector<std::uint8_t> CTindrelApp::parameterBlock() const {
    const ModelState* state = model_.view();
    if (!state || !state->image)
        return {};
    const auto bytes = state->image->section(SectionId::Parameters).bytes();
    return {bytes.begin(), bytes.end()};
}

int CTindrelApp::run() {
    if (options_.timingEditor) {
        // Once the main window has started and created the editor.
        host_.postToWindowThread([this] { window_.command(main_id::TimingTableEdit); });
    }
    return host_.runModal(window_);
}

std::unique_ptr<Application> MakeTindrelApp(DialogHost& host, TindrelLib& lib,
                                            const std::filesystem::path& workingDir) {
    return std::make_unique<CTindrelApp>(host, lib, workingDir);
}

} // namespace tindrel
