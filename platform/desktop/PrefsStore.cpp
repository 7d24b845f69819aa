#include "platform/core/PrefsStore.h"

#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/StoreSync.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

struct DatabaseCloser {
  void operator()(sqlite3* db) const {
    if (sqlite3_close(db) != SQLITE_OK) {
      Log::Error(std::string("Prefs store did not close cleanly: ") + sqlite3_errmsg(db));
    }
  }
};

struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Rewinds a shared statement when a call is done with it: the next call finds it ready, and no read
// stays open to hold back WAL checkpoints.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : mStatement(statement) {}
  ~StatementUse() {
    sqlite3_reset(mStatement);
    sqlite3_clear_bindings(mStatement);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* mStatement;
};

// Why a store could not be opened; a broken one is moved aside and replaced, anything else is not ours
// to touch.
struct OpenError {
  bool broken = false;
  std::string reason;
};

bool IsBrokenCode(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
              : std::string();
}

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
  // The caller's string outlives the statement use, which clears the binding.
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// Runs one fixed statement to the end and keeps the first column of its first row.
int RunToEnd(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
  sqlite3_stmt* raw = nullptr;
  int code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  const Statement statement(raw);
  if (code != SQLITE_OK)
    return code;
  bool first = true;
  while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
    if (first && firstValue)
      *firstValue = ColumnText(raw, 0);
    first = false;
  }
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

// Renames the store and its WAL companions to "<name>.broken-<N>" with the first N free for all three.
std::optional<std::string> MoveAside(const std::string& path, std::string& reason) {
  static const char* const kCompanions[] = {"", "-wal", "-shm"};
  std::error_code ec;
  for (int n = 1; n < 10000; ++n) {
    const std::string suffix = ".broken-" + std::to_string(n);
    bool taken = false;
    for (const char* companion : kCompanions) {
      taken = taken || fs::exists(fs::symlink_status(path + companion + suffix, ec));
    }
    if (taken)
      continue;
    for (const char* companion : kCompanions) {
      const std::string from = path + companion;
      if (!fs::exists(fs::symlink_status(from, ec)))
        continue;
      fs::rename(from, from + suffix, ec);
      if (ec) {
        reason = "cannot move " + from + " aside: " + ec.message();
        return std::nullopt;
      }
    }
    return path + suffix;
  }
  reason = "no free name to move it aside";
  return std::nullopt;
}

}  // namespace

struct PrefsStore::Impl {
  std::string label;
  Database db;
  Statement put;
  Statement get;
  Statement all;

