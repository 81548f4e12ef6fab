// The SQLite store on real files: values survive a reopen and a killed process, damaged files
// are moved aside without stopping the game, and a store that cannot be written runs in memory.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include "engine/data/store.h"
#include "fixtures.h"

namespace {

using fixtures::TempDir;

// Counts newline characters, so a message without a trailing newline counts as 0. The tests use it
// to require exactly one line of warning.
int lineCount(const std::string& s) { return int(std::count(s.begin(), s.end(), '\n')); }

TEST(DataStore, ValuesSurviveReopenAndKeysAreDataNotSql) {
    TempDir dir;
    const std::string file = dir.file("nested/folder/store.db");  // folders are created
    // Quotes, SQL text, LIKE wildcards, non-ASCII and the empty string must all work as keys. The
    // values reach both limits of int. The lowest is written as -2147483647 - 1 because 2147483648
    // does not fit an int, and negating it would give a wider type that the braces refuse.
    const std::vector<std::pair<std::string, int>> values = {
        {"savedItemNo", 3},
        {"it's", -1},
        {"\"quoted\"", 2147483647},
        {"x'); DROP TABLE kv; --", -2147483647 - 1},
        {"%_*?", 0},
        {"中文键", 600},
        {"", 5},
    };
    {
        // The inner scope destroys this store before the file is opened again, so the later reads
        // can only come from disk.
        eng::SqliteStore store(file);
        ASSERT_TRUE(store.persistent());
        EXPECT_EQ(store.getInt("money_game656", 500), 500) << "missing key reads the default";
        for (const auto& [key, value] : values) store.setInt(key, value);
        store.setInt("savedItemNo", 4);  // overwrite
    }
    eng::SqliteStore reopened(file);
    ASSERT_TRUE(reopened.persistent());
    for (const auto& [key, value] : values) {
        SCOPED_TRACE(key);
        // The default 99 is none of the stored values, so a lost key cannot pass as a kept one.
        // "savedItemNo" expects 4 because the second write replaced 3.
        EXPECT_EQ(reopened.getInt(key, 99), key == "savedItemNo" ? 4 : value);
    }
    // Under LIKE, "%" would match every key in the table. Getting the default back shows that keys
    // are compared whole.
    EXPECT_EQ(reopened.getInt("%", 7), 7) << "no pattern matching on keys";
}

TEST(DataStore, AKilledProcessKeepsEveryValueItSet) {
    TempDir dir;
    const std::string file = dir.file("store.db");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child opens the store itself, after the fork, so no SQLite connection is shared between
    // the two processes.
    if (child == 0) {
        eng::SqliteStore store(file);
        for (int level = 1; level <= 15; ++level) store.setInt("finishGateId_game655", level);
        store.setInt("money_game658", 42);
        raise(SIGKILL);  // no destructor, no close: only what each setInt committed
        // Reached only if the signal did not end the child. The normal exit then makes WIFSIGNALED
        // false in the parent, and the test fails.
        _exit(3);
    }
    int status = 0;
    // Blocks until the child is gone, so the parent opens the file only after the last write.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    eng::SqliteStore store(file);
    EXPECT_EQ(store.getInt("finishGateId_game655", 0), 15);
    EXPECT_EQ(store.getInt("money_game658", 300), 42);
}

// Writes a store with one value through SQLite itself.
void makeStore(const std::string& file, const char* sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT returns from this helper only. The failure is recorded, but the calling test
    // goes on.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST(DataStore, DamagedFilesAreMovedAsideAndPlayGoesOnFromDefaults) {
    struct Case {
        const char* label;
        void (*make)(const std::string& file);
    } cases[] = {
        {"not a database", [](const std::string& f) { fixtures::TempDir::writeTo(f, std::string(8192, 'z')); }},
        {"wrong schema", [](const std::string& f) { makeStore(f, "CREATE TABLE kv(a, b); INSERT INTO kv VALUES(1, 2);"); }},
        {"damaged pages", [](const std::string& f) {
             // The page size must be set before the first table is created. The 2000 rows then
             // fill far more than the six 1024-byte pages touched below.
             makeStore(f, "PRAGMA page_size=1024; CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER);"
                          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                          "INSERT INTO kv SELECT 'key' || i, i FROM n;");
             std::string bytes = fixtures::readFile(f);
             // Overwrites bytes 3072 to 6143, which are pages 4 to 6. Page 1, with the file header
             // and schema, stays intact, so the file still looks like a database when it is
             // opened.
             for (size_t i = 3 * 1024; i < 6 * 1024; ++i) bytes[i] = char(0xA5);
             fixtures::TempDir::writeTo(f, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        const std::string file = dir.file("store.db");
        c.make(file);
        // Read before the store opens, because opening moves the file away.
        const std::string original = fixtures::readFile(file);
        testing::internal::CaptureStderr();
        {
            eng::SqliteStore store(file);
            EXPECT_TRUE(store.persistent());
            EXPECT_EQ(store.getInt("money_game656", 500), 500);
            store.setInt("money_game656", 510);
        }
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(lineCount(said), 1) << said;
        EXPECT_NE(said.find("store.db.corrupt-1"), std::string::npos) << said;
        EXPECT_TRUE(fixtures::readFile(file + ".corrupt-1") == original) << "the damaged file is kept as it was";
        // The first store is closed by now, so reading 510 shows that the replacement file is a
        // working store too.
        eng::SqliteStore reopened(file);
        EXPECT_EQ(reopened.getInt("money_game656", 500), 510);
    }
}

TEST(DataStore, ASecondDamagedFileGetsTheNextFreeName) {
    TempDir dir;
    const std::string file = dir.file("store.db");
    testing::internal::CaptureStderr();
    for (int round = 1; round <= 2; ++round) {
        fixtures::TempDir::writeTo(file, "garbage " + std::to_string(round) + std::string(4096, '#'));
        // Destroyed at the end of each round, so the second round overwrites a file that is no
        // longer open.
        eng::SqliteStore store(file);
        EXPECT_TRUE(store.persistent());
    }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(fixtures::readFile(file + ".corrupt-1").substr(0, 9), "garbage 1");
    EXPECT_EQ(fixtures::readFile(file + ".corrupt-2").substr(0, 9), "garbage 2");
}

TEST(DataStore, AStoreThatCannotBeWrittenKeepsValuesInMemory) {
    TempDir dir;
    dir.write("plainfile", "x");
    testing::internal::CaptureStderr();
    // "plainfile" is a regular file, so no folder can be made at that path, whatever rights the
    // user has.
    eng::SqliteStore store(dir.file("plainfile/store.db"));  // its folder cannot exist
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(store.persistent());
    EXPECT_EQ(lineCount(said), 1) << said;
    EXPECT_EQ(store.getInt("point_game657", 600), 600);
    store.setInt("point_game657", 640);
    EXPECT_EQ(store.getInt("point_game657", 600), 640);
}

TEST(DataStore, DefaultDataDirFollowsXdgThenHome) {
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    const char* savedHome = std::getenv("HOME");
    // Copies the values, since setenv may invalidate what getenv returned. The old pointers serve
    // later only to tell whether a variable was set.
    std::string xdg = savedXdg ? savedXdg : "", home = savedHome ? savedHome : "";
    struct Case {
        const char* xdg;  // null: unset
        const char* home;
        std::string expected;
    } cases[] = {
        {"/data/xdg", "/home/u", "/data/xdg/pellorin"},
        {nullptr, "/home/u", "/home/u/.local/share/pellorin"},
        {"", "/home/u", "/home/u/.local/share/pellorin"},
        {"relative/dir", "/home/u", "/home/u/.local/share/pellorin"},
    };
    // Only an absolute XDG_DATA_HOME is used. Unset, empty and relative values all lead to
    // .local/share under HOME.
    for (const Case& c : cases) {
        if (c.xdg) setenv("XDG_DATA_HOME", c.xdg, 1);
        else unsetenv("XDG_DATA_HOME");
        setenv("HOME", c.home, 1);
        EXPECT_EQ(eng::defaultDataDir(), c.expected);
    }
    if (savedXdg) setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    if (savedHome) setenv("HOME", home.c_str(), 1);
}

}  // namespace
