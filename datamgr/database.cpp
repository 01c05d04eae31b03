// DATAMGR.DB, the data managers' tables of a data directory.
#include <sqlite3.h>

#include <ctime>
#include <optional>
#include <string>

#include "datamgr/manager.hpp"
#include "dos/dos.hpp"

namespace datamgr {

namespace fs = std::filesystem;

namespace {

// The layout of the managers' tables.  A file of another version (or an
// unversioned one that has tables) is set aside like an unreadable one:
// taken as it is, its notes and first-seen dates would not be kept.
constexpr int kSchemaVersion = 1;

// One whole number a statement gives; nullopt when it fails.
std::optional<long long> number(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return std::nullopt;
    std::optional<long long> out;
    if (sqlite3_step(st) == SQLITE_ROW) out = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return out;
}

// A readable database of the managers' layout; a new, empty one gets the
// layout's version.
bool readable(sqlite3* db) {
    const auto tables = number(db, "SELECT count(*) FROM sqlite_master");
    const auto version = number(db, "PRAGMA user_version");
    if (!tables || !version) return false;
    if (*version == kSchemaVersion) return true;
    if (*version != 0 || *tables != 0) return false;
    const std::string set = "PRAGMA user_version = " + std::to_string(kSchemaVersion);
    return sqlite3_exec(db, set.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace

Database::Database(std::string& notice) {
    notice.clear();
    const std::optional<fs::path> found = dos::findExisting("DATAMGR.DB");
    const fs::path file = found.value_or(dos::resolveForWrite("DATAMGR.DB"));
    if (open(file)) return;
    if (found) {
        // Not a database: kept aside as DATAMGR.BAD, and a new one made.
        const fs::path bad = file.parent_path() / "DATAMGR.BAD";
        std::error_code ec;
        if (const auto old = dos::findExisting("DATAMGR.BAD")) fs::remove(*old, ec);
        fs::rename(file, bad, ec);
        if (!ec && open(file)) {
            notice = "DATAMGR.DB unusable: kept as DATAMGR.BAD, rebuilt from files.";
            return;
        }
    }
    sqlite3_open(":memory:", &db_);
    notice = "DATAMGR.DB cannot be made here: this run's notes are not kept.";
}

Database::~Database() {
    if (db_) sqlite3_close(db_);
}

bool Database::open(const fs::path& file) {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK ||
        !readable(db_)) {
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    return true;
}

bool Database::run(std::string_view sql, const std::vector<std::string>& params) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &st, nullptr) != SQLITE_OK) {
        return false;
    }
    for (size_t i = 0; i < params.size(); ++i) {
        sqlite3_bind_text(st, static_cast<int>(i + 1), params[i].c_str(), -1, SQLITE_TRANSIENT);
    }
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW) rc = sqlite3_step(st);
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

std::vector<std::vector<std::string>> Database::query(std::string_view sql,
                                                      const std::vector<std::string>& params) {
    std::vector<std::vector<std::string>> out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &st, nullptr) != SQLITE_OK) {
        return out;
    }
    for (size_t i = 0; i < params.size(); ++i) {
        sqlite3_bind_text(st, static_cast<int>(i + 1), params[i].c_str(), -1, SQLITE_TRANSIENT);
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            const unsigned char* t = sqlite3_column_text(st, c);
            row.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
        }
        out.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    return out;
}

std::string today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &local);
    return buf;
}

}  // namespace datamgr
