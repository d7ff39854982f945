/*
 * Drives SaveStore against real SQLite files in a temporary folder and checks what a later store
 * on the same path reads back. Typically one store writes and is destroyed, or a forked child
 * holding it is killed, and a second store then opens the file and has its Entries() compared. The
 * damage tests first build a bad file through helpers that call SQLite or the file system
 * directly, then check the entries, the log and the Take calls, which give their news once. A
 * LogCapture has to exist before the action whose lines it collects. The after-write hook and the
 * current store are static, so tests in one process share them.
 */
#include "engine/storage/SaveStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>

#include "engine/core/Log.h"

namespace engine {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in namespace engine, where
// SaveStore lives; inside the unnamed namespace it would not be found and failures would print raw
// bytes.
void PrintTo(const SaveStore::Entry& e, std::ostream* os) {
    *os << '"' << e.key << "\" " << (e.kind == SaveStore::Kind::Int ? "int " : "float ") << e.value;
}

namespace {

namespace fs = std::filesystem;
using Entries = std::vector<SaveStore::Entry>;
using Kind = SaveStore::Kind;

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the whole file. The stream is a temporary, so the bytes are flushed and the file closed
// before the function returns. The folder must exist already.
void WriteFile(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), bytes.size());
}

// Appends to the file name without a separator: "progress.db" with ".corrupt-1" gives
// "progress.db.corrupt-1", where /= would make a path inside it.
fs::path WithSuffix(fs::path path, std::string_view suffix) {
    path += suffix;
    return path;
}

// The parts must all occur in one and the same Error line; parts spread over several lines do not
// count.
bool HasErrorNaming(const LogCapture& log, const std::vector<std::string>& parts) {
    return std::any_of(log.Lines().begin(), log.Lines().end(), [&](const LogLine& line) {
        return line.level == LogLevel::Error &&
               std::all_of(parts.begin(), parts.end(), [&](const std::string& part) {
                   return line.text.find(part) != std::string::npos;
               });
    });
}

// Gives each test a folder named after the process id and the test, so test processes running side
// by side do not share files. A forked child inherits the paths computed before the fork, so it
// agrees with its parent although its own pid differs.
class SaveStoreTest : public ::testing::Test {
  protected:
    // Clears before the test as well as after it, because a killed run never reaches TearDown and
    // a later one may get the same pid. Removing a missing folder is no error.
    void SetUp() override { fs::remove_all(dir_); }
    void TearDown() override { fs::remove_all(dir_); }

    // Must stay declared before path_, which is built from it.
    const fs::path dir_ = fs::temp_directory_path() /
                          ("deepcast_storage_" + std::to_string(getpid()) + "_" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Nested, so opening has to create the folders.
    const fs::path path_ = dir_ / "saves" / "progress.db";
};

// The expected order is by bytes: 'Z' comes before 'd', so "Zone" leads, and "level" precedes
// "level2" as its prefix. The numbers sit at or near the ends of the int and float ranges.
TEST_F(SaveStoreTest, ValuesSurviveReopenSortedByKey) {
    {
        SaveStore store(path_);
        EXPECT_FALSE(store.IsInMemory());
        store.SetInt("level", 7);
        store.SetFloat("volume", 0.1f);
        store.SetInt("Zone", INT_MIN);
        store.SetInt("level2", INT_MAX);
        store.SetFloat("depth", -3.4e38f);
        store.SetInt("gone", 1);
        store.DeleteKey("gone");
    }
    {
        SaveStore store(path_);
        EXPECT_EQ(store.Entries(), (Entries{{"Zone", Kind::Int, INT_MIN},
                                            {"depth", Kind::Float, -3.4e38f},
                                            {"level", Kind::Int, 7},
                                            {"level2", Kind::Int, INT_MAX},
                                            {"volume", Kind::Float, 0.1f}}));
        EXPECT_FALSE(store.HasKey("gone"));
        EXPECT_EQ(store.GetInt("gone", -1), -1);
        store.DeleteAll();
    }
    // The first scope has closed its store by now, so an empty result shows that DeleteAll reached
    // the file and not just memory.
    EXPECT_TRUE(SaveStore(path_).Entries().empty());
}

TEST_F(SaveStoreTest, KeyHoldsOneKindAndSetReplacesIt) {
    {
        SaveStore store(path_);
        store.SetInt("a", 3);
        // A read of the wrong kind gives the caller's default and converts nothing: "a" holds the
        // int 3, yet the answer is 9.5 and not 3.0.
        EXPECT_EQ(store.GetFloat("a", 9.5f), 9.5f);
        store.SetFloat("a", 2.5f);
        EXPECT_EQ(store.GetInt("a", -4), -4);
        EXPECT_EQ(store.GetFloat("a"), 2.5f);

        store.SetFloat("b", 1.5f);
        store.SetInt("b", 8);
        // Created only here, so the count of one covers the refused NaN and none of the earlier
        // writes.
        LogCapture log;
        store.SetFloat("b", std::nanf(""));  // not storable: the old value stays
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(store.GetInt("b"), 8);
    }
    // Reopening shows that a change of kind replaced the row in the file as well, and that the NaN
    // left no trace there.
    SaveStore store(path_);
    EXPECT_EQ(store.Entries(), (Entries{{"a", Kind::Float, 2.5}, {"b", Kind::Int, 8}}));
}

TEST_F(SaveStoreTest, KeysWithQuotesAndOddCharactersRoundTrip) {
    // Each key's index is its value, so two keys mixed up would show. "nul" and the 10-byte
    // "nul\0inside" differ only from the nul byte on; a key cut there would merge them and leave 8
    // entries instead of 9.
    const std::vector<std::string> keys = {
        "it's",
        "say \"hi\"",
        "x'); DROP TABLE entries; --",
        "",
        " tab\tnewline\n",
        "ünïcødé 🐟",
        "nul",
        std::string("nul\0inside", 10),
        "%s %n ?1 :key",
    };
    {
        SaveStore store(path_);
        for (std::size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], static_cast<int>(i));
    }
    SaveStore store(path_);
    ASSERT_EQ(store.Entries().size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(store.GetInt(keys[i], -1), static_cast<int>(i)) << "key #" << i;
    }
}

