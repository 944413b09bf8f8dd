/*
 * Crash tests for the store: child processes run a numbered workload on one file while the parent
 * kills them or waits for them. The parent then reopens the file and compares it with a Model
 * replayed from the same step numbers. StepAt derives each step only from its number and process,
 * which lets the parent rebuild what a child did. RunAndKill and ReportStep pass each finished
 * step number from the child over a pipe. CheckStore checks the structure before the contents are
 * compared.
 */
#include "btree_test_store.h"
#include "killed_child.h"

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <sched.h>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// The workload: step i inserts the record (key, i), removes the record of an earlier step, or
// rewrites an integer or a text option. Every step is a function of its number, so the parent
// knows what a child did from the number of steps it reported.
struct Step {
    enum Kind { Insert, Remove, Option, Text } kind;
    // key is the record key or the option number. value is the record value, the integer written,
    // or the seed of the text.
    uint32_t key;
    uint32_t value;
};

constexpr uint32_t kKeys = 400;

uint32_t RecordKeyOf(uint32_t step) {
    // The product wraps modulo 2^32 before the remainder and spreads consecutive steps over the
    // 400 keys; step 1, for example, gives 2654435761 % 400 = 161.
    return (step * 2654435761u) % kKeys;
}

Step StepAt(uint32_t i, uint32_t process = 0) {
    // The seed depends only on the step and the process, so the parent rebuilds the exact step the
    // child ran.
    std::mt19937 random(i * 7919 + process);
    // The process goes in the top 8 bits and the step in the low 24, so each value stays distinct
    // while steps stay below 2^24.
    const uint32_t value = process << 24 | i;
    const uint32_t kind = random() % 10;
    // Kinds 0 to 4 insert, 5 and 6 remove, 7 and 8 write an integer, and 9 writes a text. Step 0
    // always inserts, since the remove branch takes random() % i.
    if (kind < 5 || i == 0) {
        return {Step::Insert, RecordKeyOf(value), value};
    }
    if (kind < 7) {
        // The removed record may already be gone or may never have been inserted. Both the store
        // and the Model then leave it absent.
        const uint32_t earlier = process << 24 | (random() % i);
        return {Step::Remove, RecordKeyOf(earlier), earlier};
    }
    // Process 1 writes options 101 to 140 and process 2 writes 201 to 240, so the two writers
    // never touch the same option.
    const uint32_t option = process * 100 + random() % 40 + 1;
    return {kind < 9 ? Step::Option : Step::Text, option, value};
}

// Texts of many lengths, so that freed text blocks are of several sizes.
std::string TextOf(uint32_t value) {
    std::string text;
    // The text repeats value % 6 + 1 times, so a text takes one to six copies.
    for (uint32_t i = 0; i <= value % 6; ++i) {
        text += "text " + std::to_string(value) + ";";
    }
    return text;
}

int Apply(StoreHandles& store, const Step& step) {
    switch (step.kind) {
    case Step::Insert:
        return store.values.AddValue(step.key, step.value);
    case Step::Remove:
        return store.values.RemoveValue(step.key, step.value);
    case Step::Option:
        return store.ints.WriteInt(step.key, static_cast<int32_t>(step.value));
    case Step::Text:
        return store.strings.WriteString(step.key, TextOf(step.value));
    }
    // Reached only for a kind outside the switch. The write-error code makes callers treat it as a
    // failure.
    return BTREE_WRITE_ERROR;
}

struct Model {
    std::set<std::pair<uint32_t, uint32_t>> records;
    std::map<uint32_t, int32_t> ints;
    std::map<uint32_t, std::string> texts;

    void Apply(const Step& step) {
        switch (step.kind) {
        case Step::Insert:
            records.emplace(step.key, step.value);
            break;
        case Step::Remove:
            records.erase({step.key, step.value});
            break;
        case Step::Option:
            ints[step.key] = static_cast<int32_t>(step.value);
            break;
        case Step::Text:
            texts[step.key] = TextOf(step.value);
            break;
        }
    }

    // A step cut short by a kill is either wholly in the file or not at all.
    bool FoundDone(StoreHandles& store, const Step& step) {
        // Each step writes a value no earlier step wrote, so a match means this step landed. For a
        // remove, an absent record counts as done whether or not the step ran.
        switch (step.kind) {
        case Step::Insert:
            return store.values.HasValue(step.key, step.value) == 1;
        case Step::Remove:
            return store.values.HasValue(step.key, step.value) == 0;
        case Step::Option:
            return store.ints.ReadInt(step.key, -1) == static_cast<int32_t>(step.value);
        case Step::Text:
            return store.strings.ReadString(step.key, "") == TextOf(step.value);
        }
        return false;
    }

