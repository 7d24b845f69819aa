#pragma once

#include <string>

namespace platform {

// The player's preferred locale as the system spells it ("zh_TW.UTF-8", "en-US"), or "" when the system
// names none. On the desktop: the first non-empty of LANGUAGE (its first entry), LC_ALL, LC_MESSAGES and
// LANG.
std::string PreferredLocale();

}  // namespace platform
