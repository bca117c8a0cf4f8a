/*
 * Tests a ROM version against one row condition: the tag, the inclusive generation range, and the
 * backend only when the row names one.
 */
#include "tools/VersionMatch.h"

namespace tindrel {

bool Matches(const VersionMatch& match, const RomVersion& version) {
    const auto generation = version.generation();
    return IsTag(version, match.tag) && generation >= match.minGeneration &&
           generation <= match.maxGeneration &&
           (!match.backend || ClassifyBackend(version) == *match.backend);
}

} // namespace tindrel