// SIGKILL cannot be caught, so neither the store's destructor nor any exit handler runs in the
// child. What the parent finds was handed to the system before the set calls returned. This covers
// the death of the process, not a loss of power.
TEST_F(SaveStoreTest, SetThatReturnedSurvivesSigkill) {
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        SaveStore store(path_);
        store.SetInt("coins", 1);
        store.SetInt("coins", 250);
        store.SetFloat("depth", 42.5f);
        kill(getpid(), SIGKILL);
        // Reached only if the signal could not be sent; the parent then sees a normal exit and
        // fails at WIFSIGNALED. It also keeps the child from running on into the parent's half of
        // the test.
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    SaveStore store(path_);
    EXPECT_EQ(store.Entries(), (Entries{{"coins", Kind::Int, 250}, {"depth", Kind::Float, 42.5}}));
}

TEST_F(SaveStoreTest, AfterWriteHookRunsOncePerWriteThatReachedTheFile) {
    int writes = 0;
    // The hook is static and holds a reference to the local counter, so it has to be replaced
    // before this function returns, as the last line does.
    SaveStore::SetAfterWrite([&] { ++writes; });
    {
        SaveStore memory;
        memory.SetInt("coins", 1);
    }
    EXPECT_EQ(writes, 0);
    {
        SaveStore store(path_);
        store.SetInt("coins", 1);
        store.SetFloat("depth", 2.5f);
        store.DeleteKey("coins");
        store.DeleteAll();
        // One call for each of the two sets, the DeleteKey and the DeleteAll. The in-memory store
        // above added none.
        EXPECT_EQ(writes, 4);
        // A transaction's writes reach the file together, at its commit.
        {
            SaveStore::Transaction commit(store);
            store.SetInt("gold", 500);
            store.SetInt("energy", 57);
            EXPECT_EQ(writes, 4);
        }
        // Two sets in the transaction add one call, 4 to 5, made when the scope of commit ends.
        EXPECT_EQ(writes, 5);
    }
    SaveStore::SetAfterWrite(nullptr);
}

// A flush asked for inside a transaction (a caller that saves and flushes, called by one that
// makes several saves one commit) waits for the commit rather than failing.
TEST_F(SaveStoreTest, FlushInsideATransactionHappensAtItsCommit) {
    {
        SaveStore store(path_);
        LogCapture log;
        {
            SaveStore::Transaction commit(store);
            store.SetInt("a", 1);
            store.Flush();
            store.SetInt("b", 2);
        }
        // Expects no log line of any level; one that does appear becomes a failure showing its
        // text.
        for (const LogLine& line : log.Lines()) ADD_FAILURE() << line.text;
    }
    SaveStore store(path_);
    EXPECT_EQ(store.Entries(), (Entries{{"a", Kind::Int, 1}, {"b", Kind::Int, 2}}));
}

