#include "engine/storage/SaveStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <optional>
#include <sstream>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

SaveStore* currentStore = nullptr;
std::function<void()> afterWrite;

constexpr const char* kCreateSchema =
    "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL) "
    "WITHOUT ROWID";
// A scratch file is renamed into place only when whole, so it needs no journal, and a kill cannot
// spoil it without a sync either: what a process wrote survives the process.
constexpr const char* kScratchPragmas = "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF";
// SQLite's file header; anything shorter is an empty or cut-off file, never a store.
constexpr std::uintmax_t kHeaderSize = 100;
// A save holds a few hundred keys in a few pages; a file (with its log) past this size is no save,
// and checking it would hold up the start.
constexpr std::uintmax_t kMaxFileSize = 16 << 20;
// Work allowed while a file is opened and loaded, in thousands of SQLite program steps: a real
// save needs a few dozen; a crafted file made to loop is cut off and counts as damage.
constexpr int kOpenBudget = 50'000;
// No value of the file can be longer than the file; past its size limit SQLite refuses to read
// a row, which would fail the whole load for one bad value.
constexpr int kMaxLength = static_cast<int>(kMaxFileSize);
// The longest key a store holds; a longer one is a crafted row, and reads as absent.
constexpr std::size_t kMaxKeyLength = 1 << 10;

fs::path WithSuffix(fs::path path, std::string_view suffix) {
    path += suffix;
    return path;
}

// "<path>.corrupt-<n>" with the first n not taken, so earlier set-aside files are kept.
fs::path AsidePath(const fs::path& path) {
    for (int n = 1;; ++n) {
        fs::path candidate = WithSuffix(path, ".corrupt-" + std::to_string(n));
        std::error_code ec;
        if (!fs::exists(candidate, ec)) return candidate;
    }
}

bool MoveAside(const fs::path& path, const fs::path& aside, std::error_code& ec) {
    fs::rename(path, aside, ec);
    if (ec) return false;
    // SQLite's side files belong to the moved file; left behind, a stale log would be replayed
    // into the new store.
    for (std::string_view suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        fs::rename(WithSuffix(path, suffix), WithSuffix(aside, suffix), ignored);
    }
    return true;
}

std::uintmax_t SizeOrZero(const fs::path& path) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    return ec ? 0 : size;
}

// Removes a scratch database and its side files; a stale journal would be replayed into the next
// file of that name.
void RemoveScratch(const fs::path& path) {
    for (std::string_view suffix : {"", "-journal", "-wal", "-shm"}) {
        std::error_code ignored;
        fs::remove(WithSuffix(path, suffix), ignored);
    }
}

// Creates an empty store under a scratch name and renames it into place, so the path never holds
// a half-made store.
bool CreateEmpty(const fs::path& path, std::string& reason) {
    const fs::path scratch = WithSuffix(path, ".new");
    RemoveScratch(scratch);
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(scratch.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr) == SQLITE_OK &&
              sqlite3_exec(db, kScratchPragmas, nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_exec(db, kCreateSchema, nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) reason = sqlite3_errmsg(db);
    sqlite3_close(db);
    std::error_code ec;
    if (ok) fs::rename(scratch, path, ec);
    if (ec) reason = "cannot create it: " + ec.message();
    if (!ok || ec) RemoveScratch(scratch);
    return ok && !ec;
}

// Failures of the file's bytes, as opposed to the machine's (space, permission, locks, memory).
bool IsDamage(int code) {
    switch (code & 0xff) {
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_AUTH:
            return false;
        default:
            return true;
    }
}

int CountOpenSteps(void* steps) {
    return ++*static_cast<int*>(steps) > kOpenBudget;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, sqlite3_column_bytes(statement, column)) : std::string();
}

// Collects the first column of every row; false on a query error.
bool QueryColumn(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) rows.push_back(ColumnText(statement, 0));
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE;
}

std::string StorageClassName(int type) {
    switch (type) {
        case SQLITE_INTEGER:
            return "an integer";
        case SQLITE_FLOAT:
            return "a real number";
        case SQLITE_TEXT:
            return "a text";
        case SQLITE_BLOB:
            return "a blob";
        default:
            return "nothing";
    }
}

