/*
 * Exercises a key-value store of 32-bit integers and strings, from plain reads and writes to a
 * killed writer and damaged files. The value tests run once per backing through a parameter; the
 * file tests share a fixture that gives them a fresh folder. The damage tests put a broken store
 * at the path, open it, then check the files moved aside, the log and the new store. Several
 * checks compare one string built from the whole entry list, so a stray or missing key fails too.
 * The recent log is shared static state, so it is cleared before a phase whose errors matter.
 */
#include "platform/core/PrefsStore.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include "platform/core/Log.h"
#include "tests/support/TestFolder.h"

namespace {

namespace fs = std::filesystem;
using platform::Log;
using platform::LogLine;
using platform::PrefsEntry;
using platform::PrefsStore;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that can't be opened reads as an empty string, so callers can't tell a missing file
  // from an empty one. Snapshot relies on this when there is no WAL.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  // The temporary stream is destroyed at the end of the statement, so the bytes are flushed and
  // the file closed before anyone opens it. The parent folder must already exist.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string RandomBytes(std::size_t count, unsigned seed) {
  // The same count and seed give the same bytes on each call, so a test can rebuild the expected
  // content instead of keeping a copy.
  std::mt19937 random(seed);
  std::string bytes(count, '\0');
  for (char& byte : bytes)
    byte = static_cast<char>(random());
  return bytes;
}

std::string Describe(const std::vector<PrefsEntry>& entries) {
  std::string text;
  for (const PrefsEntry& entry : entries) {
    // Quotes go around strings only, so the integer 42 shows as k=42; and the string as k='42';
    // and a wrong type fails the comparison. Nothing is sorted here: the order is the store's own.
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
    // Lines left by an earlier test would otherwise be found by ErrorLogged.
    Log::ClearRecent();
  }

  std::string StorePath() const { return (mDir / "save" / "prefs.db").string(); }

  TestFolder mFolder;
  // Must stay below mFolder: members are initialised in declaration order, and this one reads the
  // folder's path.
  const fs::path mDir = mFolder.Path();
};

enum class Backing { kMemory, kFile };

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter in its
// output.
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
  // The quote in this key would end a string literal if the key were pasted into SQL text, so the
  // key must be treated purely as data.
  store->SetString("x'); DROP TABLE prefs; --", "still here");

  EXPECT_EQ(store->GetInt("volume"), 7);
  EXPECT_EQ(store->GetInt("best"), INT32_MIN);
  EXPECT_EQ(store->GetInt("max"), INT32_MAX);
  EXPECT_EQ(store->GetString("name"), "Kiwi \xC3\xA9t\xC3\xA9");
  EXPECT_EQ(store->GetString("x'); DROP TABLE prefs; --"), "still here");
  EXPECT_TRUE(store->HasKey("zero"));
  EXPECT_TRUE(store->HasKey("empty"));
  // The keys were set in another order, so this also checks the sorting: "x'..." falls between
  // "volume" and "zero".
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
  // No conversion takes place between types: 12 does not read as "12", nor "42" as 42.
  EXPECT_EQ(store->GetString("level"), "");
  EXPECT_EQ(store->GetInt("digits"), 0);
  EXPECT_EQ(Describe(store->Entries()), "digits='42';level=12;");
}

TEST_P(PrefsStoreValues, OverwriteReplacesValueAndType) {
  const auto store = Open();
  store->SetInt("slot", 1);
  store->SetInt("slot", 2);
  EXPECT_EQ(store->GetInt("slot"), 2);

  // A key has one slot whatever the type, so this must displace the integer; the final list shows
  // a single entry, not one per type.
  store->SetString("slot", "two");
  EXPECT_EQ(store->GetInt("slot"), 0);
  EXPECT_EQ(store->GetString("slot"), "two");

  store->SetInt("slot", 3);
  EXPECT_EQ(store->GetString("slot"), "");
  EXPECT_EQ(Describe(store->Entries()), "slot=3;");
}

INSTANTIATE_TEST_SUITE_P(PrefsStoreBackings, PrefsStoreValues,
                         testing::Values(Backing::kMemory, Backing::kFile),
                         [](const testing::TestParamInfo<Backing>& info) {
                           return info.param == Backing::kMemory ? "Memory" : "File";
                         });

