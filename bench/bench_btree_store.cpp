// The B-tree store against SQLite on the same workload: every operation is its own transaction,
// safe against the program being killed, with no flush to the disk per operation. SQLite runs in
// WAL mode with synchronous=NORMAL (which still flushes at each checkpoint) and with
// synchronous=OFF (which never flushes, like the store). The workload: 100,000 inserts of
// 200-byte records under 32-bit keys with duplicates, 100,000 lookups, 50,000 removals.
#include "storage/int_options_btree.h"
#include "storage/str_options_btree.h"
#include "storage/trov_btree.h"
#include "temp_folder.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <random>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kRecords = 100000;
constexpr uint32_t kLookups = 100000;
constexpr uint32_t kRemovals = 50000;
// Each record is 200 bytes, so the inserts carry 100,000 × 200 = 20,000,000 bytes of record data.
constexpr uint32_t kRecordSize = 200;
// 100,000 records under 60,000 keys: 40,000 keys hold two records.
constexpr uint32_t kDistinctKeys = 60000;

// One workload entry. Its key repeats across records, so both sides find and remove a record by
// its key together with its bytes.
struct r_Record {
    uint32_t key;
    std::vector<uint8_t> bytes;
};

// Built once on first use and shared by every benchmark, so all sides see the same records in the
// same order. The key is i % 60000: record 5 and record 60005 both get key 5. Keys 0 to 39,999
// therefore hold two records and keys 40,000 to 59,999 hold one.
const std::vector<r_Record>& Records() {
    static const std::vector<r_Record> records = [] {
        std::mt19937 random(2026);
        std::vector<r_Record> all(kRecords);
        for (uint32_t i = 0; i < kRecords; ++i) {
            all[i].key = i % kDistinctKeys;
            all[i].bytes.resize(kRecordSize);
            for (uint8_t& byte : all[i].bytes) {
                byte = static_cast<uint8_t>(random());
            }
        }
        // The shuffle draws from the same engine after the bytes, so both the order and the
        // contents follow from seed 2026 alone. Without the shuffle the keys would arrive in
        // ascending order.
        std::shuffle(all.begin(), all.end(), random);
        return all;
    }();
    return records;
}

// The store side: records in the level tree of a store file, the tree's value pointing to the
// record block, equal keys told apart by the record bytes.
class StoreSide {
public:
    // The members are constructed before this body, in declaration order, so the free-space tree
    // and the record tree are given file_ before Open runs on it.
    StoreSide() {
        const std::string path = folder_.WriteFile("bench.TrovInfo", std::string(256, '\0'));
        file_.Open(path, OPEN_EXISTING | OPEN_READ_WRITE);
    }
    // Each wrapper turns the tree's integer result into success: Insert counts only 0, FindLevel
    // any nonzero value, and Remove only 1.
    bool Insert(const r_Record& record) { return tree_.Insert(record.key, record.bytes) == 0; }
    bool Find(const r_Record& record) { return tree_.FindLevel(record.key, record.bytes) != 0; }
    bool Remove(const r_Record& record) { return tree_.Remove(record.key, record.bytes) == 1; }

private:
    // Declaration order is construction order: the folder comes before the file, and the
    // free-space tree comes before the tree that takes its address. Destruction runs the other
    // way, so the folder goes last.
    TempFolder folder_;
    c_BlockFile file_;
    c_EmptyBinTree freeSpace_{file_, 48, 33};
    c_TrovBTree tree_{file_, &freeSpace_, 80, 32};
};

enum class E_SYNC { Normal, Off };

// The same three operations over one table with an index on k. No explicit transaction is opened,
// so each statement commits on its own. The setup calls' return codes are not checked.
template <E_SYNC sync> class SqliteSide {
public:
    SqliteSide() {
        sqlite3_open(folder_.File("bench.sqlite").c_str(), &db_);
        sqlite3_exec(
            db_, sync == E_SYNC::Normal ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=OFF",
            nullptr, nullptr, nullptr);
        // sqlite3_exec runs the semicolon-separated statements in turn. The index on k is not
        // unique because keys repeat.
        sqlite3_exec(db_,
                     "PRAGMA journal_mode=WAL;"
                     "CREATE TABLE records(k INTEGER NOT NULL, v BLOB NOT NULL);"
                     "CREATE INDEX records_k ON records(k);",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db_, "INSERT INTO records(k, v) VALUES(?, ?)", -1, &insert_, nullptr);
        // The query matches on both key and blob, so a duplicate key alone never counts as found.
        // SQLITE_ROW means at least one row matched.
        sqlite3_prepare_v2(db_, "SELECT rowid FROM records WHERE k = ? AND v = ?", -1, &find_,
                           nullptr);
        sqlite3_prepare_v2(db_, "DELETE FROM records WHERE k = ? AND v = ?", -1, &remove_, nullptr);
    }
    ~SqliteSide() {
        sqlite3_finalize(insert_);
        sqlite3_finalize(find_);
        sqlite3_finalize(remove_);
        sqlite3_close(db_);
    }
    SqliteSide(const SqliteSide&) = delete;
    SqliteSide& operator=(const SqliteSide&) = delete;

    bool Insert(const r_Record& record) { return Run(insert_, record) == SQLITE_DONE; }
    bool Find(const r_Record& record) { return Run(find_, record) == SQLITE_ROW; }
    bool Remove(const r_Record& record) {
        // DELETE finishes with SQLITE_DONE even when nothing matched, so sqlite3_changes decides:
        // zero or several deleted rows count as failure.
        return Run(remove_, record) == SQLITE_DONE && sqlite3_changes(db_) == 1;
    }

private:
    // Binds both parameters, steps once and resets so the prepared statement can run again.
    // Bindings survive the reset, but every call rebinds both. SQLITE_STATIC makes SQLite read the
    // blob in place, so the bytes must stay unchanged until the reset; the static record vector
    // keeps them alive.
    static int Run(sqlite3_stmt* statement, const r_Record& record) {
        sqlite3_bind_int64(statement, 1, record.key);
        sqlite3_bind_blob(statement, 2, record.bytes.data(), static_cast<int>(record.bytes.size()),
                          SQLITE_STATIC);
        const int result = sqlite3_step(statement);
        sqlite3_reset(statement);
        return result;
    }

    // Declared first, so the folder exists before the constructor opens a file in it and outlives
    // the destructor's sqlite3_close.
    TempFolder folder_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* find_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
};