// The value column of a loaded row as its kind, or nothing with `problem` saying why not.
std::optional<std::variant<int, float>> ReadValue(sqlite3_stmt* row, const std::string& kind,
                                                  std::string& problem) {
    const int type = sqlite3_column_type(row, 2);
    if (kind == "int") {
        if (type != SQLITE_INTEGER) {
            problem = "holds " + StorageClassName(type) + " where an int belongs";
            return std::nullopt;
        }
        const sqlite3_int64 value = sqlite3_column_int64(row, 2);
        if (value >= INT_MIN && value <= INT_MAX) return static_cast<int>(value);
        problem = "holds " + std::to_string(value) + ", outside the int range";
        return std::nullopt;
    }
    if (kind == "float") {
        if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) {
            problem = "holds " + StorageClassName(type) + " where a float belongs";
            return std::nullopt;
        }
        const double value = sqlite3_column_double(row, 2);
        // Infinities are saved as such; a finite value beyond the float range has no float.
        if (std::isinf(value) || std::fabs(value) <= FLT_MAX) return static_cast<float>(value);
        std::ostringstream text;
        text << value;
        problem = "holds " + text.str() + ", outside the float range";
        return std::nullopt;
    }
    problem = "has the unknown kind " + Log::Quote(kind);
    return std::nullopt;
}

void BindKey(sqlite3_stmt* statement, std::string_view key) {
    // An empty view may have no data pointer, which SQLite would bind as NULL.
    sqlite3_bind_text(statement, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()),
                      SQLITE_STATIC);
}

template <class T, class Map>
T Lookup(const Map& values, std::string_view key, T def) {
    auto it = values.find(key);
    const T* value = it == values.end() ? nullptr : std::get_if<T>(&it->second);
    return value ? *value : def;
}

}  // namespace

SaveStore::SaveStore(fs::path path) : path_(std::move(path)) {
    std::string reason;
    OpenResult result = TryOpen(reason);
    if (result == OpenResult::Damaged) {
        const fs::path aside = AsidePath(path_);
        std::error_code ec;
        if (MoveAside(path_, aside, ec)) {
            Log::Error("Save file " + path_.string() + " is damaged (" + reason +
                       "); moved it to " + aside.string());
            if (Restore(aside)) {
                result = OpenResult::Opened;
                Tell(Trouble::RestoredFromCopy);
            } else if ((result = TryOpen(reason)) == OpenResult::Opened) {
                Log::Error("Started an empty save file " + path_.string());
                Tell(Trouble::StartedFresh);
            }
        } else {
            reason += "; cannot move it aside: " + ec.message();
            result = OpenResult::Unusable;
        }
    }
    if (result == OpenResult::Opened) {
        TakeCopy();
    } else {
        Log::Error("Cannot open save file " + path_.string() + " (" + reason +
                   "); progress is kept in memory only");
        Tell(Trouble::CannotSave);
    }
}

SaveStore::~SaveStore() {
    if (currentStore == this) currentStore = nullptr;
    TakeCopy();
    Close();
}

fs::path SaveStore::CopyPath(const fs::path& path) {
    return WithSuffix(path, ".last-good");
}

