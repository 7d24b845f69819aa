#include "platform/core/PrefsStore.h"

#include <chrono>
#include <map>
#include <optional>

#include "platform/core/Log.h"
#include "platform/web/BrowserPrefs.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// A change the browser refused (its storage quota is full) is offered again this often.
constexpr auto kRetryEvery = std::chrono::seconds(1);

}  // namespace

// In the browser the store's values are the items of BrowserPrefs, read anew at every read; the file
// name only names the store. A store in memory (private modes) keeps them in a map.
struct PrefsStore::Impl {
  std::string path;
  bool inBrowser = false;
  std::map<std::string, PrefsValue> memory;
  PrefsChanges pending;
  // What the storage held at the last read or write of each key: the answer should it fail to read.
  std::map<std::string, PrefsValue> known;
  std::string failureText;
  bool failing = false;
  Clock::time_point nextTry;
  std::optional<PrefsValue> lastReplaced;

  std::optional<PrefsValue> Stored(const std::string& key) {
    if (!inBrowser) {
      const auto found = memory.find(key);
      return found != memory.end() ? std::optional<PrefsValue>(found->second) : std::nullopt;
    }
    std::optional<PrefsValue> value;
    if (web::BrowserPrefs::Read(key, value)) {
      if (value)
        known[key] = *value;
      else
        known.erase(key);
      return value;
    }
    const auto seen = known.find(key);
    return seen != known.end() ? std::optional<PrefsValue>(seen->second) : std::nullopt;
  }

  std::optional<PrefsValue> View(const std::string& key) { return pending.Apply(key, Stored(key)); }

  // Writes the waiting changes in order, each from the value stored then; keeps those from the first
  // one refused on.
  bool Flush() {
    std::size_t written = 0;
    for (const PrefsChanges::Change& change : pending.List()) {
      std::optional<PrefsValue> stored = Stored(change.key);
      const PrefsValue value = change.apply(stored);
      if (inBrowser) {
        if (const std::string refusal = web::BrowserPrefs::Write(change.key, value); !refusal.empty()) {
          pending.DropFirst(written);
          return Failed(refusal);
        }
        known[change.key] = value;
      } else {
        memory[change.key] = value;
      }
      lastReplaced = std::move(stored);
      ++written;
    }
    pending.Clear();
    if (failing)
      Log::Info("Prefs store " + path + " saves again.");
    failing = false;
    return true;
  }

  bool Failed(const std::string& refusal) {
    nextTry = Clock::now() + kRetryEvery;
    if (!failing) {
      Log::Error("Prefs store " + path + " cannot save now (the browser refused: " + refusal +
                 "); the changes are kept and saved as soon as it can.");
    }
    failing = true;
    return false;
  }

  void Change() {
    if (!failing || Clock::now() >= nextTry)
      Flush();
  }
};

PrefsStore::PrefsStore(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {}

PrefsStore::~PrefsStore() = default;

std::unique_ptr<PrefsStore> PrefsStore::OpenFile(const std::string& path) {
  auto impl = std::make_unique<Impl>();
  impl->path = path;
  std::string why;
  impl->inBrowser = web::BrowserPrefs::Usable(why);
  if (!impl->inBrowser) {
    Log::Error("Prefs store " + path + " cannot be used (the browser refused its storage: " + why +
               "); preferences are kept in memory only.");
    impl->path.clear();
  }
  return std::unique_ptr<PrefsStore>(new PrefsStore(std::move(impl)));
}

std::unique_ptr<PrefsStore> PrefsStore::OpenInMemory() {
  return std::unique_ptr<PrefsStore>(new PrefsStore(std::make_unique<Impl>()));
}

void PrefsStore::SetInt(const std::string& key, std::int32_t value) {
  mImpl->pending.Set(key, value);
  mImpl->Change();
}

std::int32_t PrefsStore::GetInt(const std::string& key) const {
  return IntOf(mImpl->View(key));
}

void PrefsStore::SetString(const std::string& key, const std::string& value) {
  mImpl->pending.Set(key, value);
  mImpl->Change();
}

std::string PrefsStore::GetString(const std::string& key) const {
  return TextOf(mImpl->View(key));
}

bool PrefsStore::HasKey(const std::string& key) const {
  return mImpl->View(key).has_value();
}

void PrefsStore::UpdateInt(const std::string& key, const IntChange& change) {
  mImpl->pending.Update(key, change);
  mImpl->Change();
}

std::int32_t PrefsStore::ExchangeInt(const std::string& key, std::int32_t value) {
  const std::int32_t seen = IntOf(mImpl->View(key));
  mImpl->pending.Set(key, value);
  return mImpl->Flush() ? IntOf(mImpl->lastReplaced) : seen;
}

std::vector<PrefsEntry> PrefsStore::Entries() const {
  std::map<std::string, PrefsValue> values;
  if (!mImpl->inBrowser)
    values = mImpl->memory;
  else if (web::BrowserPrefs::ReadAll(values))
    mImpl->known = values;
  else
    values = mImpl->known;
  return ListEntries(mImpl->pending.ApplyAll(std::move(values)));
}

void PrefsStore::RetryPending() {
  if (!mImpl->pending.Empty() && Clock::now() >= mImpl->nextTry)
    mImpl->Flush();
}

bool PrefsStore::CanSave() const {
  return !mImpl->failing;
}

const std::string& PrefsStore::Path() const {
  return mImpl->path;
}

}  // namespace platform