TEST_F(PrefsStoreFile, ValuesSurviveReopen) {
  {
    // The inner scope destroys this store before the next one opens, so the second can only get
    // its values from the file.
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
  // Holds bytes that don't yet make a whole index. If a read brought 10 bytes, two indices would
  // be taken and 2 bytes would wait for the next read.
  std::string pending;
  while (count < 0 || static_cast<long>(indices.size()) < count) {
    pollfd waiting{fd, POLLIN, 0};
    if (poll(&waiting, 1, 5000) <= 0)
      return;
    char buffer[256];
    // With a count, one index at most is requested per read, so later ones stay in the pipe for
    // the next call. A larger read could leave bytes in the local buffer, lost on return.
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

// The child sets a value, then reports its index through a pipe; the parent kills it in mid-work
// and looks for each reported value. SIGKILL lets no destructor run, so a value has to reach the
// file by the time its set returns. This covers the death of the process, not a power cut.
TEST_F(PrefsStoreFile, KilledWriterKeepsEveryConfirmedValue) {
  const std::string path = StorePath();
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    const auto store = PrefsStore::OpenFile(path);
    // An empty path means the store fell back to memory, where nothing could survive the kill.
    // Exiting closes the pipe, and the parent then sees too few indices.
    if (store->Path().empty())
      _exit(1);
    for (std::int32_t i = 0; i < INT32_MAX; ++i) {
      store->SetInt("key" + std::to_string(i), i);
      // Writing the index only after SetInt has returned is what makes it a confirmation; the
      // other order would report values that were never stored.
      if (write(pipeFds[1], &i, sizeof i) != sizeof i)
        _exit(1);
    }
    // Unlike exit, this skips exit handlers and destructors, so the child doesn't run the teardown
    // it copied from the parent.
    _exit(0);
  }
  // While the parent held its own write end, the final drain would never see the end of the pipe
  // and would sit out the poll timeout.
  close(pipeFds[1]);
  constexpr long kKillAfter = 300;
  std::vector<std::int32_t> confirmed;
  ReadIndices(pipeFds[0], confirmed, kKillAfter);
  kill(child, SIGKILL);
  int status = 0;
  // Once the child is reaped, nothing more can enter the pipe, so the drain below has a definite
  // end.
  waitpid(child, &status, 0);
  // Indices already in the pipe were written after their set returned, so they are confirmed too.
  ReadIndices(pipeFds[0], confirmed, -1);
  close(pipeFds[0]);
  ASSERT_GE(static_cast<long>(confirmed.size()), kKillAfter);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  sqlite3* raw = nullptr;
  // The file is checked through SQLite before PrefsStore opens it, since PrefsStore may move a
  // damaged file aside and start an empty one. Without the create flag, a missing file is an error
  // here.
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
    // The child counts up from 0, so a gap or a swap here points to the pipe reading rather than
    // to the store.
    ASSERT_EQ(confirmed[i], static_cast<std::int32_t>(i));
    ASSERT_EQ(store->GetInt("key" + std::to_string(i)), confirmed[i]) << "key" << i;
  }
}

// Writes a real store spanning several pages, closed cleanly so everything is in the main file.
void WriteRealStore(const std::string& path) {
  // 200 values of 100 characters make 20,000 bytes of text alone, which leaves enough file for the
  // cuts and overwrites in the damage cases.
  const auto store = PrefsStore::OpenFile(path);
  for (int i = 0; i < 200; ++i)
    store->SetString("entry" + std::to_string(i), std::string(100, 'a' + i % 26));
}

struct DamageCase {
  // Also becomes part of the test's name, so it must be unique and hold only characters GoogleTest
  // accepts there.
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
  // The suffix goes after "-wal": the moved WAL is looked for at prefs.db-wal.broken-1, not at
  // prefs.db.broken-1-wal.
  return content + "|wal:" + ReadFile(path + "-wal" + suffix);
}

TEST_P(PrefsStoreRecovery, MovesDamagedStoreAsideAndStartsFresh) {
  const std::string path = StorePath();
  fs::create_directories(fs::path(path).parent_path());
  GetParam().damage(path);
  // Taken before opening, because opening moves these files away.
  const std::string original = Snapshot(path);
  // Some damage cases open a real store first; only errors from the open below should count.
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
  // Drops the error about the first open, so the last check shows that the replacement opens
  // without a new one.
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
                                 // Replaces the 2048 bytes around the middle and keeps the length.
                                 // The header at the front stays intact, so the file still starts
                                 // like a proper database.
                                 bytes.replace(bytes.size() / 2 - 1024, 2048, RandomBytes(2048, 2));
                                 WriteFile(path, bytes);
                               }},
                    DamageCase{"TruncatedToPartialPage",
                               [](const std::string& path) {
                                 WriteRealStore(path);
                                 // Keeps 5096 bytes: the first 4096 and 1000 of what followed.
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
  // The returned store is destroyed at the end of this statement, so it is closed before the next
  // line overwrites its file.
  PrefsStore::OpenFile(path);
  WriteFile(path, RandomBytes(7000, 4));
  const auto store = PrefsStore::OpenFile(path);

  // The first broken file must still be there with its own bytes; the second one takes number 2
  // instead of replacing it.
  EXPECT_EQ(ReadFile(path + ".broken-1"), RandomBytes(5000, 3));
  EXPECT_EQ(ReadFile(path + ".broken-2"), RandomBytes(7000, 4));
  EXPECT_TRUE(ErrorLogged({path + ".broken-2"}));
  store->SetString("ok", "yes");
  EXPECT_EQ(store->GetString("ok"), "yes");
}

TEST_F(PrefsStoreFile, UnusableFolderFallsBackToMemory) {
  // With a plain file named "save" in the way, the folder can't be created, whatever rights the
  // test runs with.
  WriteFile(mDir / "save", "a file where the folder should be");
  const auto store = PrefsStore::OpenFile(StorePath());

  EXPECT_EQ(store->Path(), "");
  EXPECT_TRUE(ErrorLogged({StorePath(), "memory"}));
  // Unlike a damaged store, the file in the way is neither moved nor changed.
  EXPECT_EQ(ReadFile(mDir / "save"), "a file where the folder should be");
  store->SetInt("lives", 3);
  EXPECT_EQ(store->GetInt("lives"), 3);
}

}  // namespace
