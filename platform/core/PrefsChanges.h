#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// A stored value: an integer or a text.
using PrefsValue = std::variant<std::int32_t, std::string>;
// The new value of an integer key computed from the stored one (0 when absent or a text).
using IntChange = std::function<std::int32_t(std::int32_t stored)>;

// One stored value as the state dump lists it.
struct PrefsEntry {
  std::string key;
  bool isInt = true;
  std::int32_t intValue = 0;
  std::string stringValue;
};

// The integer that a stored value reads as: itself, or 0 when it is absent or a text.
std::int32_t IntOf(const std::optional<PrefsValue>& value);
// The text that a stored value reads as: itself, or empty when it is absent or an integer.
std::string TextOf(const std::optional<PrefsValue>& value);
// The values as entries, in the order of their keys.
std::vector<PrefsEntry> ListEntries(const std::map<std::string, PrefsValue>& values);

// Changes of the store that wait to be written, in the order they were made. A read applies them over
// what the store holds, so that the game sees its own changes before the store has taken them.
class PrefsChanges {
 public:
  struct Change {
    std::string key;
    // The value the key gets, from the one it holds when the change is written.
    std::function<PrefsValue(const std::optional<PrefsValue>& stored)> apply;
  };

  void Set(const std::string& key, PrefsValue value);
  void Update(const std::string& key, IntChange change);
  bool Empty() const { return mChanges.empty(); }
  const std::vector<Change>& List() const { return mChanges; }
  void Clear() { mChanges.clear(); }
  // Forgets the first `count` changes, once they are written.
  void DropFirst(std::size_t count);
  // `stored` as the waiting changes of `key` leave it.
  std::optional<PrefsValue> Apply(const std::string& key, std::optional<PrefsValue> stored) const;
  // Every stored value as the waiting changes leave them.
  std::map<std::string, PrefsValue> ApplyAll(std::map<std::string, PrefsValue> stored) const;
  // The keys that have a waiting change, each once, sorted.
  std::vector<std::string> Keys() const;

 private:
  std::vector<Change> mChanges;
};

}  // namespace platform
