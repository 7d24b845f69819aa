#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/PrefsChanges.h"

namespace platform {

// The persistent key-value store of integers and strings. Each change is written by itself, one key at a
// time, and every read asks the store, so that several copies of the game on one store see each other's
// changes and never write back a stale copy.
//
// On the desktop the store is a SQLite file in WAL mode with a sync per commit: a value set is in the
// file's log and synced to the disk when the setter returns, so it survives an exit, a crash, a kill and a
// power cut. When the file cannot take a change at that moment (another program holds its lock, the disk
// is full or read-only), the change waits in memory, reads see it at once, and it is written at the next
// chance: each frame's RetryPending (every second after a failure other than the lock) and, at the latest,
// when the store closes. A change lost with the process in that window is the only one that can be lost.
// In the browser every change goes to the page's synchronous per-key storage before the setter returns.
//
// A store file that is not a database or is damaged is moved aside (never deleted), an error is logged,
// and a fresh store starts; a store that can only be read is read, and CanSave tells that it cannot save.
class PrefsStore {
 public:
  // Opens or creates the store file; never fails: what it cannot open it logs, and it plays on in memory.
  static std::unique_ptr<PrefsStore> OpenFile(const std::string& path);
  // A store that lives only as long as the object (unit tests, and the browser's private modes).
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
  // Replaces the stored integer (0 when absent or a string) by change(stored) in one step that no other
  // writer of the store can come between, whenever it is written.
  void UpdateInt(const std::string& key, const IntChange& change);
  // Sets the integer and returns the value it replaced (0 when absent), both in one step with the other
  // writers of the store: of several copies of the game, one alone sees the old value. Unlike the other
  // changes it waits a moment for another program's lock.
  std::int32_t ExchangeInt(const std::string& key, std::int32_t value);
  // Every stored key with its value, sorted by key.
  std::vector<PrefsEntry> Entries() const;

  // Writes the changes that wait, if the store can take them now; cheap when none waits.
  void RetryPending();
  // False while the store cannot save (a read-only or full disk, a failing file, no file at all); true
  // again once it has saved. A store in memory by choice can always save.
  bool CanSave() const;
  // The file backing the store; empty while none is open.
  const std::string& Path() const;

 private:
  struct Impl;
  explicit PrefsStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> mImpl;
};

}  // namespace platform
