// The main window's source radios: each "File:" radio asks for a file through the engine's
// reader and shows the outcome in its group; each "Flash" radio gives the source back to the
// device.
#include "params/ParameterFile.h"
#include "sources/AllInOneFile.h"
#include "sources/RomCodeFile.h"
#include "ui/main/FileFilters.h"
#include "ui/main/MainWindowIds.h"
#include "ui/main/SourcePickView.h"
#include "ui/main/TindrelDlg.h"

#include <string_view>

namespace tindrel {
namespace {

namespace m = main_id;

constexpr SourceGroup kRomGroup{m::RomFile, m::RomFlash, m::RomPath};
constexpr SourceGroup kParameterGroup{m::ParamFile, m::ParamFlash, m::ParamPath};
constexpr SourceGroup kAllInOneGroup{m::AioFile, m::AioFlash, m::AioPath};

// "*.dat" as the readers name it; the file dialog takes the extension alone.
std::string extensionOf(std::string_view pattern) {
    const auto dot = pattern.rfind('.');
    return std::string(dot == std::string_view::npos ? pattern : pattern.substr(dot + 1));
}

} // namespace

FilePicker CTindrelDlg::openFilePicker(const char* filter, const char* defaultPattern,
                                       std::function<void()> beforeDialog) {
    return [this, filter, defaultPattern, beforeDialog] {
        if (beforeDialog)
            beforeDialog();
        FileDialogRequest request;
        request.mode = FileDialogMode::Open;
        request.filter = filter;
        request.defaultExtension = extensionOf(defaultPattern);
        request.fileName = defaultPattern;
        request.flags = file_flag::HideReadOnly | file_flag::FileMustExist;
        return host().fileDialog(this, request);
    };
}

void CTindrelDlg::showCurrentMode(const ModelState& state) {
    showMode(state.choices.separateSourcesMode);
}

void CTindrelDlg::bindSourceHandlers() {
    onModelCommand(m::RomFile, [this](ModelState& state) {
        ShowSourcePick(
            *this, kRomGroup, kRomCodePickViews,
            PickRomCodeFile(lib_, sink_,
                            openFilePicker(kRomCodeFileFilter, kRomCodeFileDefaultExtension),
                            *state.image));
    });
    onModelCommand(m::ParamFile, [this](ModelState& state) {
        ShowSourcePick(
            *this, kParameterGroup, kParameterPickViews,
            LoadParameterFile(lib_, sink_,
                              openFilePicker(kParameterFileFilter, kParameterFileDefaultExtension),
                              *state.image, state.parameters));
    });
    onModelCommand(m::AioFile, [this](ModelState& state) {
        // The all-in-one radios share their group with the mode radios: show the mode again
        // before the dialog opens.
        showCurrentMode(state);
        ShowSourcePick(*this, kAllInOneGroup, kAllInOnePickViews,
                       PickAllInOneFile(lib_, sink_,
                                        openFilePicker(kAllInOneFilter, kAllInOneDefaultExtension,
                                                       [this, &state] { showCurrentMode(state); }),
                                        *state.image, state.parameters));
    });
    onModelCommand(m::RomFlash, [this](ModelState& state) {
        setText(m::RomPath, "");
        state.image->RomCodeFromFile = false;
    });
    onModelCommand(m::ParamFlash, [this](ModelState& state) {
        setText(m::ParamPath, "");
        state.parameters.ParametersLoaded = false;
        state.parameters.ParameterSource = parameter_source::Device;
    });
    onModelCommand(m::SensorFlash, [this](ModelState& state) {
        setText(m::SensorPath, "");
        state.image->SensorTableFromFile = false;
    });
    onModelCommand(m::AioFlash, [this](ModelState& state) {
        showCurrentMode(state);
        setText(m::AioPath, "");
        ForgetAllInOneSources(*state.image, state.parameters);
    });
}

} // namespace tindrel