// A child killed inside a transaction's scope or just after it: the file holds all of the
// transaction's writes or none of them.
TEST_F(SaveStoreTest, TransactionIsOneCommitUnderSigkill) {
    for (bool killInside : {true, false}) {
        SCOPED_TRACE(killInside ? "killed inside the scope" : "killed after the scope");
        // SetUp runs once per test, not per round, so the second round would otherwise start from
        // the first one's file.
        fs::remove_all(dir_);
        pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            SaveStore store(path_);
            store.SetInt("before", 1);
            {
                SaveStore::Transaction commit(store);
                store.SetInt("gold", 500);
                {
                    // The end of this inner scope must not commit. If it did, "energy" would be in
                    // the file when the child is killed inside the outer scope, where just
                    // "before" is expected.
                    SaveStore::Transaction inner(store);  // joins the outer one
                    store.SetInt("energy", 57);
                }
                store.DeleteKey("before");
                // An exit here is not a death by signal, so the parent reports it at WIFSIGNALED.
                if (store.GetInt("gold") != 500) _exit(1);  // reads see the writes at once
                // The destructor of commit never runs on this path, so the reopened file must
                // still have "before", whose deletion belonged to the unfinished transaction. The
                // kill after the scope comes once the commit is done, but before the store is
                // destroyed.
                if (killInside) kill(getpid(), SIGKILL);
            }
            kill(getpid(), SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        EXPECT_EQ(SaveStore(path_).Entries(),
                  killInside ? (Entries{{"before", Kind::Int, 1}})
                             : (Entries{{"energy", Kind::Int, 57}, {"gold", Kind::Int, 500}}));
    }
}

// Runs in a child because the file size limit and the ignored signal apply to the whole process
// and would break the tests that follow.
TEST_F(SaveStoreTest, FailedWriteLogsOnceAndKeepsValueInMemory) {
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        SaveStore store(path_);
        store.SetInt("coins", 1);
        store.Flush();
        // Any write to a file now fails, as on a full disk.
        signal(SIGXFSZ, SIG_IGN);
        // With a limit of 0 a write that would grow a file fails with EFBIG. The signal sent along
        // with it would end the process by default, which is why it is ignored first.
        rlimit noWrites{0, 0};
        setrlimit(RLIMIT_FSIZE, &noWrites);
        LogCapture log;
        // Two writes fail but one error line is expected, so the store must not log again for the
        // second.
        store.SetInt("coins", 2);
        store.SetFloat("depth", 3.5f);
        bool valuesKept = store.GetInt("coins") == 2 && store.GetFloat("depth") == 3.5f;
        bool loggedOnce = log.Lines().size() == 1 && log.Lines()[0].level == LogLevel::Error;
        // && evaluates left to right: the first call takes the trouble, the second must find it
        // gone.
        bool toldOnce = store.TakeUntoldTrouble() == SaveStore::Trouble::CannotSave &&
                        store.TakeUntoldTrouble() == SaveStore::Trouble::None;
        // Each failed check sets its own bit, so one status can report several: 5 means values
        // lost (1) and not told exactly once (4).
        _exit((valuesKept ? 0 : 1) | (loggedOnce ? 0 : 2) | (toldOnce ? 0 : 4));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "1: values lost from memory, 2: not exactly one error, 4: not told exactly once";

    // The failed writes really never reached the file.
    SaveStore store(path_);
    EXPECT_EQ(store.Entries(), (Entries{{"coins", Kind::Int, 1}}));
}

// What is made at a save's path, and the reason the store gives for it.
struct PathCase {
    const char* name;
    // Called with nothing at the path. The damage test leaves the parent folder in place; in the
    // test of unusable paths a case has to create the folders it needs.
    std::function<void(const fs::path&)> make;
    // Text to look for inside the logged error line, not the whole message.
    const char* reason;
};

// A database made by SQLite itself, not by the store, so it has no last good copy.
void MakeDatabase(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // Creates a missing file but not a missing folder.
    sqlite3_open(path.c_str(), &db);
    // A failure is recorded without leaving the function, so the handle is still closed; callers
    // change the file's bytes afterwards and need SQLite to be done with it.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

// WITHOUT ROWID keeps the rows in the tree of the primary key itself, in key order. The value
// column has no declared type, so SQLite stores a text, blob or real as given, which the
// damaged-value rows rely on. The closing semicolon lets callers append statements.
constexpr const char* kSchema =
    "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL) "
    "WITHOUT ROWID;";

// 400 rows spread over several pages, so half the file keeps a readable header but lacks pages the
// database counts on.
void MakeTruncatedStore(const fs::path& path) {
    std::string sql = kSchema;
    for (int i = 0; i < 400; ++i)
        sql += "INSERT INTO entries VALUES('a key long enough to fill pages " + std::to_string(i) +
               "', 'int', " + std::to_string(i) + ");";
    MakeDatabase(path, sql);
    fs::resize_file(path, fs::file_size(path) / 2);
}

void MakeUnsupportedFormat(const fs::path& path) {
    MakeDatabase(path, std::string(kSchema) + "INSERT INTO entries VALUES('Gold', 'int', 1)");
    // Opening for both reading and writing keeps the contents; output alone would empty the file.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(44);  // the schema format number, 1 to 4
    // The number is big-endian, so these bytes are 5, one past the highest format. The length is
    // passed because the text begins with nul bytes.
    file.write("\0\0\0\5", 4);
}

// A store whose key "Gold" has one byte flipped ("Zold"): the page still reads, but the key now
// stands out of order, so a lookup could miss it.
void MakeKeyOutOfOrder(const fs::path& path) {
    MakeDatabase(path, std::string(kSchema) +
                           "INSERT INTO entries VALUES('Energy', 'int', 50), ('Gold', 'int', 400),"
                           "('Length', 'int', 30), ('XP', 'int', 0)");
    std::string bytes = ReadFile(path);
    // The schema text does not contain "Gold", so the match is the row's key.
    const std::size_t at = bytes.find("Gold");
    ASSERT_NE(at, std::string::npos);
    // "Zold" belongs after "XP" but now stands between "Energy" and "Length". The file's length
    // stays the same, so nothing else moves.
    bytes[at] = 'Z';
    WriteFile(path, bytes);
}

// Every kind of damaged file is kept aside byte for byte and replaced by the last good copy, or by
// an empty store when there is none; opening a crafted file (the recursive view) ends at once.
TEST_F(SaveStoreTest, DamagedFileIsSetAsideAndTheLastGoodCopyRestored) {
    const PathCase cases[] = {
        {"garbage bytes",
         [](const fs::path& p) {
             std::string bytes;
             // 19 bytes 300 times make 5700, so this file is refused for its content, while the
             // one-byte file below is refused for its length.
             for (int i = 0; i < 300; ++i) bytes += "not a save file \x01\xfe\n";
             WriteFile(p, bytes);
         },
         "file is not a database"},
        {"an empty file", [](const fs::path& p) { WriteFile(p, ""); }, "the file is empty"},
        {"one byte", [](const fs::path& p) { WriteFile(p, "S"); }, "the file is cut short"},
        {"a truncated store", MakeTruncatedStore, "malformed"},
        {"a file far larger than any save",
         [](const fs::path& p) {
             MakeDatabase(p, kSchema);
             // Extends a valid database to 17 MiB (17825792 bytes) with zeros, so its size is the
             // only thing wrong with it.
             fs::resize_file(p, 17 << 20);
         },
         "it is far larger than any save"},
        {"an unsupported format", MakeUnsupportedFormat, "unsupported file format"},
        {"another schema",
         [](const fs::path& p) {
             MakeDatabase(p, "CREATE TABLE entries(key TEXT, score INTEGER)");
         },
         "no table entries(key, kind, value)"},
        {"a table without its primary key",
         [](const fs::path& p) {
             // The columns match those the store uses, but without a key two "Gold" rows, 5 and 9,
             // can stand side by side and a lookup has no single answer.
             MakeDatabase(p,
                          "CREATE TABLE entries(key TEXT NOT NULL, kind TEXT NOT NULL, value NOT "
                          "NULL); INSERT INTO entries VALUES('Gold', 'int', 5), ('Gold', 'int', 9)");
         },
         "the table entries is not keyed by its key"},
        {"a key out of order", MakeKeyOutOfOrder, "row not in PRIMARY KEY order"},
        {"entries as a recursive view",
         [](const fs::path& p) {
             // The recursion has no end condition, so reading all rows of this view would never
             // finish; what entries is has to be checked first.
             MakeDatabase(p,
                          "CREATE VIEW entries AS WITH RECURSIVE r(key, kind, value) AS "
                          "(SELECT 'a', 'int', 1 UNION ALL SELECT key, kind, value + 1 FROM r) "
                          "SELECT * FROM r");
         },
         "it holds something other than the table entries"},
        {"a trigger beside the table",
         [](const fs::path& p) {
             // With this trigger in place an insert would empty the table again.
             MakeDatabase(p, std::string(kSchema) +
                                 "CREATE TRIGGER t AFTER INSERT ON entries BEGIN "
                                 "DELETE FROM entries; END");
         },
         "it holds something other than the table entries"},
    };
    for (const auto& c : cases) {
        for (bool withCopy : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (withCopy ? ", with a copy" : ", without a copy"));
            fs::remove_all(dir_);
            {
                SaveStore session(path_);  // its clean exit leaves the last good copy
                session.SetInt("Gold", 42);
            }
            if (!withCopy) fs::remove(SaveStore::CopyPath(path_));
            // MakeDatabase would otherwise open the session's file, and its CREATE TABLE would
            // fail on the existing table.
            fs::remove(path_);
            c.make(path_);
            // Read before the store opens, since opening moves the file away.
            const std::string original = ReadFile(path_);
            const fs::path aside = WithSuffix(path_, ".corrupt-1");

            LogCapture log;
            SaveStore store(path_);
            EXPECT_FALSE(store.IsInMemory());
            EXPECT_EQ(store.TakeUntoldTrouble(), withCopy ? SaveStore::Trouble::RestoredFromCopy
                                                          : SaveStore::Trouble::StartedFresh);
            EXPECT_EQ(store.TakeUntoldTrouble(), SaveStore::Trouble::None);
            EXPECT_EQ(store.Entries(), withCopy ? (Entries{{"Gold", Kind::Int, 42}}) : Entries{});
            // The name of the file set aside begins with the save's own path, so the added space
            // makes sure that the original path is named by itself too.
            EXPECT_TRUE(HasErrorNaming(log, {path_.string() + " ", aside.string(), c.reason}));
            // A plain comparison keeps a mismatch from printing the contents, up to 17 MiB of
            // them.
            EXPECT_TRUE(ReadFile(aside) == original) << aside << " differs from the damaged file";
            store.SetInt("XP", 1);  // the store writes again
            EXPECT_EQ(store.GetInt("XP"), 1);
        }
    }
}

// The database itself is sound here, so it is not set aside; single rows are judged. Of the 11
// rows 8 are refused and 3 kept: an int below zero, an integer 1 stored as a float, and 9e999,
// which SQLite reads as infinity.
TEST_F(SaveStoreTest, DamagedValuesReadAsAbsentAndStayUntouched) {
    fs::create_directories(path_.parent_path());
    MakeDatabase(path_, std::string(kSchema) +
                            "INSERT INTO entries VALUES"
                            "('Gold', 'int', 1000000000000), ('XP', 'int', '12'),"
                            "('Energy', 'int', 2.5), ('depth', 'float', 1e300),"
                            "('odd', 'bool', 1), ('far', 'float', 9e999), ('Length', 'int', -3),"
                            "('volume', 'float', 1), ('long', 'int', zeroblob(100000)),"
                            "(printf('%.2000c', 'k'), 'int', 1), ('line' || char(10) || 'break', 'x', 1)");
    // In byte order of the keys, capitals first. The 2000-byte key is cut to 120 characters in the
    // message, and the line break is written as \n so that the warning stays on one line.
    const std::vector<std::string> warnings = {
        "Save key \"Energy\" holds a real number where an int belongs; it reads as absent",
        "Save key \"Gold\" holds 1000000000000, outside the int range; it reads as absent",
        "Save key \"XP\" holds a text where an int belongs; it reads as absent",
        "Save key \"depth\" holds 1e+300, outside the float range; it reads as absent",
        "Save key \"" + std::string(120, 'k') +
            "...\" is 2000 bytes long, longer than any key; it reads as absent",
        "Save key \"line\\nbreak\" has the unknown kind \"x\"; it reads as absent",
        "Save key \"long\" holds a blob where an int belongs; it reads as absent",
        "Save key \"odd\" has the unknown kind \"bool\"; it reads as absent",
    };
    {
        LogCapture log;
        SaveStore store(path_);
        std::vector<std::string> lines;
        for (const LogLine& line : log.Lines())
            if (line.level == LogLevel::Warning) lines.push_back(line.text);
        EXPECT_EQ(lines, warnings);
        // Refused values are told through TakeResetKeys and do not count as trouble with the file.
        EXPECT_EQ(store.TakeUntoldTrouble(), SaveStore::Trouble::None);
        EXPECT_EQ(store.TakeResetKeys().size(), warnings.size()) << "each is told once";
        EXPECT_TRUE(store.TakeResetKeys().empty());
        EXPECT_FALSE(store.HasKey("Gold"));
        EXPECT_EQ(store.GetInt("Gold", -1), -1);
        EXPECT_EQ(store.Entries(), (Entries{{"Length", Kind::Int, -3},
                                            {"far", Kind::Float, INFINITY},
                                            {"volume", Kind::Float, 1}}));
    }
    // Nothing damaged was written back: the next session finds the same rows.
    LogCapture log;
    SaveStore store(path_);
    // Counts lines of every level, so this opening logged the 8 warnings again and nothing else.
    EXPECT_EQ(log.Lines().size(), warnings.size());
}

// The game's own checks set a value aside like a damaged one: absent from then on, told once, and
// left in the file until the key is written again.
TEST_F(SaveStoreTest, ValuesACheckRefusesReadAsAbsentAndStayInTheFile) {
    {
        SaveStore store(path_);
        store.SetInt("Gold", -5);
        store.SetInt("XP", 3);
    }
    {
        LogCapture log;
        SaveStore store(path_);
        // The check returns an empty string to accept a value, or the words that follow the key in
        // the warning: -5 gives "is -5, below 0".
        store.CheckValues([](const SaveStore::Entry& entry) {
            return entry.value < 0 ? "is " + std::to_string(static_cast<int>(entry.value)) +
                                         ", below 0"
                                   : std::string();
        });
        EXPECT_FALSE(store.HasKey("Gold"));
        EXPECT_EQ(store.GetInt("XP"), 3);
        EXPECT_EQ(store.TakeResetKeys(), std::vector<std::string>{"Gold"});
        EXPECT_TRUE(log.Contains("Save key \"Gold\" is -5, below 0; it reads as absent"));
    }
    // This store is given no check, so it shows what the file really holds.
    SaveStore store(path_);
    EXPECT_EQ(store.GetInt("Gold"), -5) << "the check wrote nothing";
}

TEST_F(SaveStoreTest, PathThatCannotHoldAStoreKeepsProgressInMemory) {
    // Creating "inside" makes the save's path itself a folder, and one that is not empty.
    const PathCase cases[] = {
        {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); },
         "it is a folder"},
        // SQLite would wait for ever for a writer on the other end.
        {"a pipe",
         [](const fs::path& p) {
             fs::create_directories(p.parent_path());
             ASSERT_EQ(mkfifo(p.c_str(), 0600), 0);
         },
         "it is not a regular file"},
        {"a file where its folder belongs",
         [](const fs::path& p) {
             // Creates the test's folder alone, so that a regular file can take the name "saves"
             // where the store needs a folder.
             fs::create_directories(p.parent_path().parent_path());
             WriteFile(p.parent_path(), "x");
         },
         "cannot create its folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        c.make(path_);
        LogCapture log;
        SaveStore store(path_);
        EXPECT_TRUE(store.IsInMemory());
        EXPECT_EQ(store.TakeUntoldTrouble(), SaveStore::Trouble::CannotSave);
        EXPECT_TRUE(HasErrorNaming(log, {path_.string(), c.reason, "in memory only"}));
        store.SetInt("a", 1);
        // A flush with no file behind the store must return and leave the value readable.
        store.Flush();
        EXPECT_EQ(store.GetInt("a"), 1);
    }
}

// Uses no fixture, as neither store here has a path.
TEST(SaveStoreCurrentTest, CurrentIsInMemoryStoreUntilOneIsSet) {
    SaveStore& fallback = SaveStore::Current();
    EXPECT_TRUE(fallback.IsInMemory());
    {
        SaveStore store;
        SaveStore::SetCurrent(&store);
        SaveStore::Current().SetInt("a", 1);
        EXPECT_EQ(store.GetInt("a"), 1);
    }
    // A destroyed current store is never handed out.
    EXPECT_EQ(&SaveStore::Current(), &fallback);
    // The value went to the store that was current at the time; the fallback is a separate one and
    // received nothing.
    EXPECT_FALSE(fallback.HasKey("a"));
}

}  // namespace
}  // namespace engine
