#include "TimingArguments.h"

#include <map>
#include <string>

namespace tindrel {

void AddBackendOption(CLI::App& command, TimingBackend& backend, bool withNone) {
    std::map<std::string, TimingBackend> names{{"Fixed694", TimingBackend::Fixed694},
                                               {"Fixed583", TimingBackend::Fixed583},
                                               {"Fixed471", TimingBackend::Fixed471}};
    std::string help = "the chip family: 1 or Fixed694, 2 or Fixed583, 3 or Fixed471";
    if (withNone) {
        names.emplace("None", TimingBackend::None);
        help = "the chip family: 0 or None (no timing table), 1 or Fixed694, 2 or Fixed583, "
               "3 or Fixed471";
    }
    command.add_option("--backend", backend, help)
        ->required()
        ->type_name("N")
        ->transform(CLI::CheckedTransformer(names, CLI::ignore_case));
}

} // namespace tindrel