    void ExpectIn(StoreHandles& store) {
        const StoreCheck check = CheckStore(store);
        // A failed ASSERT here returns only from ExpectIn, which is why the test checks HasFailure
        // afterwards.
        ASSERT_TRUE(check.problems.empty()) << check.problems.front();
        std::set<std::pair<uint32_t, uint32_t>> stored;
        ASSERT_TRUE(store.values.ForEach(
            [&](uint32_t key, uint32_t value) { stored.emplace(key, value); }));
        EXPECT_EQ(stored, records);
        for (const auto& [number, value] : ints) {
            // Only options the Model wrote are compared, and the default -1 shows an option that
            // is missing.
            EXPECT_EQ(store.ints.ReadInt(number, -1), value) << "option " << number;
        }
        for (const auto& [number, text] : texts) {
            EXPECT_EQ(store.strings.ReadString(number, ""), text) << "text " << number;
        }
    }
};

// Runs steps from `first` on, reporting the number of each finished step through the pipe.
[[noreturn]] void RunSteps(const std::string& path, uint32_t first, int reportTo) {
    StoreHandles store;
    if (!store.Open(path)) {
        // _exit skips the test framework's teardown in the child. Exit codes 2, 3 and 4 tell apart
        // a failed open, a failed step and a failed report.
        _exit(2);
    }
    // The loop has no end; the child runs until the parent kills it.
    for (uint32_t i = first;; ++i) {
        if (Apply(store, StepAt(i)) < 0) {
            _exit(3);
        }
        if (!ReportStep(reportTo, i)) {
            _exit(4);
        }
    }
}

TEST(BTreeStoreCrashTest, EveryFinishedStepSurvivesAKillAtAnyMoment) {
    TempFolder folder;
    const std::string path = CreateStoreFile(folder);
    Model model;
    std::mt19937 random(1616);
    uint32_t next = 0;
    int killedInAStep = 0;
    for (int round = 0; round < 40; ++round) {
        const r_KilledChild child =
            RunAndKill([&](int reportTo) { RunSteps(path, next, reportTo); },
                       std::chrono::microseconds(2000 + random() % 25000));
        ASSERT_TRUE(child.started);
        ASSERT_TRUE(child.killed) << "the child stopped by itself";
        // With no report the child finished nothing and next stays. Otherwise every step up to the
        // last one reported is known to be complete.
        const uint32_t reported = child.lastReported ? *child.lastReported + 1 : next;
        for (; next < reported; ++next) {
            model.Apply(StepAt(next));
        }

        StoreHandles store;
        ASSERT_TRUE(store.Open(path));
        // The step after the last report may have finished unreported or been cut short; FoundDone
        // reads the file to decide.
        const Step cut = StepAt(next);
        if (model.FoundDone(store, cut)) {
            model.Apply(cut);
            ++killedInAStep;
        }
        // next moves past the cut step either way, so the next child never reruns it and the Model
        // stays exact.
        ++next;
        model.ExpectIn(store);
        if (HasFatalFailure() || HasFailure()) {
            FAIL() << "after round " << round << ", step " << next - 1;
        }
    }
    EXPECT_GT(next, 1000u) << "the children did some work";
    RecordProperty("steps", static_cast<int>(next));
    RecordProperty("killedInAStep", killedInAStep);
}

// Two copies insert, remove and rewrite options in one file at the same time, retrying while
// the other holds the lock.
TEST(BTreeStoreCrashTest, TwoProcessesShareOneFile) {
    TempFolder folder;
    const std::string path = CreateStoreFile(folder);
    constexpr uint32_t kSteps = 3000;
    std::vector<pid_t> children;
    for (uint32_t process = 1; process <= 2; ++process) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            StoreHandles store;
            if (!store.Open(path)) {
                _exit(2);
            }
            for (uint32_t i = 0; i < kSteps; ++i) {
                int result = BTREE_BUSY;
                // BTREE_BUSY means the other process holds the lock. The step is retried, yielding
                // the CPU between attempts, up to 100000 times.
                for (int attempt = 0; result == BTREE_BUSY && attempt < 100000; ++attempt) {
                    if (attempt > 0) {
                        sched_yield();
                    }
                    result = Apply(store, StepAt(i, process));
                }
                if (result < 0) {
                    _exit(3);
                }
            }
            _exit(0);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    Model model;
    // Records carry their process in the value, removes only target the process's own values, and
    // option numbers are disjoint. So replaying process 1 before process 2 gives the same state as
    // any interleaving.
    for (uint32_t process = 1; process <= 2; ++process) {
        for (uint32_t i = 0; i < kSteps; ++i) {
            model.Apply(StepAt(i, process));
        }
    }
    StoreHandles store;
    ASSERT_TRUE(store.Open(path));
    model.ExpectIn(store);
}

} // namespace
