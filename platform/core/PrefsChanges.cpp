/*
 * Queues preference changes as functions from the stored value to the new one, and replays them in
 * order over whatever the store holds. Set and Update append to the queue; Apply and ApplyAll
 * compute what a reader should see without altering it. Since a change is evaluated only when
 * replayed, the same queue can be applied to a newer stored value. Once changes have been written,
 * DropFirst removes them from the front.
 */
#include "platform/core/PrefsChanges.h"

#include <algorithm>
#include <utility>

namespace platform {

// get_if yields null for the other type instead of throwing, so a text reads as 0, the same as an
// absent key.
std::int32_t IntOf(const std::optional<PrefsValue>& value) {
  const std::int32_t* number = value ? std::get_if<std::int32_t>(&*value) : nullptr;
  return number != nullptr ? *number : 0;
}

std::string TextOf(const std::optional<PrefsValue>& value) {
  const std::string* text = value ? std::get_if<std::string>(&*value) : nullptr;
  return text != nullptr ? *text : std::string();
}

std::vector<PrefsEntry> ListEntries(const std::map<std::string, PrefsValue>& values) {
  std::vector<PrefsEntry> entries;
  for (const auto& [key, value] : values) {
    PrefsEntry entry;
    entry.key = key;
    // The flag tells which of the two value fields is meaningful; the other keeps its default.
    entry.isInt = std::holds_alternative<std::int32_t>(value);
    if (entry.isInt)
      entry.intValue = std::get<std::int32_t>(value);
    else
      entry.stringValue = std::get<std::string>(value);
    entries.push_back(std::move(entry));
  }
  return entries;
}

// The stored value is ignored, so whatever was queued earlier for this key no longer shows in the
// result.
void PrefsChanges::Set(const std::string& key, PrefsValue value) {
  mChanges.push_back({key, [value = std::move(value)](const std::optional<PrefsValue>&) { return value; }});
}

// The function may run several times, once for each read or write that replays it, so it should
// depend only on its argument. A stored text counts as 0 and is replaced by an integer.
void PrefsChanges::Update(const std::string& key, IntChange change) {
  mChanges.push_back({key, [change = std::move(change)](const std::optional<PrefsValue>& stored) {
                        return PrefsValue(change(IntOf(stored)));
                      }});
}

// Changes queued after the written ones stay, in their order. The count is clamped because an
// iterator past the end would be undefined behaviour.
void PrefsChanges::DropFirst(std::size_t count) {
  mChanges.erase(mChanges.begin(),
                 mChanges.begin() + static_cast<std::ptrdiff_t>(std::min(count, mChanges.size())));
}

std::optional<PrefsValue> PrefsChanges::Apply(const std::string& key,
                                              std::optional<PrefsValue> stored) const {
  // Each change sees the result of the one before: stored 5 with a queued +3 and then a doubling
  // gives 16. A key without changes comes back as it went in, absent included.
  for (const Change& change : mChanges) {
    if (change.key == key)
      stored = change.apply(stored);
  }
  return stored;
}

std::map<std::string, PrefsValue> PrefsChanges::ApplyAll(std::map<std::string, PrefsValue> stored) const {
  for (const Change& change : mChanges) {
    // Looked up with find because operator[] would insert an integer 0, and the change could no
    // longer tell an absent key from a stored 0.
    const auto found = stored.find(change.key);
    stored[change.key] =
        change.apply(found != stored.end() ? std::optional<PrefsValue>(found->second) : std::nullopt);
  }
  return stored;
}

std::vector<std::string> PrefsChanges::Keys() const {
  std::vector<std::string> keys;
  for (const Change& change : mChanges)
    keys.push_back(change.key);
  std::sort(keys.begin(), keys.end());
  // unique removes only neighbouring duplicates, which is why the keys are sorted first.
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  return keys;
}

}  // namespace platform
