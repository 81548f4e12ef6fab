#include "engine/data/store.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unordered_map>

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

namespace eng {

namespace {

namespace fs = std::filesystem;

enum class OpenResult { Ok, Damaged, Unavailable };

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Damage the file itself is to blame for (as opposed to a busy lock or a missing permission,
// where moving the file aside would throw away good progress).
bool isDamage(int code) {
    int primary = code & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_IOERR ||
           primary == SQLITE_FORMAT || primary == SQLITE_SCHEMA;
}

std::string firstFreeAside(const std::string& file) {
    for (int n = 1;; ++n) {
        std::string candidate = file + ".corrupt-" + std::to_string(n);
        std::error_code ec;
        if (!fs::exists(candidate, ec) && !ec) return candidate;
    }
}

}  // namespace

struct SqliteStore::Impl {
    std::string file;
    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    // Values whose write failed (and every value when there is no database): the game keeps
    // running on them.
    std::unordered_map<std::string, int> memory;
    bool reportedWriteFailure = false;

    void close() {
        sqlite3_finalize(get);
        sqlite3_finalize(set);
        if (db) sqlite3_close_v2(db);
        get = set = nullptr;
        db = nullptr;
    }

    OpenResult open(std::string& reason) {
        int code = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (code != SQLITE_OK) {
            reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
            close();
            return isDamage(code) ? OpenResult::Damaged : OpenResult::Unavailable;
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);
        // Everything that looks at the file comes before anything that changes it, so a damaged
        // file is moved aside exactly as it was found. A page-level check finds damage the
        // header check does not; the store is tiny.
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) return fail(reason);
        int step = sqlite3_step(check);
        bool healthy = step == SQLITE_ROW && std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
        int checkCode = sqlite3_extended_errcode(db);
        sqlite3_finalize(check);
        if (step != SQLITE_ROW && step != SQLITE_DONE) {
            reason = sqlite3_errmsg(db);
            close();
            return isDamage(checkCode) ? OpenResult::Damaged : OpenResult::Unavailable;
        }
        if (!healthy) {
            reason = "integrity check failed";
            close();
            return OpenResult::Damaged;
        }
        if (!exec(db, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value INTEGER)")) return fail(reason);
        // A kv table made by something else (other columns) fails to prepare here.
        if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &get, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db,
                               "INSERT INTO kv(key, value) VALUES(?1, ?2) "
                               "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                               -1, &set, nullptr) != SQLITE_OK) {
            reason = std::string("unexpected schema: ") + sqlite3_errmsg(db);
            close();
            return OpenResult::Damaged;
        }
        // WAL with a full sync per commit: each setInt is on disk when it returns, and a commit
        // costs one fsync of the log rather than the rollback journal's several.
        if (!exec(db, "PRAGMA journal_mode=WAL") || !exec(db, "PRAGMA synchronous=FULL")) return fail(reason);
        return OpenResult::Ok;
    }

    OpenResult fail(std::string& reason) {
        int code = sqlite3_extended_errcode(db);
        reason = sqlite3_errmsg(db);
        close();
        return isDamage(code) ? OpenResult::Damaged : OpenResult::Unavailable;
    }

    // Moves the damaged file (and its log, which must not be replayed onto a new file) aside.
    bool moveAside(std::string& aside) {
        aside = firstFreeAside(file);
        std::error_code ec;
        fs::rename(file, aside, ec);
        if (ec) return false;
        for (const char* suffix : {"-wal", "-journal"}) {
            std::error_code ignored;
            if (fs::exists(file + suffix, ignored)) fs::rename(file + suffix, aside + suffix, ignored);
        }
        std::error_code ignored;
        fs::remove(file + "-shm", ignored);
        return true;
    }

    void start() {
        std::error_code ec;
        fs::path folder = fs::path(file).parent_path();
        if (!folder.empty()) fs::create_directories(folder, ec);
        if (ec) {
            std::fprintf(stderr, "pellorin: cannot create %s (%s); progress is kept in memory only\n",
                         folder.c_str(), ec.message().c_str());
            return;
        }
        std::string reason;
        OpenResult result = open(reason);
        if (result == OpenResult::Damaged) {
            std::string aside;
            if (moveAside(aside)) {
                std::fprintf(stderr, "pellorin: the store %s was unreadable (%s); moved it to %s and started afresh\n",
                             file.c_str(), reason.c_str(), aside.c_str());
                result = open(reason);
            }
        }
        if (result != OpenResult::Ok)
            std::fprintf(stderr, "pellorin: cannot use the store %s (%s); progress is kept in memory only\n",
                         file.c_str(), reason.c_str());
    }
};

SqliteStore::SqliteStore(const std::string& file) : impl_(std::make_unique<Impl>()) {
    impl_->file = file;
    impl_->start();
}

SqliteStore::~SqliteStore() { impl_->close(); }

bool SqliteStore::persistent() const { return impl_->db != nullptr; }

int SqliteStore::getInt(const std::string& key, int defaultValue) {
    auto unsaved = impl_->memory.find(key);
    if (unsaved != impl_->memory.end()) return unsaved->second;
    if (!impl_->db) return defaultValue;
    sqlite3_stmt* get = impl_->get;
    int value = defaultValue;
    sqlite3_bind_text(get, 1, key.data(), int(key.size()), SQLITE_STATIC);  // unbound before returning
    if (sqlite3_step(get) == SQLITE_ROW && sqlite3_column_type(get, 0) != SQLITE_NULL) {
        sqlite3_int64 stored = sqlite3_column_int64(get, 0);
        value = stored > INT_MAX ? INT_MAX : stored < INT_MIN ? INT_MIN : int(stored);
    }
    sqlite3_reset(get);
    sqlite3_clear_bindings(get);
    return value;
}

void SqliteStore::setInt(const std::string& key, int value) {
    if (impl_->db) {
        sqlite3_stmt* set = impl_->set;
        sqlite3_bind_text(set, 1, key.data(), int(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(set, 2, value);
        int step = sqlite3_step(set);
        sqlite3_reset(set);
        sqlite3_clear_bindings(set);
        if (step == SQLITE_DONE) {
            impl_->memory.erase(key);
            return;
        }
        if (!impl_->reportedWriteFailure) {
            impl_->reportedWriteFailure = true;
            std::fprintf(stderr, "pellorin: cannot write the store %s (%s); unsaved values are kept in memory\n",
                         impl_->file.c_str(), sqlite3_errmsg(impl_->db));
        }
    }
    impl_->memory[key] = value;
}

std::string defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/pellorin";
    const char* home = std::getenv("HOME");
    std::string base = home && home[0] ? home : "";
    if (base.empty()) {
        if (const passwd* user = getpwuid(getuid())) base = user->pw_dir ? user->pw_dir : "";
    }
    if (base.empty()) return "pellorin";
    return base + "/.local/share/pellorin";
}

}  // namespace eng