SaveStore::OpenResult SaveStore::TryOpen(std::string& reason) {
    values_.clear();
    resetKeys_.clear();
    std::error_code ec;
    if (path_.has_parent_path()) fs::create_directories(path_.parent_path(), ec);
    if (ec) {
        reason = "cannot create its folder: " + ec.message();
        return OpenResult::Unusable;
    }
    // Only plain files are opened: SQLite would block for ever on a pipe.
    const fs::file_status status = fs::status(path_, ec);
    if (status.type() == fs::file_type::not_found) {
        if (!CreateEmpty(path_, reason)) return OpenResult::Unusable;
    } else if (ec || !fs::is_regular_file(status)) {
        reason = ec                         ? ec.message()
                 : fs::is_directory(status) ? "it is a folder"
                                            : "it is not a regular file";
        return OpenResult::Unusable;
    } else if (const std::uintmax_t size = SizeOrZero(path_); size < kHeaderSize) {
        reason = size == 0 ? "the file is empty" : "the file is cut short";
        return OpenResult::Damaged;
    } else if (size + SizeOrZero(WithSuffix(path_, "-wal")) > kMaxFileSize) {
        reason = "it is far larger than any save";
        return OpenResult::Damaged;
    }

    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return Failure(reason);
    // A save is plain data: no schema code of the file runs, and no row is allowed to be huge.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, kMaxLength);
    int steps = 0;
    sqlite3_progress_handler(db_, 1000, CountOpenSteps, &steps);
    OpenResult loaded = Load(reason);
    sqlite3_progress_handler(db_, 0, nullptr, nullptr);
    if (steps > kOpenBudget) reason = "checking it takes far longer than any save needs";
    if (loaded != OpenResult::Opened) {
        Close();
        return loaded;
    }
    // Read but not writable: the values are kept in memory for this session.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        reason = "the file is read-only";
        Close();
        return OpenResult::Unusable;
    }

    auto prepare = [this](const char* sql, sqlite3_stmt** statement) {
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) ==
               SQLITE_OK;
    };
    // WAL with synchronous=NORMAL: a commit is in the OS before the call returns (safe against a
    // killed process) without waiting for the disk.
    if (sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr,
                     nullptr) != SQLITE_OK ||
        !prepare("REPLACE INTO entries(key, kind, value) VALUES(?1, ?2, ?3)", &put_) ||
        !prepare("DELETE FROM entries WHERE key = ?1", &delete_) ||
        !prepare("DELETE FROM entries", &deleteAll_) || !prepare("BEGIN IMMEDIATE", &begin_) ||
        !prepare("COMMIT", &commit_)) {
        OpenResult failed = Failure(reason);
        Close();
        return failed;
    }
    return OpenResult::Opened;
}

SaveStore::OpenResult SaveStore::Failure(std::string& reason) const {
    reason = sqlite3_errmsg(db_);
    return IsDamage(sqlite3_errcode(db_)) ? OpenResult::Damaged : OpenResult::Unusable;
}

SaveStore::OpenResult SaveStore::Load(std::string& reason) {
    // Only reads until the file is known to be a store, so a file set aside keeps its bytes.
    std::vector<std::string> objects;
    if (!QueryColumn(db_, "SELECT type || ' ' || name FROM sqlite_schema", objects))
        return Failure(reason);
    // Exactly the one table: a view or a trigger would run the file's own code on every read.
    if (objects != std::vector<std::string>{"table entries"}) {
        reason = objects.empty() ? "it holds no table"
                                 : "it holds something other than the table entries";
        return OpenResult::Damaged;
    }
    std::vector<std::string> columns;
    std::vector<std::string> check;
    // The full check, as a save is a few pages: unlike the quick one it also finds keys out of
    // order, which would make a lookup miss a key the file holds.
    if (!QueryColumn(db_, "SELECT name || ' ' || pk FROM pragma_table_info('entries')", columns) ||
        !QueryColumn(db_, "PRAGMA integrity_check", check)) {
        return Failure(reason);
    }
    if (columns.size() != 3 || !columns[0].starts_with("key ") || columns[1] != "kind 0" ||
        columns[2] != "value 0") {
        reason = "no table entries(key, kind, value)";
        return OpenResult::Damaged;
    }
    // Without the key as its primary key every write would add a row beside the old one.
    if (columns[0] != "key 1") {
        reason = "the table entries is not keyed by its key";
        return OpenResult::Damaged;
    }
    if (check != std::vector<std::string>{"ok"}) {
        reason = check.empty() ? "the integrity check gave no answer" : check.front();
        return OpenResult::Damaged;
    }

    sqlite3_stmt* load = nullptr;
    sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM entries", -1, &load, nullptr);
    int rc;
    while ((rc = sqlite3_step(load)) == SQLITE_ROW) {
        std::string key = ColumnText(load, 0);
        std::string problem;
        std::optional<Value> value;
        if (key.size() > kMaxKeyLength)
            problem = "is " + std::to_string(key.size()) + " bytes long, longer than any key";
        else
            value = ReadValue(load, ColumnText(load, 1), problem);
        if (value) {
            values_.emplace(std::move(key), *value);
        } else {
            Log::Warning("Save key " + Log::Quote(key) + " " + problem + "; it reads as absent");
            resetKeys_.push_back(std::move(key));
        }
    }
    sqlite3_finalize(load);
    return rc == SQLITE_DONE ? OpenResult::Opened : Failure(reason);
}

