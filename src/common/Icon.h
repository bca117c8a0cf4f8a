#pragma once

namespace tindrel {

// The icon a message box shows beside its text.
enum class Icon { None, Information, Warning, Error, Question };

} // namespace tindrel
