#include "engine/storage/SaveStore.h"

#include <sqlite3.h>

#include <cmath>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace {

SaveStore* currentStore = nullptr;
std::function<void()> afterWrite;

constexpr const char* kCreateSchema =
    "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL) "
    "WITHOUT ROWID";

std::filesystem::path WithSuffix(std::filesystem::path path, std::string_view suffix) {
    path += suffix;
    return path;
}

// "<path>.corrupt-<n>" with the first n not taken, so earlier set-aside files are kept.
std::filesystem::path AsidePath(const std::filesystem::path& path) {
    for (int n = 1;; ++n) {
        std::filesystem::path candidate = WithSuffix(path, ".corrupt-" + std::to_string(n));
        std::error_code ec;
        if (!std::filesystem::exists(candidate, ec)) return candidate;
    }
}

bool MoveAside(const std::filesystem::path& path, const std::filesystem::path& aside,
               std::error_code& ec) {
    std::filesystem::rename(path, aside, ec);
    if (ec) return false;
    // SQLite's side files belong to the moved file; left behind, a stale log would be replayed
    // into the new store.
    for (std::string_view suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        std::filesystem::rename(WithSuffix(path, suffix), WithSuffix(aside, suffix), ignored);
    }
    return true;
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

SaveStore::SaveStore(std::filesystem::path path) : path_(std::move(path)) {
    std::string reason;
    OpenResult result = TryOpen(reason);
    if (result == OpenResult::NotAStore) {
        std::filesystem::path aside = AsidePath(path_);
        std::error_code ec;
        if (MoveAside(path_, aside, ec)) {
            Log::Error("Save file " + path_.string() + " is not a readable store (" + reason +
                       "); moved it to " + aside.string() + " and started an empty store");
            result = TryOpen(reason);
        } else {
            reason += "; cannot move it aside: " + ec.message();
        }
    }
    if (result != OpenResult::Opened) {
        Log::Error("Cannot open save file " + path_.string() + " (" + reason +
                   "); progress is kept in memory only");
    }
}

SaveStore::~SaveStore() {
    if (currentStore == this) currentStore = nullptr;
    Close();
}

SaveStore::OpenResult SaveStore::TryOpen(std::string& reason) {
    values_.clear();
    std::error_code ec;
    if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
    if (ec) {
        reason = "cannot create its folder: " + ec.message();
        return OpenResult::Failed;
    }
    // Damaged or foreign files are set aside; any other failure (locked, no permission) leaves
    // the file alone.
    auto sqliteFailure = [this, &reason] {
        reason = sqlite3_errmsg(db_);
        int code = sqlite3_errcode(db_) & 0xff;
        Close();
        return code == SQLITE_NOTADB || code == SQLITE_CORRUPT ? OpenResult::NotAStore
                                                               : OpenResult::Failed;
    };
    auto notAStore = [this, &reason](std::string why) {
        reason = std::move(why);
        Close();
        return OpenResult::NotAStore;
    };

    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        return sqliteFailure();
    }
    // Only reads until the file is known to be a store, so a file set aside keeps its bytes.
    std::vector<std::string> objects;
    if (!QueryColumn(db_, "SELECT name FROM sqlite_schema", objects)) return sqliteFailure();
    bool fresh = objects.empty();
    if (!fresh) {
        std::vector<std::string> columns;
        std::vector<std::string> check;
        if (!QueryColumn(db_, "SELECT name FROM pragma_table_info('entries')", columns) ||
            !QueryColumn(db_, "PRAGMA quick_check", check)) {
            return sqliteFailure();
        }
        if (columns != std::vector<std::string>{"key", "kind", "value"}) {
            return notAStore("no table entries(key, kind, value)");
        }
        if (check != std::vector<std::string>{"ok"})
            return notAStore(check.empty() ? "the integrity check gave no answer" : check.front());

        sqlite3_stmt* load = nullptr;
        sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM entries", -1, &load, nullptr);
        bool kindsKnown = true;
        int rc;
        while ((rc = sqlite3_step(load)) == SQLITE_ROW) {
            std::string kind = ColumnText(load, 1);
            if (kind == "int") {
                values_.emplace(ColumnText(load, 0), sqlite3_column_int(load, 2));
            } else if (kind == "float") {
                values_.emplace(ColumnText(load, 0),
                                static_cast<float>(sqlite3_column_double(load, 2)));
            } else {
                kindsKnown = false;
            }
        }
        sqlite3_finalize(load);
        if (rc != SQLITE_DONE) return sqliteFailure();
        if (!kindsKnown) return notAStore("unknown value kind");
    }

    auto prepare = [this](const char* sql, sqlite3_stmt** statement) {
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) ==
               SQLITE_OK;
    };
    // WAL with synchronous=NORMAL: a commit is in the OS before the call returns (safe against a
    // killed process) without waiting for the disk.
    if (sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr,
                     nullptr) != SQLITE_OK ||
        (fresh && sqlite3_exec(db_, kCreateSchema, nullptr, nullptr, nullptr) != SQLITE_OK) ||
        !prepare("REPLACE INTO entries(key, kind, value) VALUES(?1, ?2, ?3)", &put_) ||
        !prepare("DELETE FROM entries WHERE key = ?1", &delete_) ||
        !prepare("DELETE FROM entries", &deleteAll_) || !prepare("BEGIN IMMEDIATE", &begin_) ||
        !prepare("COMMIT", &commit_)) {
        return sqliteFailure();
    }
    return OpenResult::Opened;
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
    if (sqlite3_get_autocommit(db_)) return;
    bool ok = sqlite3_step(commit_) == SQLITE_DONE;
    ReportWrite(ok);
    sqlite3_reset(commit_);
    // A failed commit (disk full) must not leave the transaction open, or every later write would
    // join it and be lost with it; the values stay in memory.
    if (!ok) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

SaveStore::Transaction::Transaction(SaveStore& store) : store_(store) {
    store_.Begin();
}

SaveStore::Transaction::~Transaction() {
    store_.Commit();
}

void SaveStore::Flush() {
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