bool SaveStore::Restore(const fs::path& aside) {
    const fs::path copy = CopyPath(path_);
    std::error_code ec;
    if (!fs::is_regular_file(copy, ec)) return false;
    const fs::path scratch = WithSuffix(path_, ".new");
    RemoveScratch(scratch);
    fs::copy_file(copy, scratch, ec);
    if (!ec) fs::rename(scratch, path_, ec);
    if (ec) {
        Log::Error("Cannot restore save file " + path_.string() + " from " + copy.string() + " (" +
                   ec.message() + ")");
        RemoveScratch(scratch);
        return false;
    }
    std::string reason;
    if (TryOpen(reason) == OpenResult::Opened) {
        Log::Error("Restored save file " + path_.string() + " from its last good copy " +
                   copy.string() + "; the damaged file stays at " + aside.string());
        return true;
    }
    // The copy is no good either. Its duplicate is kept aside, since the next copy taken replaces
    // the original.
    const fs::path copyAside = AsidePath(path_);
    MoveAside(path_, copyAside, ec);
    Log::Error("The last good copy " + copy.string() + " cannot be used either (" + reason +
               "); kept it as " + copyAside.string());
    return false;
}

void SaveStore::TakeCopy() {
    if (!db_) return;
    const fs::path copy = CopyPath(path_);
    const fs::path scratch = WithSuffix(copy, ".new");
    RemoveScratch(scratch);
    sqlite3* out = nullptr;
    bool ok = sqlite3_open_v2(scratch.c_str(), &out, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr) == SQLITE_OK;
    ok = ok && sqlite3_exec(out, kScratchPragmas, nullptr, nullptr, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_backup* backup = sqlite3_backup_init(out, "main", db_, "main");
        ok = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        ok = sqlite3_backup_finish(backup) == SQLITE_OK && ok;
        // One self-contained file, without a write-ahead log beside it.
        ok = ok && sqlite3_exec(out, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) ==
                       SQLITE_OK;
    }
    std::string why = sqlite3_errmsg(out);
    sqlite3_close(out);
    std::error_code ec;
    // Renamed into place only when whole, so a kill or a full disk never spoils the last copy.
    if (ok) fs::rename(scratch, copy, ec);
    if (!ok || ec) {
        Log::Warning("Cannot take a copy of save file " + path_.string() + " (" +
                     (ec ? ec.message() : why) + ")");
        RemoveScratch(scratch);
    }
}

void SaveStore::Tell(Trouble trouble) {
    if (std::find(told_.begin(), told_.end(), trouble) != told_.end()) return;
    told_.push_back(trouble);
    untold_ = trouble;
}

SaveStore::Trouble SaveStore::TakeUntoldTrouble() {
    return std::exchange(untold_, Trouble::None);
}

void SaveStore::CheckValues(const std::function<std::string(const Entry&)>& problemOf) {
    for (const Entry& entry : Entries()) {
        const std::string problem = problemOf(entry);
        if (problem.empty()) continue;
        Log::Warning("Save key " + Log::Quote(entry.key) + " " + problem + "; it reads as absent");
        values_.erase(values_.find(entry.key));
        resetKeys_.push_back(entry.key);
    }
}

std::vector<std::string> SaveStore::TakeResetKeys() {
    return std::exchange(resetKeys_, {});
}

void SaveStore::Close() {
    for (sqlite3_stmt* statement : {put_, delete_, deleteAll_, begin_, commit_})
        sqlite3_finalize(statement);
    put_ = delete_ = deleteAll_ = begin_ = commit_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
}

int SaveStore::GetInt(std::string_view key, int def) const {
    return Lookup(values_, key, def);
}

