/*
 * Copies the key and value rows of an SQLite file into the browser's store. The whole table is
 * read into a map before the first write, so a file that fails halfway changes nothing there. Keys
 * already present are skipped, which lets a move that stopped early be run again from the start.
 */
#include "platform/web/StoreMove.h"

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "platform/core/Log.h"
#include "platform/web/BrowserPrefs.h"

namespace platform::web {

namespace {

using Database = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;
using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

// The keys and values of the store file; false when it cannot be read.
bool ReadStoreFile(const std::string& path, std::map<std::string, PrefsValue>& values, std::string& why) {
  // The copy's WAL index is that of a page long gone; SQLite rebuilds it from the log. The copy lives in
  // memory, so whatever SQLite writes there never reaches the old copy in IndexedDB.
  ::unlink((path + "-shm").c_str());
  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  // SQLite can hand out a handle even when opening fails, so it is owned before the result is
  // checked. Declared before the statement, it is also destroyed after it: sqlite3_close refuses a
  // connection with unfinalized statements.
  const Database db(raw, sqlite3_close);
  sqlite3_stmt* rawStatement = nullptr;
  if (opened != SQLITE_OK ||
      sqlite3_prepare_v2(raw, "SELECT key, value FROM prefs", -1, &rawStatement, nullptr) != SQLITE_OK) {
    // The message is copied here because it belongs to the connection, which closes on return;
    // without a handle only the result code can be described.
    why = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(opened);
    return false;
  }
  const Statement statement(rawStatement, sqlite3_finalize);
  int code = SQLITE_ROW;
  while ((code = sqlite3_step(rawStatement)) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(rawStatement, 0));
    if (key == nullptr)
      continue;
    if (sqlite3_column_type(rawStatement, 1) == SQLITE_INTEGER) {
      values[key] = sqlite3_column_int(rawStatement, 1);
    } else {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(rawStatement, 1));
      values[key] = std::string(text != nullptr ? text : "");
    }
  }
  // The loop ends on errors too; only SQLITE_DONE means that every row was seen.
  if (code != SQLITE_DONE) {
    why = sqlite3_errmsg(raw);
    return false;
  }
  return true;
}

}  // namespace

bool MoveEarlierStore(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec))
    return true;
  std::map<std::string, PrefsValue> values;
  std::string why;
  if (!ReadStoreFile(path, values, why)) {
    Log::Error("The earlier store " + path + " cannot be read (" + why +
               "); it is left as it is and tried again at the next start.");
    return false;
  }
  int moved = 0;
  for (const auto& [key, value] : values) {
    std::optional<PrefsValue> present;
    // A key whose item cannot be read is left alone as well, since it may hold a later value.
    if (!BrowserPrefs::Read(key, present) || present)
      continue;
    // Values written before a refusal stay, and the next run finds them present and passes over
    // them.
    if (const std::string refusal = BrowserPrefs::Write(key, value); !refusal.empty()) {
      Log::Error("The earlier store " + path + " cannot be moved (the browser refused: " + refusal +
                 "); it is left as it is and tried again at the next start.");
      return false;
    }
    ++moved;
  }
  Log::Info("Moved " + std::to_string(moved) + " of the " + std::to_string(values.size()) +
            " values of the earlier store " + path + " into the browser's store; the earlier copy stays.");
  return true;
}

}  // namespace platform::web
