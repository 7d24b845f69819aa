#include "platform/core/PrefsStore.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <thread>

#include "platform/core/Log.h"
#include "tests/support/PlainUser.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestFolder.h"

namespace {

namespace fs = std::filesystem;
using platform::Log;
using platform::LogLine;
using platform::PrefsEntry;
using platform::PrefsStore;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string RandomBytes(std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(count, '\0');
  for (char& byte : bytes)
    byte = static_cast<char>(random());
  return bytes;
}

std::string Describe(const std::vector<PrefsEntry>& entries) {
  std::string text;
  for (const PrefsEntry& entry : entries) {
    text += entry.key + "=" + (entry.isInt ? std::to_string(entry.intValue) : "'" + entry.stringValue + "'") +
            ";";
  }
  return text;
}

// True if a single error line contains every one of the texts.
bool ErrorLogged(const std::vector<std::string>& texts) {
  const auto lines = Log::Recent();
  return std::any_of(lines.begin(), lines.end(), [&](const LogLine& line) {
    return line.level == LogLine::Level::kError &&
           std::all_of(texts.begin(), texts.end(),
                       [&](const std::string& text) { return line.text.find(text) != std::string::npos; });
  });
}

// Each test gets a fresh folder; the store sits one level down so opening must create its folder.
class PrefsStoreFile : public testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsole(false);
    Log::ClearRecent();
  }

  std::string StorePath() const { return (mDir / "save" / "prefs.db").string(); }

  TestFolder mFolder;
  const fs::path mDir = mFolder.Path();
};

enum class Backing { kMemory, kFile };

void PrintTo(Backing backing, std::ostream* out) {
  *out << (backing == Backing::kMemory ? "memory" : "file");
}

class PrefsStoreValues : public PrefsStoreFile, public testing::WithParamInterface<Backing> {
 protected:
  std::unique_ptr<PrefsStore> Open() const {
    return GetParam() == Backing::kMemory ? PrefsStore::OpenInMemory() : PrefsStore::OpenFile(StorePath());
  }
};

TEST_P(PrefsStoreValues, ReturnsWhatWasSetSortedByKey) {
  const auto store = Open();
  store->SetInt("volume", 7);
  store->SetInt("best", INT32_MIN);
  store->SetInt("zero", 0);
  store->SetInt("max", INT32_MAX);
  store->SetString("name", "Kiwi \xC3\xA9t\xC3\xA9");
  store->SetString("digits", "42");
  store->SetString("empty", "");
  store->SetString("x'); DROP TABLE prefs; --", "still here");

  EXPECT_EQ(store->GetInt("volume"), 7);
  EXPECT_EQ(store->GetInt("best"), INT32_MIN);
  EXPECT_EQ(store->GetInt("max"), INT32_MAX);
  EXPECT_EQ(store->GetString("name"), "Kiwi \xC3\xA9t\xC3\xA9");
  EXPECT_EQ(store->GetString("x'); DROP TABLE prefs; --"), "still here");
  EXPECT_TRUE(store->HasKey("zero"));
  EXPECT_TRUE(store->HasKey("empty"));
  EXPECT_EQ(Describe(store->Entries()),
            "best=-2147483648;digits='42';empty='';max=2147483647;name='Kiwi \xC3\xA9t\xC3\xA9';volume=7;"
            "x'); DROP TABLE prefs; --='still here';zero=0;");
}

TEST_P(PrefsStoreValues, AbsentOrOtherTypeReadsAsDefault) {
  const auto store = Open();
  store->SetInt("level", 12);
  store->SetString("digits", "42");

  EXPECT_FALSE(store->HasKey("missing"));
  EXPECT_EQ(store->GetInt("missing"), 0);
  EXPECT_EQ(store->GetString("missing"), "");
  EXPECT_EQ(store->GetString("level"), "");
  EXPECT_EQ(store->GetInt("digits"), 0);
  EXPECT_EQ(Describe(store->Entries()), "digits='42';level=12;");
}