float SaveStore::GetFloat(std::string_view key, float def) const {
    return Lookup(values_, key, def);
}

void SaveStore::SetInt(std::string_view key, int value) {
    Put(key, value);
}

void SaveStore::SetFloat(std::string_view key, float value) {
    // SQLite turns NaN into NULL, which could not be read back; keep the previous value instead.
    if (std::isnan(value)) {
        Log::Warning("Save key \"" + std::string(key) + "\": NaN is not saved");
        return;
    }
    Put(key, value);
}

void SaveStore::Put(std::string_view key, Value value) {
    if (auto it = values_.find(key); it != values_.end()) {
        it->second = value;
    } else {
        values_.emplace(key, value);
    }
    if (!db_) return;
    BindKey(put_, key);
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_text(put_, 2, "int", -1, SQLITE_STATIC);
        sqlite3_bind_int(put_, 3, *i);
    } else {
        sqlite3_bind_text(put_, 2, "float", -1, SQLITE_STATIC);
        sqlite3_bind_double(put_, 3, std::get<float>(value));
    }
    RunWrite(put_);
}

bool SaveStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void SaveStore::DeleteKey(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    if (!db_) return;
    BindKey(delete_, key);
    RunWrite(delete_);
}

void SaveStore::DeleteAll() {
    values_.clear();
    if (db_) RunWrite(deleteAll_);
}

void SaveStore::RunWrite(sqlite3_stmt* statement) {
    ReportWrite(sqlite3_step(statement) == SQLITE_DONE);
    sqlite3_reset(statement);
}

void SaveStore::ReportWrite(bool ok) {
    if (!ok && !writeFailing_) {
        Log::Error("Cannot write save file " + path_.string() + " (" + sqlite3_errmsg(db_) +
                   "); changes that fail to save stay in memory only");
        Tell(Trouble::CannotSave);
    }
    writeFailing_ = !ok;
    // Inside a transaction nothing reaches the file before its commit, which reports here too.
    if (ok && transactionDepth_ == 0 && afterWrite) afterWrite();
}

void SaveStore::Begin() {
    if (transactionDepth_++ > 0 || !db_) return;
    RunWrite(begin_);
}

void SaveStore::Commit() {
    if (--transactionDepth_ > 0 || !db_) return;
    // Without an open transaction (BEGIN failed) each write already went through on its own.
    if (!sqlite3_get_autocommit(db_)) {
        bool ok = sqlite3_step(commit_) == SQLITE_DONE;
        ReportWrite(ok);
        sqlite3_reset(commit_);
        // A failed commit (disk full) must not leave the transaction open, or every later write
        // would join it and be lost with it; the values stay in memory.
        if (!ok) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    if (flushAtCommit_) {
        flushAtCommit_ = false;
        Flush();
    }
}

SaveStore::Transaction::Transaction(SaveStore& store) : store_(store) {
    store_.Begin();
}

SaveStore::Transaction::~Transaction() {
    store_.Commit();
}

void SaveStore::Flush() {
    // A checkpoint cannot run while this connection holds a write open.
    if (db_ && transactionDepth_ > 0) {
        flushAtCommit_ = true;
        return;
    }
    if (db_ && sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr,
                                         nullptr) != SQLITE_OK) {
        Log::Error("Cannot flush save file " + path_.string() + " (" + sqlite3_errmsg(db_) + ")");
    }
}

std::vector<SaveStore::Entry> SaveStore::Entries() const {
    std::vector<Entry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        if (const int* i = std::get_if<int>(&value)) {
            entries.push_back({key, Kind::Int, static_cast<double>(*i)});
        } else {
            entries.push_back({key, Kind::Float, static_cast<double>(std::get<float>(value))});
        }
    }
    return entries;
}

SaveStore& SaveStore::Current() {
    static SaveStore memoryStore;
    return currentStore ? *currentStore : memoryStore;
}

void SaveStore::SetCurrent(SaveStore* store) {
    currentStore = store;
}

void SaveStore::SetAfterWrite(std::function<void()> hook) {
    afterWrite = std::move(hook);
}

}  // namespace engine
