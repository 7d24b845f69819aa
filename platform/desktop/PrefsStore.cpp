#include "platform/core/PrefsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <system_error>

#include "platform/core/Log.h"

namespace platform {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A read waits this long for another program's write to end. A write made in a frame never waits: it
// waits in memory instead. Opening and closing may wait longer, once.
constexpr int kReadWaitMs = 250;
constexpr int kOpenWaitMs = 2000;
constexpr int kCloseWaitMs = 15000;
constexpr int kExchangeWaitMs = 1000;
// After a failure other than the lock (a read-only or full disk), the file is tried again this often.
constexpr auto kRetryEvery = std::chrono::seconds(1);
// A locked file is tried again after this pause, which leaves the lock free for the other writers most
// of the time and lets the waiting changes of several frames go in one write.
constexpr auto kLockRetry = std::chrono::milliseconds(25);
// A lock held longer than this is worth a line in the log.
constexpr auto kLongLock = std::chrono::seconds(1);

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
// stays open to hold back another program's write.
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

bool IsLockCode(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// With the process's effective ids, as the file system will judge the writes.
bool Writable(const fs::path& path) {
  return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
              : std::string();
}

PrefsValue ColumnValue(sqlite3_stmt* statement, int column) {
  if (sqlite3_column_type(statement, column) == SQLITE_INTEGER)
    return sqlite3_column_int(statement, column);
  return ColumnText(statement, column);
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

// A store once opened while its file was read-only has a read-only log and index beside it, which keep
// every later run from writing. They are given the store's own permissions again; the index holds
// nothing of its own (it is rebuilt from the log), so one that stays read-only goes.
void RepairWalCompanions(const std::string& path, const fs::path& folder) {
  std::error_code ec;
  if (!Writable(path) || !Writable(folder))
    return;
  const fs::perms perms = fs::status(path, ec).permissions();
  for (const char* companion : {"-wal", "-shm"}) {
    const fs::path file = path + companion;
    if (!fs::exists(file, ec) || Writable(file))
      continue;
    fs::permissions(file, perms, ec);
    if (!Writable(file) && std::string(companion) == "-shm")
      fs::remove(file, ec);
    if (fs::exists(file, ec) && !Writable(file)) {
      Log::Error("Prefs store " + path + ": its read-only " + file.filename().string() +
                 " cannot be made writable.");
    } else {
      Log::Info("Prefs store " + path + ": its stale read-only " + file.filename().string() +
                " was made writable again.");
    }
  }
}

// One open database with the store's statements.
struct Connection {
  Database db;
  Statement put;
  Statement get;
  Statement all;
  // Opened for reading only: the file or its folder cannot be written now.
  bool readOnly = false;

  // A file that is not a database only shows on the first statement, so the check comes first. A
  // connection that can only read leaves the file as it is.
  int Prepare(const std::string& label, bool folderWritable, OpenError& error) {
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
    readOnly = sqlite3_db_readonly(raw, "main") == 1 || !folderWritable;
    if (!readOnly) {
      std::string mode;
      if (const int code = RunToEnd(raw, "PRAGMA journal_mode = WAL", &mode); code != SQLITE_OK)
        return failed(code);
      if (mode != "wal" && mode != "memory")
        Log::Info("Prefs store " + label + " runs in journal mode " + mode + " instead of WAL.");
      // A commit is one append to the log and one sync of it, so that a power cut keeps what a setter
      // has returned from. The log goes into the file every few writes and starts again from nothing,
      // so that the store's files stay within a few times its data.
      const char* const setup[] = {
          "PRAGMA synchronous = FULL",
          "PRAGMA wal_autocheckpoint = 8",
          "PRAGMA journal_size_limit = 0",
          "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)",
      };
      for (const char* sql : setup) {
        if (const int code = RunToEnd(raw, sql); code != SQLITE_OK)
          return failed(code);
      }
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
    return SQLITE_OK;
  }

  // Opens `target` (a file name, a "file:" address or ":memory:"); nothing, and why, when it cannot.
  static std::unique_ptr<Connection> Open(const std::string& target, const std::string& label, int flags,
                                          bool folderWritable, OpenError& error) {
    auto connection = std::make_unique<Connection>();
    sqlite3* raw = nullptr;
    // SQLite hands back a handle even when opening fails, and it still has to be closed.
    int code = sqlite3_open_v2(target.c_str(), &raw, flags, nullptr);
    connection->db.reset(raw);
    if (code == SQLITE_OK) {
      sqlite3_busy_timeout(raw, kOpenWaitMs);
      code = connection->Prepare(label, folderWritable, error);
      sqlite3_busy_timeout(raw, kReadWaitMs);
    } else {
      error.reason = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(code);
    }
    if (code == SQLITE_OK)
      return connection;
    error.broken = error.broken || IsBrokenCode(code);
    if (raw)
      sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return nullptr;
  }
};

// The file name as the path of a "file:" address.
std::string UriPath(const std::string& path) {
  std::string uri;
  for (const char c : path) {
    if (c == '%' || c == '?' || c == '#')
      uri += c == '%' ? "%25" : c == '?' ? "%3f" : "%23";
    else
      uri += c;
  }
  return uri;
}

// Opens the store file for writing if it can be written, else for reading; repairs what an earlier run
// on a read-only store left.
std::unique_ptr<Connection> OpenStoreFile(const std::string& path, OpenError& error) {
  std::error_code ec;
  const fs::path folder = fs::path(path).parent_path().empty() ? fs::path(".") : fs::path(path).parent_path();
  RepairWalCompanions(path, folder);
  const bool folderWritable = Writable(folder);
  auto connection =
      Connection::Open(path, path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, folderWritable, error);
  if (connection || error.broken || !fs::exists(path, ec))
    return connection;
  // In a read-only folder a store in WAL mode can be read only through the index beside it; without one,
  // read as unchanging, the file shows everything up to its last checkpoint, which a clean exit makes.
  for (const std::string& target : {path, "file:" + UriPath(path) + "?immutable=1"}) {
    OpenError readOnlyError;
    connection = Connection::Open(target, path, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, false, readOnlyError);
    if (connection) {
      error = {};
      break;
    }
  }
  return connection;
}

}  // namespace

struct PrefsStore::Impl {
  // The store file; empty for a store in memory by choice.
  std::string path;
  // The file's name while it is open, else empty.
  std::string openPath;
  std::unique_ptr<Connection> connection;
  PrefsChanges pending;
  // What the file held at the last read or write of each key: the answer while the file cannot be read.
  std::map<std::string, PrefsValue> known;
  // The last failure to write (SQLITE_OK when the last write went through) and its text.
  int failure = SQLITE_OK;
  std::string failureText;
  bool failureLogged = false;
  Clock::time_point failingSince;
  Clock::time_point nextTry;
  // Whether the file may be made later: it did not exist when opening failed.
  bool mayCreateLater = false;
  // What the file held for the last change of the last write.
  std::optional<PrefsValue> lastReplaced;

  // A destructor must not throw: a failure to build the log line leaves only the missed save untold.
  ~Impl() {
    try {
      FlushBeforeClosing();
    } catch (...) {
    }
  }

  void FlushBeforeClosing() {
    if (pending.Empty())
      return;
    if (IsLockCode(failure))
      Log::Info("Prefs store " + Label() + " waits for another program's lock to save before closing.");
    if (!Flush(kCloseWaitMs)) {
      std::string keys;
      for (const std::string& key : pending.Keys())
        keys += (keys.empty() ? "\"" : ", \"") + key + "\"";
      Log::Error("Prefs store " + Label() + " could not save " + keys + " before closing: " + failureText);
    }
  }

  std::string Label() const { return path.empty() ? std::string(":memory:") : path; }

  void Adopt(std::unique_ptr<Connection> opened) {
    connection = std::move(opened);
    openPath = connection && !path.empty() ? path : std::string();
  }

  // The stored value of `key` when the file answers.
  bool Read(const std::string& key, std::optional<PrefsValue>& value) {
    if (!connection)
      return false;
    sqlite3_stmt* get = connection->get.get();
    const StatementUse use(get);
    BindText(get, 1, key);
    const int code = sqlite3_step(get);
    if (code == SQLITE_ROW) {
      value = ColumnValue(get, 0);
      return true;
    }
    if (code == SQLITE_DONE) {
      value.reset();
      return true;
    }
    Log::Error("Prefs store " + Label() + " cannot read \"" + key +
               "\": " + sqlite3_errmsg(connection->db.get()) + "; the value last seen stands.");
    return false;
  }

  // The value a read gives: the file's (or the last seen one), with the waiting changes over it.
  std::optional<PrefsValue> View(const std::string& key) {
    std::optional<PrefsValue> stored;
    if (Read(key, stored)) {
      if (stored)
        known[key] = *stored;
      else
        known.erase(key);
    } else if (const auto seen = known.find(key); seen != known.end()) {
      stored = seen->second;
    }
    return pending.Apply(key, std::move(stored));
  }

  std::map<std::string, PrefsValue> ViewAll() {
    if (connection) {
      std::map<std::string, PrefsValue> rows;
      sqlite3_stmt* all = connection->all.get();
      const StatementUse use(all);
      int code = SQLITE_ROW;
      while ((code = sqlite3_step(all)) == SQLITE_ROW)
        rows[ColumnText(all, 0)] = ColumnValue(all, 1);
      if (code == SQLITE_DONE) {
        known = std::move(rows);
      } else {
        Log::Error("Prefs store " + Label() + " cannot list its entries: " +
                   sqlite3_errmsg(connection->db.get()) + "; the values last seen stand.");
      }
    }
    return pending.ApplyAll(known);
  }

  // A store that could only read, or none at all, tries the file again.
  bool Reopen() {
    if (path.empty() || (!connection && !mayCreateLater))
      return connection != nullptr;
    OpenError error;
    std::unique_ptr<Connection> opened = OpenStoreFile(path, error);
    if (!opened || opened->readOnly) {
      failureText = opened ? "it can only be read" : error.reason;
      return false;
    }
    Adopt(std::move(opened));
    return true;
  }

  // Writes every waiting change in one transaction, each from the value the file holds then; true when
  // nothing waits any more.
  bool Flush(int waitMs) {
    if (pending.Empty())
      return true;
    if ((!connection || connection->readOnly) && !Reopen())
      return Failed(SQLITE_READONLY);
    sqlite3* db = connection->db.get();
    sqlite3_busy_timeout(db, waitMs);
    std::map<std::string, PrefsValue> written;
    int code = RunToEnd(db, "BEGIN IMMEDIATE");
    for (const PrefsChanges::Change& change : pending.List()) {
      if (code != SQLITE_OK)
        break;
      std::optional<PrefsValue> stored;
      if (const auto done = written.find(change.key); done != written.end()) {
        stored = done->second;
      } else if (!Read(change.key, stored)) {
        code = sqlite3_extended_errcode(db);
        break;
      }
      PrefsValue value = change.apply(stored);
      // An unchanged value costs no write.
      if (stored != value)
        code = Put(change.key, value);
      lastReplaced = std::move(stored);
      written[change.key] = std::move(value);
    }
    if (code == SQLITE_OK)
      code = RunToEnd(db, "COMMIT");
    if (code != SQLITE_OK) {
      const std::string reason = sqlite3_errmsg(db);
      if (!sqlite3_get_autocommit(db))
        RunToEnd(db, "ROLLBACK");
      sqlite3_busy_timeout(db, kReadWaitMs);
      failureText = reason;
      return Failed(code);
    }
    sqlite3_busy_timeout(db, kReadWaitMs);
    for (auto& [key, value] : written)
      known[key] = std::move(value);
    pending.Clear();
    if (failureLogged)
      Log::Info("Prefs store " + Label() + " saves again.");
    failure = SQLITE_OK;
    failureLogged = false;
    return true;
  }

  int Put(const std::string& key, const PrefsValue& value) {
    sqlite3_stmt* put = connection->put.get();
    const StatementUse use(put);
    BindText(put, 1, key);
    if (const auto* number = std::get_if<std::int32_t>(&value))
      sqlite3_bind_int(put, 2, *number);
    else
      BindText(put, 2, std::get<std::string>(value));
    const int code = sqlite3_step(put);
    return code == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(connection->db.get());
  }

  // Keeps the changes for a later try; says once per episode why they wait.
  bool Failed(int code) {
    const Clock::time_point now = Clock::now();
    if (failure == SQLITE_OK || IsLockCode(failure) != IsLockCode(code))
      failingSince = now;
    failure = code;
    nextTry =
        now + (IsLockCode(code) ? std::chrono::duration_cast<Clock::duration>(kLockRetry) : kRetryEvery);
    if (failureLogged)
      return false;
    if (!IsLockCode(code)) {
      Log::Error("Prefs store " + Label() + " cannot save now (" + failureText +
                 "); the changes are kept and saved as soon as it can.");
      failureLogged = true;
    } else if (now - failingSince >= kLongLock) {
      Log::Info("Prefs store " + Label() + " is locked by another program; the changes wait for it.");
      failureLogged = true;
    }
    return false;
  }

  // Changes made in a frame never wait for the lock; while the file is failing they join the waiting
  // ones until the next try.
  void Change() {
    if (Clock::now() >= nextTry)
      Flush(0);
  }
};

PrefsStore::PrefsStore(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {}

PrefsStore::~PrefsStore() = default;

std::unique_ptr<PrefsStore> PrefsStore::OpenFile(const std::string& path) {
  auto impl = std::make_unique<Impl>();
  impl->path = path;
  OpenError error;
  std::error_code ec;
  const fs::path folder = fs::path(path).parent_path();
  if (!folder.empty())
    fs::create_directories(folder, ec);
  const bool existed = fs::exists(path, ec);
  if (path.empty()) {
    error.reason = "no file name";
  } else if (ec) {
    error.reason = "cannot create the folder " + folder.string() + ": " + ec.message();
  } else if (fs::is_directory(path, ec)) {
    error = {true, "a folder is in its place"};
  } else if (auto connection = OpenStoreFile(path, error)) {
    impl->Adopt(std::move(connection));
  }

  if (!impl->connection && error.broken) {
    if (const auto movedTo = MoveAside(path, error.reason)) {
      Log::Error("Prefs store " + path + " is damaged (" + error.reason + "); moved it to " + *movedTo +
                 " and started a fresh store.");
      error = {};
      impl->Adopt(OpenStoreFile(path, error));
    }
  }
  if (!impl->connection) {
    Log::Error("Prefs store " + path + " cannot be used (" + error.reason +
               "); preferences are kept in memory only.");
    impl->failure = SQLITE_CANTOPEN;
    impl->failureText = error.reason;
    impl->failureLogged = true;
    impl->mayCreateLater = !path.empty() && !existed;
  } else if (impl->connection->readOnly) {
    Log::Error("Prefs store " + path +
               " can only be read; what is stored is shown, and changes are kept in "
               "memory until it can be written.");
  }
  return std::unique_ptr<PrefsStore>(new PrefsStore(std::move(impl)));
}

std::unique_ptr<PrefsStore> PrefsStore::OpenInMemory() {
  auto impl = std::make_unique<Impl>();
  OpenError error;
  impl->Adopt(
      Connection::Open(":memory:", ":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, true, error));
  if (!impl->connection)
    Log::Error("Prefs store in memory cannot be opened (" + error.reason + "); nothing is kept.");
  return std::unique_ptr<PrefsStore>(new PrefsStore(std::move(impl)));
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
  return mImpl->Flush(kExchangeWaitMs) ? IntOf(mImpl->lastReplaced) : seen;
}

std::vector<PrefsEntry> PrefsStore::Entries() const {
  return ListEntries(mImpl->ViewAll());
}

void PrefsStore::RetryPending() {
  if (!mImpl->pending.Empty() && Clock::now() >= mImpl->nextTry)
    mImpl->Flush(0);
}

bool PrefsStore::CanSave() const {
  if (mImpl->path.empty())
    return true;
  if (!mImpl->connection || mImpl->connection->readOnly)
    return false;
  return mImpl->failure == SQLITE_OK || IsLockCode(mImpl->failure);
}

const std::string& PrefsStore::Path() const {
  return mImpl->openPath;
}

}  // namespace platform
