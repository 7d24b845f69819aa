#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// One stored value as the state dump lists it.
struct PrefsEntry {
  std::string key;
  bool isInt = true;
  std::int32_t intValue = 0;
  std::string stringValue;
};

// The persistent key-value store of integers and strings. Every value set is on disk when the setter
// returns, so it survives a normal exit, a crash or a kill. A store file that is not a database or is
// damaged is moved aside (never deleted), an error is logged, and a fresh store starts.
class PrefsStore {
 public:
  // Opens or creates the store file; never fails: on any error it logs and falls back to memory.
  static std::unique_ptr<PrefsStore> OpenFile(const std::string& path);
  // A store that lives only as long as the object (unit tests, and the fallback above).
  static std::unique_ptr<PrefsStore> OpenInMemory();
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  void SetInt(const std::string& key, std::int32_t value);
  // 0 when the key is absent or holds a string.
  std::int32_t GetInt(const std::string& key) const;
  void SetString(const std::string& key, const std::string& value);
  // Empty when the key is absent or holds an integer.
  std::string GetString(const std::string& key) const;
  bool HasKey(const std::string& key) const;
  // Every stored key with its value, sorted by key.
  std::vector<PrefsEntry> Entries() const;
  // The file backing the store; empty for an in-memory store.
  const std::string& Path() const { return mPath; }

 private:
  struct Impl;
  PrefsStore(std::string path, std::unique_ptr<Impl> impl);
  std::string mPath;
  std::unique_ptr<Impl> mImpl;
};

}  // namespace platform