TEST_P(PrefsStoreValues, OverwriteReplacesValueAndType) {
  const auto store = Open();
  store->SetInt("slot", 1);
  store->SetInt("slot", 2);
  EXPECT_EQ(store->GetInt("slot"), 2);

  store->SetString("slot", "two");
  EXPECT_EQ(store->GetInt("slot"), 0);
  EXPECT_EQ(store->GetString("slot"), "two");

  store->SetInt("slot", 3);
  EXPECT_EQ(store->GetString("slot"), "");
  EXPECT_EQ(Describe(store->Entries()), "slot=3;");
}

TEST_P(PrefsStoreValues, UpdateAndExchangeStartFromTheIntegerStored) {
  const auto store = Open();
  store->SetInt("coins", 5);
  store->SetString("word", "five");
  const auto addThree = [](std::int32_t stored) { return stored + 3; };
  store->UpdateInt("coins", addThree);
  store->UpdateInt("word", addThree);
  store->UpdateInt("missing", addThree);
  EXPECT_EQ(Describe(store->Entries()), "coins=8;missing=3;word=3;");

  EXPECT_EQ(store->ExchangeInt("coins", 1), 8);
  EXPECT_EQ(store->ExchangeInt("fresh", 888), 0);
  EXPECT_EQ(store->ExchangeInt("fresh", 888), 888);
  EXPECT_EQ(Describe(store->Entries()), "coins=1;fresh=888;missing=3;word=3;");
  EXPECT_TRUE(store->CanSave());
}

INSTANTIATE_TEST_SUITE_P(PrefsStoreBackings, PrefsStoreValues,
                         testing::Values(Backing::kMemory, Backing::kFile),
                         [](const testing::TestParamInfo<Backing>& info) {
                           return info.param == Backing::kMemory ? "Memory" : "File";
                         });

TEST_F(PrefsStoreFile, ValuesSurviveReopen) {
  {
    const auto store = PrefsStore::OpenFile(StorePath());
    EXPECT_EQ(store->Path(), StorePath());
    store->SetInt("level", 5);
    store->SetString("language", "fr");
    store->SetInt("level", 6);
  }
  const auto reopened = PrefsStore::OpenFile(StorePath());
  EXPECT_EQ(Describe(reopened->Entries()), "language='fr';level=6;");
  EXPECT_FALSE(ErrorLogged({""}));
}

// Reads 32-bit indices from the pipe until `count` arrived or the writer closed it (count < 0: until
// closed); gives up after five seconds without data so a stuck child fails the test instead of hanging it.
void ReadIndices(int fd, std::vector<std::int32_t>& indices, long count) {
  std::string pending;
  while (count < 0 || static_cast<long>(indices.size()) < count) {
    pollfd waiting{fd, POLLIN, 0};
    if (poll(&waiting, 1, 5000) <= 0)
      return;
    char buffer[256];
    const ssize_t got = read(fd, buffer, count < 0 ? sizeof buffer : sizeof(std::int32_t));
    if (got <= 0)
      return;
    pending.append(buffer, static_cast<std::size_t>(got));
    while (pending.size() >= sizeof(std::int32_t)) {
      std::int32_t index = 0;
      std::copy_n(pending.data(), sizeof index, reinterpret_cast<char*>(&index));
      indices.push_back(index);
      pending.erase(0, sizeof index);
    }
  }
}