// Stops at the first failed insert, marks the benchmark as failed and leaves the rest of the
// records out.
template <typename Side> void InsertAll(Side& side, benchmark::State& state) {
    for (const r_Record& record : Records()) {
        if (!side.Insert(record)) {
            state.SkipWithError("insert failed");
            return;
        }
    }
}

// Building and destroying the side happen with timing paused, so only the 100,000 inserts are
// timed. Each iteration starts from an empty side.
template <typename Side> void BM_Insert(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto side = std::make_unique<Side>();
        state.ResumeTiming();
        InsertAll(*side, state);
        state.PauseTiming();
        side.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kRecords);
}

// The side is filled once before the timed loop. Lookups pick random() % 100000 from seed 16, so
// every pick is an inserted record and should be found.
template <typename Side> void BM_Lookup(benchmark::State& state) {
    Side side;
    InsertAll(side, state);
    std::mt19937 random(16);
    for (auto _ : state) {
        for (uint32_t i = 0; i < kLookups; ++i) {
            if (!side.Find(Records()[random() % kRecords])) {
                state.SkipWithError("lookup failed");
                return;
            }
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kLookups);
}

// Removes records 0, 2, 4 … 99,998 of the shuffled order: 50,000 distinct records, with the last
// index 49,999 × 2 still below kRecords.
template <typename Side> void BM_Remove(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto side = std::make_unique<Side>();
        InsertAll(*side, state);
        state.ResumeTiming();
        for (uint32_t i = 0; i < kRemovals; ++i) {
            if (!side->Remove(Records()[i * 2])) {
                state.SkipWithError("removal failed");
                return;
            }
        }
        state.PauseTiming();
        side.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kRemovals);
}

using SqliteNormal = SqliteSide<E_SYNC::Normal>;
using SqliteOff = SqliteSide<E_SYNC::Off>;

// One iteration each, since a single pass is already the whole workload.
BENCHMARK(BM_Insert<StoreSide>)
    ->Name("Insert100k/store")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Insert<SqliteNormal>)
    ->Name("Insert100k/sqlite_normal")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Insert<SqliteOff>)
    ->Name("Insert100k/sqlite_off")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lookup<StoreSide>)
    ->Name("Lookup100k/store")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lookup<SqliteNormal>)
    ->Name("Lookup100k/sqlite_normal")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lookup<SqliteOff>)
    ->Name("Lookup100k/sqlite_off")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Remove<StoreSide>)
    ->Name("Remove50k/store")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Remove<SqliteNormal>)
    ->Name("Remove50k/sqlite_normal")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Remove<SqliteOff>)
    ->Name("Remove50k/sqlite_off")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The file size after rewriting one option 100,000 times: an integer option, and a text option
// whose length changes every time (its freed blocks come in several sizes).
void BM_RewriteOneOption100k(benchmark::State& state) {
    // Taken from Arg(0) and Arg(1) at registration: 0 rewrites the integer option and 1 rewrites
    // the text option.
    const bool text = state.range(0) != 0;
    uint32_t fileSize = 0;
    for (auto _ : state) {
        TempFolder folder;
        const std::string path = folder.WriteFile("options.TrovInfo", std::string(256, '\0'));
        c_BlockFile file;
        file.Open(path, OPEN_EXISTING | OPEN_READ_WRITE);
        c_EmptyBinTree freeSpace(file, 48, 33);
        c_IntOptionsBTree ints(file, &freeSpace, 112, 34);
        c_StrOptionsBTree strings(file, &freeSpace, 128, 35);
        // The same option number, 3, is overwritten every time. Text lengths run from 1 to 50: for
        // i = 27 the value is 28 copies of 'b'.
        for (int32_t i = 0; i < 100000; ++i) {
            const int result = text ? strings.WriteString(3, std::string(1 + i % 50, 'a' + i % 26))
                                    : ints.WriteInt(3, i);
            if (result < 0) {
                state.SkipWithError("rewrite failed");
                return;
            }
        }
        // The size is read while the file is still open, after the last rewrite, and reported as
        // the file_bytes counter.
        fileSize = file.Size();
    }
    state.counters["file_bytes"] = fileSize;
}
BENCHMARK(BM_RewriteOneOption100k)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
