#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Saved progress: ints and floats by string key in one SQLite file. Every set is written through
// at once (WAL, synchronous=NORMAL), so a killed process loses no set that returned. All values
// are also kept in memory: reads never touch the file, and a failed write (disk full) leaves the
// value readable.
//
// Damage never spreads: a stored value out of its kind's range, or of another kind, reads as
// absent (with a warning naming the key) and is not rewritten. A file that SQLite or the schema
// check rejects is renamed aside, never deleted or overwritten, and the store restores the last
// good copy ("<path>.last-good", an online backup taken after each successful open and at a clean
// exit), or starts empty when there is none. A path that cannot be used at all (a folder, no
// permission) leaves the store in memory only. Opening is bounded in time whatever the file holds.
// Nothing here throws or crashes on bad files; the detail goes to the debug log and the player's
// side of it to TakeUntoldTrouble.
class SaveStore {
  public:
    enum class Kind { Int, Float };
    // What happened to the saved progress, as a player would be told.
    enum class Trouble {
        None,
        RestoredFromCopy,  // the file was damaged; the last good copy took its place
        StartedFresh,      // the file was damaged and no good copy was there
        CannotSave,        // nothing reaches the disk this session
    };
    struct Entry {
        std::string key;
        Kind kind;
        double value;  // exact for both kinds
        bool operator==(const Entry&) const = default;
    };

    // An in-memory store that keeps nothing after it is destroyed.
    SaveStore() = default;
    // Opens or creates the store at `path`, creating missing parent folders.
    explicit SaveStore(std::filesystem::path path);
    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    // A key holds one kind; reading it as the other kind gives `def`.
    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0) const;
    // Replaces whatever the key held, of either kind.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Checkpoints the write-ahead log into the main file; inside a transaction, once it commits.
    void Flush();

    // Makes every write of its lifetime one commit: a killed process leaves all of them in the
    // file or none. Reads see the new values at once. Scopes may nest; the outermost commits.
    //     { SaveStore::Transaction commit(store); store.SetInt("a", 1); store.SetInt("b", 2); }
    class Transaction {
      public:
        explicit Transaction(SaveStore& store);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

      private:
        SaveStore& store_;
    };
    // Every saved key, sorted by key (byte order).
    std::vector<Entry> Entries() const;
    // True when nothing reaches a file: the default store, or a file store that could not open.
    bool IsInMemory() const { return db_ == nullptr; }
    // The latest trouble not yet handed out, then None until another kind happens; each kind is
    // handed out once per store.
    Trouble TakeUntoldTrouble();
    // Sets aside every value for which `problemOf` names a problem ("is -5, below 0"): it reads
    // as absent from then on, with one warning naming the key, and the file keeps it until the key
    // is written again. An empty problem keeps the value.
    void CheckValues(const std::function<std::string(const Entry&)>& problemOf);
    // The keys whose values were damaged and set aside since the last call (at the load or by
    // CheckValues), each once, so the player can be told.
    std::vector<std::string> TakeResetKeys();
    // Where the last good copy of a store at `path` lives.
    static std::filesystem::path CopyPath(const std::filesystem::path& path);

    // The store the game's components use. Until one is set (or after it is destroyed) this is a
    // process-wide in-memory store.
    static SaveStore& Current();
    static void SetCurrent(SaveStore* store);

    // Called after every write that reached a store's file (a transaction's writes: once, at its
    // commit), for platforms whose files need a further copy to last (a browser page keeps them
    // in its own storage). Null: none.
    static void SetAfterWrite(std::function<void()> hook);

  private:
    enum class OpenResult { Opened, Damaged, Unusable };
    using Value = std::variant<int, float>;

    OpenResult TryOpen(std::string& reason);
    // Checks the schema and loads every value; the first step of TryOpen once SQLite opened.
    OpenResult Load(std::string& reason);
    // What the last SQLite error means for the file.
    OpenResult Failure(std::string& reason) const;
    // Puts the last good copy in place of the damaged file (now at `aside`) and opens it.
    bool Restore(const std::filesystem::path& aside);
    void TakeCopy();
    void Tell(Trouble trouble);
    void Close();
    void Put(std::string_view key, Value value);
    // Runs a prepared write; on failure logs once until a write succeeds again.
    void RunWrite(sqlite3_stmt* statement);
    void ReportWrite(bool ok);
    void Begin();
    void Commit();

    std::filesystem::path path_;
    std::map<std::string, Value, std::less<>> values_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    bool writeFailing_ = false;
    int transactionDepth_ = 0;
    bool flushAtCommit_ = false;
    Trouble untold_ = Trouble::None;
    std::vector<Trouble> told_;
    std::vector<std::string> resetKeys_;
};

}  // namespace engine
