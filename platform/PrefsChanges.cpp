/*
 * Records preference changes as an ordered list of functions and replays them later over whatever
 * value is stored at that time. A Set entry ignores the stored value, while an Update entry
 * computes from it.
 */
#include "platform/PrefsChanges.h"

#include <algorithm>
#include <utility>

namespace platform {

// An absent value, or one that is not an integer, counts as 0, so an Update of a missing key
// starts from 0.
std::int32_t IntOf(const std::optional<PrefsValue>& value) {
  const std::int32_t* number = value ? std::get_if<std::int32_t>(&*value) : nullptr;
  return number != nullptr ? *number : 0;
}

void PrefsChanges::Set(const std::string& key, PrefsValue value) {
  mChanges.push_back({key, [value = std::move(value)](const std::optional<PrefsValue>&) { return value; }});
}

void PrefsChanges::Update(const std::string& key, IntChange change) {
  mChanges.push_back({key, [change = std::move(change)](const std::optional<PrefsValue>& stored) {
                        return PrefsValue(change(IntOf(stored)));
                      }});
}

std::optional<PrefsValue> PrefsChanges::Apply(const std::string& key,
                                              std::optional<PrefsValue> stored) const {
  // Order matters: over a stored 5, Set 10 then an Update adding 1 gives 11, while the reverse
  // gives 10.
  for (const Change& change : mChanges) {
    if (change.key == key)
      stored = change.apply(stored);
  }
  return stored;
}

std::vector<std::string> PrefsChanges::Keys() const {
  std::vector<std::string> keys;
  for (const Change& change : mChanges)
    keys.push_back(change.key);
  std::sort(keys.begin(), keys.end());
  // std::unique drops only neighbouring duplicates, hence the sort first.
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  return keys;
}

}  // namespace platform
