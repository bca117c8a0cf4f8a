/*
 * Registers the required --backend option on a subcommand and accepts each chip family by its
 * number or, ignoring letter case, by its name. The validator rewrites the accepted input to the
 * family's number before the option stores it. The help text and the validator's error are built
 * from the same rows, so both list the same families. withNone decides whether the first row,
 * None, is offered.
 */
#include "TimingArguments.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace tindrel {
namespace {

struct BackendChoice {
    const char* number;
    const char* name;
    const char* note;
};

// Order matters: None must stay first, because AddBackendOption drops it by starting one row later
// when withNone is false.
constexpr BackendChoice kBackendChoices[] = {{"0", "None", " (no timing table)"},
                                             {"1", "Fixed694", ""},
                                             {"2", "Fixed583", ""},
                                             {"3", "Fixed471", ""}};

// The four-iterator std::equal also compares lengths, so "fixed694" matches "Fixed694" but
// "fixed69" does not.
bool SameLetters(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

void AddBackendOption(CLI::App& command, TimingBackend& backend, bool withNone) {
    std::vector<BackendChoice> accepted(std::begin(kBackendChoices) + (withNone ? 0 : 1),
                                        std::end(kBackendChoices));
    std::string choices;
    // With withNone false this builds "1 or Fixed694, 2 or Fixed583, 3 or Fixed471"; only None
    // carries a note.
    for (const BackendChoice& row : accepted)
        choices +=
            std::string(choices.empty() ? "" : ", ") + row.number + " or " + row.name + row.note;
    // The choices are in the help text, so the validator adds no description of its own and its
    // error names them in words instead of a printed map.
    const CLI::Validator names(
        [accepted, choices](std::string& input) -> std::string {
            for (const BackendChoice& row : accepted) {
                if (input == row.number || SameLetters(input, row.name)) {
                    // A name is replaced by its number, so "FIXED583" reaches the option as "2"
                    // and only numbers are converted into backend.
                    input = row.number;
                    return {};
                }
            }
            return "\"" + input + "\" is no chip family; take " + choices;
        },
        "", "backend");
    command.add_option("--backend", backend, "the chip family: " + choices)
        ->required()
        ->type_name("N")
        ->transform(names);
}

} // namespace tindrel
