// The store's set and get against the same statements made straight on SQLite with the same
// durability (WAL, synchronous=FULL), the rollback-journal alternative for comparison, and
// loading a generated 2 MB catalogue against pugixml's bare parse of it.
//
// The database files go to a folder under the current directory (a real disk, so the fsync
// each commit costs is measured), removed afterwards.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <pugixml.hpp>
#include <sqlite3.h>

#include "engine/data/catalogue.h"
#include "engine/data/store.h"

namespace {

namespace fs = std::filesystem;

struct ScratchDir {
    fs::path path = fs::current_path() / "bench-data-scratch";
    ScratchDir() {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~ScratchDir() { fs::remove_all(path); }
};

const char* kKeys[] = {"savedItemNo", "finishGateId_game655", "money_game656", "point_game657", "money_game658"};

void BM_StoreSet(benchmark::State& state) {
    ScratchDir dir;
    eng::SqliteStore store((dir.path / "store.db").string());
    int i = 0;
    for (auto _ : state) store.setInt(kKeys[i % 5], i), ++i;
}

void BM_StoreGet(benchmark::State& state) {
    ScratchDir dir;
    eng::SqliteStore store((dir.path / "store.db").string());
    for (const char* key : kKeys) store.setInt(key, 7);
    int i = 0, sum = 0;
    for (auto _ : state) sum += store.getInt(kKeys[i++ % 5], 0);
    benchmark::DoNotOptimize(sum);
}

// Raw SQLite: one connection, one prepared upsert and one prepared select.
struct RawDb {
    sqlite3* db = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* get = nullptr;
    RawDb(const std::string& file, const char* journal) {
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db, (std::string("PRAGMA journal_mode=") + journal).c_str(), nullptr, nullptr, nullptr);
        sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value INTEGER)", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                           -1, &set, nullptr);
        sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &get, nullptr);
    }
    ~RawDb() {
        sqlite3_finalize(set);
        sqlite3_finalize(get);
        sqlite3_close(db);
    }
    void put(const char* key, int value) {
        sqlite3_bind_text(set, 1, key, -1, SQLITE_STATIC);
        sqlite3_bind_int(set, 2, value);
        sqlite3_step(set);
        sqlite3_reset(set);
    }
    int read(const char* key) {
        sqlite3_bind_text(get, 1, key, -1, SQLITE_STATIC);
        int value = sqlite3_step(get) == SQLITE_ROW ? sqlite3_column_int(get, 0) : 0;
        sqlite3_reset(get);
        return value;
    }
};

void rawSet(benchmark::State& state, const char* journal) {
    ScratchDir dir;
    RawDb raw((dir.path / "raw.db").string(), journal);
    int i = 0;
    for (auto _ : state) raw.put(kKeys[i % 5], i), ++i;
}

void BM_RawSqliteSet_Wal(benchmark::State& state) { rawSet(state, "WAL"); }
void BM_RawSqliteSet_DeleteJournal(benchmark::State& state) { rawSet(state, "DELETE"); }

void BM_RawSqliteGet(benchmark::State& state) {
    ScratchDir dir;
    RawDb raw((dir.path / "raw.db").string(), "WAL");
    for (const char* key : kKeys) raw.put(key, 7);
    int i = 0, sum = 0;
    for (auto _ : state) sum += raw.read(kKeys[i++ % 5]);
    benchmark::DoNotOptimize(sum);
}

// About 2 MB of catalogue: question texts in Chinese, answers, and integers written as strings.
std::string bigCatalogue() {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (int i = 1; xml.size() < 2u << 20; ++i) {
        xml += "\t<key>game656_q_" + std::to_string(i) + "</key>\n\t<string>床前明月光，疑是地上霜。举头望明月，低头思故乡。&amp;" +
               std::to_string(i) + "</string>\n";
        xml += "\t<key>game655_right_" + std::to_string(i) + "</key>\n\t<string>" + std::to_string(i % 4 + 1) + "</string>\n";
    }
    return xml + "</dict>\n</plist>\n";
}

void BM_CatalogueLoad2MB(benchmark::State& state) {
    const std::string xml = bigCatalogue();
    eng::Catalogue catalogue;
    eng::PlistError err;
    for (auto _ : state) {
        bool ok = catalogue.loadFromText(xml, "strings.plist", err);
        benchmark::DoNotOptimize(ok);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(xml.size()));
    state.counters["keys"] = double(catalogue.size());
}

// The floor under the catalogue load: pugixml alone parsing the same text into its DOM.
void BM_PugixmlParse2MB(benchmark::State& state) {
    const std::string xml = bigCatalogue();
    for (auto _ : state) {
        pugi::xml_document doc;
        bool ok = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata);
        benchmark::DoNotOptimize(ok);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(xml.size()));
}

}  // namespace

BENCHMARK(BM_StoreSet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawSqliteSet_Wal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawSqliteSet_DeleteJournal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreGet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawSqliteGet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CatalogueLoad2MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlParse2MB)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
