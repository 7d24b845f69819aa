#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/core/PrefsChanges.h"

namespace platform::web {

// The browser's store of the game's preferences: the page's localStorage, one item per key. It is
// written synchronously and shared by every tab and window of the site, so that a change is kept once it
// returns (also when the page goes away at once) and every read sees the last change of any of them.
namespace BrowserPrefs {

// Whether the page may use its localStorage (private modes and blocked storage refuse it), and why not.
bool Usable(std::string& why);
// The value of a key; false when the storage could not be read.
bool Read(const std::string& key, std::optional<PrefsValue>& value);
// Stores a value; empty, or why the browser refused it (its quota is full).
std::string Write(const std::string& key, const PrefsValue& value);
// Every stored key with its value; false when the storage could not be read.
bool ReadAll(std::map<std::string, PrefsValue>& values);

}  // namespace BrowserPrefs

}  // namespace platform::web
