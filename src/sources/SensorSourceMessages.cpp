/*
 * Builds a message's text from its row in kSensorSourceMessages, with the file's name replacing
 * only the first "%s".
 */
#include "sources/SensorSourceMessages.h"

namespace tindrel {

std::string SensorSourceText(SensorSourceMessage id, std::string_view fileName) {
    std::string text(kSensorSourceMessages.at(static_cast<std::size_t>(id)).text);
    if (const auto at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, fileName);
    return text;
}

} // namespace tindrel