TEST_F(PrefsStoreFile, KilledWriterKeepsEveryConfirmedValue) {
  const std::string path = StorePath();
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    const auto store = PrefsStore::OpenFile(path);
    if (store->Path().empty())
      _exit(1);
    for (std::int32_t i = 0; i < INT32_MAX; ++i) {
      store->SetInt("key" + std::to_string(i), i);
      if (write(pipeFds[1], &i, sizeof i) != sizeof i)
        _exit(1);
    }
    _exit(0);
  }
  close(pipeFds[1]);
  constexpr long kKillAfter = 300;
  std::vector<std::int32_t> confirmed;
  ReadIndices(pipeFds[0], confirmed, kKillAfter);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  // Indices already in the pipe were written after their set returned, so they are confirmed too.
  ReadIndices(pipeFds[0], confirmed, -1);
  close(pipeFds[0]);
  ASSERT_GE(static_cast<long>(confirmed.size()), kKillAfter);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  sqlite3_stmt* check = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(raw, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
  sqlite3_finalize(check);
  sqlite3_close(raw);

  const auto store = PrefsStore::OpenFile(path);
  EXPECT_EQ(store->Path(), path);
  for (std::size_t i = 0; i < confirmed.size(); ++i) {
    ASSERT_EQ(confirmed[i], static_cast<std::int32_t>(i));
    ASSERT_EQ(store->GetInt("key" + std::to_string(i)), confirmed[i]) << "key" << i;
  }
}

// Writes a real store spanning several pages, closed cleanly so everything is in the main file.
void WriteRealStore(const std::string& path) {
  const auto store = PrefsStore::OpenFile(path);
  for (int i = 0; i < 200; ++i)
    store->SetString("entry" + std::to_string(i), std::string(100, 'a' + i % 26));
}

struct DamageCase {
  const char* name;
  std::function<void(const std::string& path)> damage;
};

void PrintTo(const DamageCase& damage, std::ostream* out) {
  *out << damage.name;
}

class PrefsStoreRecovery : public PrefsStoreFile, public testing::WithParamInterface<DamageCase> {};

// What sits at the store path and beside it as its WAL, so both can be found again after the move.
std::string Snapshot(const std::string& path, const std::string& suffix = "") {
  const fs::path main = path + suffix;
  const std::string content =
      fs::is_directory(main) ? "folder:" + ReadFile(main / "inside.txt") : ReadFile(main);
  return content + "|wal:" + ReadFile(path + "-wal" + suffix);
}

TEST_P(PrefsStoreRecovery, MovesDamagedStoreAsideAndStartsFresh) {
  const std::string path = StorePath();
  fs::create_directories(fs::path(path).parent_path());
  GetParam().damage(path);
  const std::string original = Snapshot(path);
  Log::ClearRecent();
  {
    const auto store = PrefsStore::OpenFile(path);
    EXPECT_EQ(store->Path(), path);
    EXPECT_TRUE(ErrorLogged({path, path + ".broken-1"}));
    EXPECT_EQ(Snapshot(path, ".broken-1"), original);
    EXPECT_EQ(Describe(store->Entries()), "");
    store->SetInt("coins", 30);
    EXPECT_EQ(store->GetInt("coins"), 30);
  }
  Log::ClearRecent();
  const auto reopened = PrefsStore::OpenFile(path);
  EXPECT_EQ(Describe(reopened->Entries()), "coins=30;");
  EXPECT_FALSE(ErrorLogged({""}));
}