  static std::unique_ptr<Impl> Open(const std::string& target, OpenError& error) {
    auto impl = std::make_unique<Impl>();
    impl->label = target;
    sqlite3* raw = nullptr;
    // SQLite hands back a handle even when opening fails, and it still has to be closed.
    int code = sqlite3_open_v2(target.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    impl->db.reset(raw);
    if (code == SQLITE_OK) {
      sqlite3_busy_timeout(raw, 1000);
      code = impl->Prepare(error);
    } else {
      error.reason = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(code);
    }
    if (code == SQLITE_OK)
      return impl;
    error.broken = error.broken || IsBrokenCode(code);
    if (raw)
      sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return nullptr;
  }

  // A file that is not a database only shows on the first statement, so the check comes first.
  int Prepare(OpenError& error) {
    sqlite3* raw = db.get();
    const auto failed = [&](int code) {
      error.reason = sqlite3_errmsg(raw);
      return code;
    };
    std::string check;
    if (const int code = RunToEnd(raw, "PRAGMA quick_check", &check); code != SQLITE_OK)
      return failed(code);
    if (check != "ok") {
      error = {true, "quick check: " + check};
      return SQLITE_CORRUPT;
    }
    std::string mode;
    const std::pair<const char*, std::string*> setup[] = {
        {"PRAGMA journal_mode = WAL", &mode},
        {"PRAGMA synchronous = NORMAL", nullptr},
        {"CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)", nullptr},
    };
    for (const auto& [sql, result] : setup) {
      if (const int code = RunToEnd(raw, sql, result); code != SQLITE_OK)
        return failed(code);
    }
    const std::pair<Statement*, const char*> statements[] = {
        {&put, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)"},
        {&get, "SELECT value FROM prefs WHERE key = ?1"},
        {&all, "SELECT key, value FROM prefs ORDER BY key"},
    };
    for (const auto& [statement, sql] : statements) {
      sqlite3_stmt* prepared = nullptr;
      const int code = sqlite3_prepare_v2(raw, sql, -1, &prepared, nullptr);
      statement->reset(prepared);
      if (code != SQLITE_OK)
        return failed(code);
    }
    if (mode != "wal" && mode != "memory") {
      Log::Info("Prefs store " + label + " runs in journal mode " + mode + " instead of WAL.");
    }
    return SQLITE_OK;
  }

  void Report(const std::string& action) const {
    Log::Error("Prefs store " + label + " cannot " + action + ": " + sqlite3_errmsg(db.get()));
  }

  // One statement in autocommit mode is one transaction: the value is in the WAL when this returns.
  template <typename BindValue>
  void Put(const std::string& key, BindValue bindValue) {
    const StatementUse use(put.get());
    BindText(put.get(), 1, key);
    bindValue(put.get());
    if (sqlite3_step(put.get()) != SQLITE_DONE) {
      Report("save \"" + key + "\"");
    } else if (label != ":memory:") {
      StoreWritten(label);
    }
  }

  // The type of the key's value, SQLITE_NULL if absent; the value stays readable in column 0 of `get`
  // while the caller's StatementUse lives.
  int Find(const std::string& key) {
    BindText(get.get(), 1, key);
    const int code = sqlite3_step(get.get());
    if (code == SQLITE_ROW)
      return sqlite3_column_type(get.get(), 0);
    if (code != SQLITE_DONE)
      Report("read \"" + key + "\"");
    return SQLITE_NULL;
  }
};

PrefsStore::PrefsStore(std::string path, std::unique_ptr<Impl> impl)
    : mPath(std::move(path)), mImpl(std::move(impl)) {}

PrefsStore::~PrefsStore() = default;

std::unique_ptr<PrefsStore> PrefsStore::OpenFile(const std::string& path) {
  OpenError error;
  std::error_code ec;
  const fs::path folder = fs::path(path).parent_path();
  if (!folder.empty())
    fs::create_directories(folder, ec);
  if (path.empty()) {
    error.reason = "no file name";
  } else if (ec) {
    error.reason = "cannot create the folder " + folder.string() + ": " + ec.message();
  } else if (fs::is_directory(path, ec)) {
    error = {true, "a folder is in its place"};
  } else if (auto impl = Impl::Open(path, error)) {
    return std::unique_ptr<PrefsStore>(new PrefsStore(path, std::move(impl)));
  }

  if (error.broken) {
    if (const auto movedTo = MoveAside(path, error.reason)) {
      Log::Error("Prefs store " + path + " is damaged (" + error.reason + "); moved it to " + *movedTo +
                 " and started a fresh store.");
      error = {};
      if (auto impl = Impl::Open(path, error)) {
        return std::unique_ptr<PrefsStore>(new PrefsStore(path, std::move(impl)));
      }
    }
  }
  Log::Error("Prefs store " + path + " cannot be used (" + error.reason +
             "); preferences are kept in memory only.");
  return OpenInMemory();
}

std::unique_ptr<PrefsStore> PrefsStore::OpenInMemory() {
  OpenError error;
  auto impl = Impl::Open(":memory:", error);
  if (!impl)
    Log::Error("Prefs store in memory cannot be opened (" + error.reason + "); nothing is kept.");
  return std::unique_ptr<PrefsStore>(new PrefsStore("", std::move(impl)));
}

void PrefsStore::SetInt(const std::string& key, std::int32_t value) {
  if (!mImpl)
    return;
  mImpl->Put(key, [value](sqlite3_stmt* statement) { sqlite3_bind_int(statement, 2, value); });
}

std::int32_t PrefsStore::GetInt(const std::string& key) const {
  if (!mImpl)
    return 0;
  const StatementUse use(mImpl->get.get());
  return mImpl->Find(key) == SQLITE_INTEGER ? sqlite3_column_int(mImpl->get.get(), 0) : 0;
}

void PrefsStore::SetString(const std::string& key, const std::string& value) {
  if (!mImpl)
    return;
  mImpl->Put(key, [&value](sqlite3_stmt* statement) { BindText(statement, 2, value); });
}

std::string PrefsStore::GetString(const std::string& key) const {
  if (!mImpl)
    return {};
  const StatementUse use(mImpl->get.get());
  return mImpl->Find(key) == SQLITE_TEXT ? ColumnText(mImpl->get.get(), 0) : std::string();
}

bool PrefsStore::HasKey(const std::string& key) const {
  if (!mImpl)
    return false;
  const StatementUse use(mImpl->get.get());
  return mImpl->Find(key) != SQLITE_NULL;
}

std::vector<PrefsEntry> PrefsStore::Entries() const {
  std::vector<PrefsEntry> entries;
  if (!mImpl)
    return entries;
  sqlite3_stmt* statement = mImpl->all.get();
  const StatementUse use(statement);
  int code = SQLITE_ROW;
  while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
    PrefsEntry entry;
    entry.key = ColumnText(statement, 0);
    entry.isInt = sqlite3_column_type(statement, 1) == SQLITE_INTEGER;
    if (entry.isInt) {
      entry.intValue = sqlite3_column_int(statement, 1);
    } else {
      entry.stringValue = ColumnText(statement, 1);
    }
    entries.push_back(std::move(entry));
  }
  if (code != SQLITE_DONE)
    mImpl->Report("list its entries");
  return entries;
}

}  // namespace platform