INSTANTIATE_TEST_SUITE_P(
    PrefsStoreDamage, PrefsStoreRecovery,
    testing::Values(DamageCase{"Garbage",
                               [](const std::string& path) { WriteFile(path, RandomBytes(10000, 1)); }},
                    DamageCase{"GarbageWithLeftoverWal",
                               [](const std::string& path) {
                                 WriteFile(path, RandomBytes(3000, 5));
                                 WriteFile(path + "-wal", RandomBytes(5000, 6));
                               }},
                    DamageCase{"OverwrittenMiddle",
                               [](const std::string& path) {
                                 WriteRealStore(path);
                                 std::string bytes = ReadFile(path);
                                 bytes.replace(bytes.size() / 2 - 1024, 2048, RandomBytes(2048, 2));
                                 WriteFile(path, bytes);
                               }},
                    DamageCase{"TruncatedToPartialPage",
                               [](const std::string& path) {
                                 WriteRealStore(path);
                                 fs::resize_file(path, 4096 + 1000);
                               }},
                    DamageCase{"FolderInItsPlace",
                               [](const std::string& path) {
                                 fs::create_directories(path);
                                 WriteFile(fs::path(path) / "inside.txt", "kept");
                               }}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST_F(PrefsStoreFile, LaterBreakageTakesTheNextFreeName) {
  const std::string path = StorePath();
  fs::create_directories(fs::path(path).parent_path());
  WriteFile(path, RandomBytes(5000, 3));
  PrefsStore::OpenFile(path);
  WriteFile(path, RandomBytes(7000, 4));
  const auto store = PrefsStore::OpenFile(path);

  EXPECT_EQ(ReadFile(path + ".broken-1"), RandomBytes(5000, 3));
  EXPECT_EQ(ReadFile(path + ".broken-2"), RandomBytes(7000, 4));
  EXPECT_TRUE(ErrorLogged({path + ".broken-2"}));
  store->SetString("ok", "yes");
  EXPECT_EQ(store->GetString("ok"), "yes");
}

TEST_F(PrefsStoreFile, UnusableFolderFallsBackToMemory) {
  WriteFile(mDir / "save", "a file where the folder should be");
  const auto store = PrefsStore::OpenFile(StorePath());

  EXPECT_EQ(store->Path(), "");
  EXPECT_TRUE(ErrorLogged({StorePath(), "memory"}));
  EXPECT_EQ(ReadFile(mDir / "save"), "a file where the folder should be");
  store->SetInt("lives", 3);
  EXPECT_EQ(store->GetInt("lives"), 3);
}

// Another program's connection to a store file: a second copy of the game, an earlier version, a tool.
class OtherConnection {
 public:
  explicit OtherConnection(const std::string& path, int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {
    sqlite3* raw = nullptr;
    mCode = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    mDb.reset(raw);
    sqlite3_busy_timeout(raw, 2000);
  }
  // The result code of the statements, SQLITE_OK when each went through.
  int Run(const std::string& sql) {
    char* message = nullptr;
    const int code = sqlite3_exec(mDb.get(), sql.c_str(), nullptr, nullptr, &message);
    sqlite3_free(message);
    return code;
  }
  // The stored integer, or nothing when the key is absent or cannot be read.
  std::optional<int> Int(const std::string& key) {
    sqlite3_stmt* statement = nullptr;
    std::optional<int> value;
    if (sqlite3_prepare_v2(mDb.get(), "SELECT value FROM prefs WHERE key = ?1", -1, &statement, nullptr) ==
        SQLITE_OK) {
      sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(statement) == SQLITE_ROW)
        value = sqlite3_column_int(statement, 0);
    }
    sqlite3_finalize(statement);
    return value;
  }
  int OpenCode() const { return mCode; }

 private:
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> mDb{nullptr, sqlite3_close};
  int mCode = SQLITE_OK;
};

// The store as an earlier version left it: in WAL mode, closed cleanly.
void WriteWalStore(const std::string& path, const std::string& values) {
  OtherConnection old(path);
  ASSERT_EQ(old.Run("PRAGMA journal_mode = WAL; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value "
                    "NOT NULL); " +
                    values),
            SQLITE_OK);
}

// Calls RetryPending, as frames do, until `done` holds, for at most five seconds.
bool RetryUntil(PrefsStore& store, const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < end) {
    store.RetryPending();
    if (done())
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
  return false;
}

bool RetryUntilSaved(PrefsStore& store) {
  return RetryUntil(store, [&store] { return store.CanSave(); });
}

TEST_F(PrefsStoreFile, TwoStoresOnOneFileSeeEachOthersChanges) {
  const auto first = PrefsStore::OpenFile(StorePath());
  const auto second = PrefsStore::OpenFile(StorePath());
  first->SetInt("kMode1MaxLevelKey", 2);
  first->SetInt("MagnifierNumKey", 52);
  EXPECT_EQ(second->GetInt("kMode1MaxLevelKey"), 2) << "a read asks the file, not a copy taken at the start";
  second->SetInt("AbleMusic", 0);
  const auto addTwo = [](std::int32_t stored) { return stored + 2; };
  first->UpdateInt("MagnifierNumKey", addTwo);
  second->UpdateInt("MagnifierNumKey", addTwo);
  EXPECT_EQ(Describe(first->Entries()), "AbleMusic=0;MagnifierNumKey=56;kMode1MaxLevelKey=2;");
  EXPECT_EQ(Describe(second->Entries()), Describe(first->Entries()));
}

// Several processes add to one key, a frame apart, and race for a one-time gift, all at once: every
// increment counts and the gift comes once.
TEST_F(PrefsStoreFile, ProcessesChangingAtOnceLoseNothing) {
  constexpr int kProcesses = 4;
  constexpr int kAdds = 60;
  const std::string path = StorePath();
  PrefsStore::OpenFile(path);
  int start[2];
  ASSERT_EQ(pipe(start), 0);
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(start[1]);
      char go = 0;
      if (read(start[0], &go, 1) != 0)
        _exit(2);
      {
        const auto store = PrefsStore::OpenFile(path);
        if (store->ExchangeInt("FirstEnterGame", 888) != 888)
          store->UpdateInt("MagnifierNumKey", [](std::int32_t stored) { return stored + 50; });
        for (int i = 0; i < kAdds; ++i) {
          store->UpdateInt("MagnifierNumKey", [](std::int32_t stored) { return stored + 2; });
          store->RetryPending();
          std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
      }
      _exit(0);
    }
    children.push_back(child);
  }
  close(start[0]);
  // Closing the pipe starts every child at once.
  close(start[1]);
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const auto store = PrefsStore::OpenFile(path);
  EXPECT_EQ(store->GetInt("MagnifierNumKey"), 50 + 2 * kAdds * kProcesses);
  EXPECT_EQ(store->GetInt("FirstEnterGame"), 888);
}

TEST_F(PrefsStoreFile, ALockedStoreKeepsEveryChangeWithoutWaiting) {
  const std::string path = StorePath();
  const auto store = PrefsStore::OpenFile(path);
  store->SetInt("MagnifierNumKey", 50);
  OtherConnection other(path);
  ASSERT_EQ(other.Run("BEGIN IMMEDIATE"), SQLITE_OK);

  const auto before = std::chrono::steady_clock::now();
  store->SetInt("kMode1MaxLevelKey", 7);
  store->UpdateInt("MagnifierNumKey", [](std::int32_t stored) { return stored + 2; });
  const auto took = std::chrono::steady_clock::now() - before;
  // The earlier store waited for its one-second time-out here, froze the frame and dropped the change.
  EXPECT_LT(took, std::chrono::milliseconds(200)) << "a change waits in memory, not for the lock";
  EXPECT_EQ(store->GetInt("kMode1MaxLevelKey"), 7);
  EXPECT_EQ(store->GetInt("MagnifierNumKey"), 52);
  EXPECT_TRUE(store->CanSave()) << "a lock is no reason to alarm the player";
  store->RetryPending();
  EXPECT_EQ(other.Int("kMode1MaxLevelKey"), std::nullopt);

  // The other program adds its own reward before it lets go: the waiting +2 comes on top of it.
  ASSERT_EQ(other.Run("INSERT OR REPLACE INTO prefs (key, value) VALUES ('MagnifierNumKey', 60); COMMIT"),
            SQLITE_OK);
  ASSERT_TRUE(RetryUntil(*store, [&] { return other.Int("kMode1MaxLevelKey") == 7; }));
  EXPECT_EQ(other.Int("MagnifierNumKey"), 62);
  EXPECT_EQ(store->GetInt("MagnifierNumKey"), 62);
}

TEST_F(PrefsStoreFile, ClosingWaitsForALockToEndAndSaves) {
  const std::string path = StorePath();
  auto store = PrefsStore::OpenFile(path);
  OtherConnection other(path);
  ASSERT_EQ(other.Run("BEGIN IMMEDIATE"), SQLITE_OK);
  store->SetInt("kMode1MaxFinishLevelKey", 4);
  // Longer than the one second the earlier store waited.
  std::thread release([&other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    other.Run("COMMIT");
  });
  store.reset();
  release.join();
  EXPECT_EQ(other.Int("kMode1MaxFinishLevelKey"), 4);
  EXPECT_FALSE(ErrorLogged({"could not save"}));
}

TEST_F(PrefsStoreFile, FilesStaySmallAfterManyWrites) {
  const std::string path = StorePath();
  const auto store = PrefsStore::OpenFile(path);
  std::uintmax_t largestLog = 0;
  for (int i = 0; i < 300; ++i) {
    store->SetInt("key" + std::to_string(i % 10), i);
    store->UpdateInt("MagnifierNumKey", [](std::int32_t stored) { return stored + 2; });
    largestLog = std::max(largestLog, fs::exists(path + "-wal") ? fs::file_size(path + "-wal") : 0);
  }
  // The earlier store's log grew to 4 MB for these few keys.
  EXPECT_LE(largestLog, 40u * 1024);
  EXPECT_LE(fs::file_size(path), 16u * 1024);
}

// The ways a save folder that cannot be written arises; each leaves the stored progress readable.
struct ReadOnlyCase {
  const char* name;
  bool walStore;
  bool folderReadOnly;
  bool fileReadOnly;
};

void PrintTo(const ReadOnlyCase& c, std::ostream* out) {
  *out << c.name;
}

class PrefsStoreReadOnly : public PrefsStoreFile, public testing::WithParamInterface<ReadOnlyCase> {
 protected:
  void SetPermissions(const std::string& path, bool readOnly) {
    fs::permissions(path, readOnly ? fs::perms(0444) : fs::perms(0644));
    if (GetParam().folderReadOnly)
      fs::permissions(fs::path(path).parent_path(), readOnly ? fs::perms(0555) : fs::perms(0755));
    if (!GetParam().fileReadOnly)
      fs::permissions(path, fs::perms(0644));
  }
};

TEST_P(PrefsStoreReadOnly, ShowsWhatIsStoredAndSavesOnceItCan) {
  const std::string path = StorePath();
  fs::create_directories(fs::path(path).parent_path());
  PlainUser::Give(mDir);
  const PlainUser::Scope user;
  const std::string values = "INSERT INTO prefs VALUES ('kMode1MaxLevelKey', 6), ('MagnifierNumKey', 60);";
  if (GetParam().walStore) {
    WriteWalStore(path, values);
  } else {
    PrefsStore::OpenFile(path)->SetInt("kMode1MaxLevelKey", 6);
    PrefsStore::OpenFile(path)->SetInt("MagnifierNumKey", 60);
  }
  SetPermissions(path, true);
  const std::string stored = ReadFile(path);

  const auto store = PrefsStore::OpenFile(path);
  EXPECT_EQ(Describe(store->Entries()), "MagnifierNumKey=60;kMode1MaxLevelKey=6;");
  EXPECT_FALSE(store->CanSave());
  EXPECT_TRUE(ErrorLogged({path, "can only be read"}));
  store->SetInt("kMode1MaxLevelKey", 7);
  store->UpdateInt("MagnifierNumKey", [](std::int32_t n) { return n + 2; });
  EXPECT_EQ(Describe(store->Entries()), "MagnifierNumKey=62;kMode1MaxLevelKey=7;");
  store->RetryPending();
  EXPECT_FALSE(store->CanSave());
  EXPECT_EQ(ReadFile(path), stored);

  SetPermissions(path, false);
  ASSERT_TRUE(RetryUntilSaved(*store));
  EXPECT_TRUE(Log::Contains("Prefs store " + path + " saves again."));
  EXPECT_EQ(OtherConnection(path).Int("kMode1MaxLevelKey"), 7);
  EXPECT_EQ(OtherConnection(path).Int("MagnifierNumKey"), 62);
}

INSTANTIATE_TEST_SUITE_P(PrefsStoreReadOnlyCases, PrefsStoreReadOnly,
                         testing::Values(ReadOnlyCase{"Folder", false, true, true},
                                         ReadOnlyCase{"FolderOnly", false, true, false},
                                         ReadOnlyCase{"File", false, false, true},
                                         ReadOnlyCase{"FolderOfAWalStore", true, true, true},
                                         ReadOnlyCase{"FileOfAWalStore", true, false, true}),
                         [](const testing::TestParamInfo<ReadOnlyCase>& info) {
                           return std::string(info.param.name);
                         });

// A run of an earlier version on a read-only store file left its WAL index read-only; with the file
// writable again, that index kept every later run from writing until it was deleted by hand.
TEST_F(PrefsStoreFile, AStaleReadOnlyIndexDoesNotBlockSaving) {
  const std::string path = StorePath();
  fs::create_directories(fs::path(path).parent_path());
  PlainUser::Give(mDir);
  const PlainUser::Scope user;
  WriteWalStore(path, "INSERT INTO prefs VALUES ('kMode1MaxLevelKey', 6);");
  fs::permissions(path, fs::perms(0444));
  {
    OtherConnection earlierRun(path);
    ASSERT_EQ(earlierRun.Int("kMode1MaxLevelKey"), 6);
  }
  fs::permissions(path, fs::perms(0644));
  ASSERT_TRUE(fs::exists(path + "-shm"));
  ASSERT_NE(OtherConnection(path).Run("INSERT INTO prefs VALUES ('probe', 1)"), SQLITE_OK)
      << "the stale index blocks writing";

  {
    const auto store = PrefsStore::OpenFile(path);
    EXPECT_TRUE(store->CanSave());
    store->SetInt("kMode1MaxLevelKey", 7);
    EXPECT_TRUE(store->CanSave());
  }
  const auto next = PrefsStore::OpenFile(path);
  EXPECT_EQ(next->GetInt("kMode1MaxLevelKey"), 7);
  next->SetInt("kMode1MaxLevelKey", 8);
  EXPECT_EQ(OtherConnection(path).Int("kMode1MaxLevelKey"), 8);
  EXPECT_FALSE(ErrorLogged({""}));
}

TEST_F(PrefsStoreFile, AFullDiskKeepsChangesAndSavesOnceThereIsRoom) {
  SmallDisk disk(mDir / "disk", 200);
  ASSERT_EQ(disk.Error(), "");
  const std::string path = (disk.Path() / "prefs.sqlite").string();
  const auto store = PrefsStore::OpenFile(path);
  store->SetInt("kMode1MaxLevelKey", 4);
  disk.Fill();
  store->SetInt("kMode1MaxLevelKey", 5);
  store->UpdateInt("MagnifierNumKey", [](std::int32_t n) { return n + 2; });
  store->SetString("note", std::string(3000, 'x'));
  EXPECT_FALSE(store->CanSave());
  EXPECT_TRUE(ErrorLogged({path, "cannot save now"}));
  EXPECT_EQ(store->GetInt("kMode1MaxLevelKey"), 5);
  EXPECT_EQ(OtherConnection(path, SQLITE_OPEN_READONLY).Int("kMode1MaxLevelKey"), 4);

  disk.Free();
  ASSERT_TRUE(RetryUntilSaved(*store));
  const auto reopened = PrefsStore::OpenFile(path);
  EXPECT_EQ(Describe(reopened->Entries()),
            "MagnifierNumKey=2;kMode1MaxLevelKey=5;note='" + std::string(3000, 'x') + "';");
}

}  // namespace
