#include "btree_test_store.h"

#include <gtest/gtest.h>

namespace {

class RollbackJournalTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = CreateStoreFile(folder);
        StoreHandles store;
        ASSERT_TRUE(store.Open(path));
        for (uint32_t key = 1; key <= 40; ++key) {
            ASSERT_EQ(store.values.AddValue(key, key), 0);
        }
        committed = ReadBytes(path);
    }

    // Leaves an update half done, as a writer killed in the middle of it would: the store holds
    // new bytes, the journal the old ones.
    void LeaveUnfinishedUpdate(StoreHandles& store) {
        ASSERT_TRUE(store.Open(path));
        ASSERT_TRUE(store.values.LockTree());
        for (uint32_t key = 100; key <= 140; ++key) {
            ASSERT_EQ(store.values.AddValue(key, key), 0);
        }
        ASSERT_EQ(store.values.RemoveValue(1, 1), 1);
        ASSERT_FALSE(ReadBytes(path) == committed);
    }

    TempFolder folder;
    std::string path;
    std::string committed;
};

TEST_F(RollbackJournalTest, AnUnfinishedUpdateIsUndoneByTheNextOpen) {
    for (const uint32_t mode : {OPEN_EXISTING | OPEN_READ_WRITE, OPEN_EXISTING | OPEN_READ}) {
        SCOPED_TRACE(mode);
        {
            StoreHandles killed;
            LeaveUnfinishedUpdate(killed);
            killed.file.Close();
        }
        c_BlockFile next;
        ASSERT_TRUE(next.Open(path, mode));
        EXPECT_TRUE(ReadBytes(path) == committed);
    }
}

TEST_F(RollbackJournalTest, TheUpdateOfALivingWriterIsLeftAlone) {
    StoreHandles writer;
    LeaveUnfinishedUpdate(writer);
    StoreHandles other;
    ASSERT_TRUE(other.Open(path));
    EXPECT_EQ(other.values.AddValue(7, 7000), BTREE_BUSY);
    writer.values.UnlockTree();
    EXPECT_EQ(other.values.HasValue(140, 140), 1) << "the writer's update stands";
    EXPECT_EQ(other.values.HasValue(1, 1), 0);
    EXPECT_TRUE(CheckStore(other).problems.empty());
}

TEST_F(RollbackJournalTest, ATornEntryAtTheEndOfTheJournalIsIgnored) {
    {
        StoreHandles killed;
        LeaveUnfinishedUpdate(killed);
        killed.file.Close();
    }
    const std::string journalPath = c_RollbackJournal::PathFor(path);
    const std::string journal = ReadBytes(journalPath);
    // A last entry cut short, and one whose checksum belongs to another update.
    WriteBytes(journalPath, journal + journal.substr(16, 30));
    StoreHandles next;
    ASSERT_TRUE(next.Open(path));
    EXPECT_TRUE(ReadBytes(path) == committed);
    EXPECT_EQ(next.values.AddValue(200, 200), 0);
    EXPECT_EQ(next.values.HasValue(200, 200), 1);
    EXPECT_TRUE(CheckStore(next).problems.empty());
}

} // namespace

namespace {

// A copy that had the file open before another one was killed in the middle of an update finds
// a half-written node; it undoes the unfinished update and reads on.
TEST_F(RollbackJournalTest, AReaderUndoesTheUpdateOfAKilledWriter) {
    StoreHandles reader;
    ASSERT_TRUE(reader.Open(path));
    {
        StoreHandles killed;
        ASSERT_TRUE(killed.Open(path));
        ASSERT_TRUE(killed.values.LockTree());
        const uint32_t root = killed.values.Root();
        ASSERT_TRUE(killed.file.WriteAt(root + 10, std::vector<uint8_t>(30, 0xEE)));
        killed.file.Close();
    }
    EXPECT_EQ(reader.values.HasValue(20, 20), 1);
    EXPECT_TRUE(ReadBytes(path) == committed);
}

} // namespace

namespace {

// A killed update whose only write went past the old end of the file (a new node or record with
// no free block to take) leaves nothing behind either.
TEST_F(RollbackJournalTest, AnUnfinishedAppendIsCutOff) {
    {
        StoreHandles killed;
        ASSERT_TRUE(killed.Open(path));
        ASSERT_TRUE(killed.values.LockTree());
        ASSERT_TRUE(
            killed.file.WriteRecord(killed.file.Size(), BLOCK_NODE, std::vector<uint8_t>(248)));
        killed.file.Close();
    }
    StoreHandles next;
    ASSERT_TRUE(next.Open(path));
    EXPECT_TRUE(ReadBytes(path) == committed);
    EXPECT_TRUE(CheckStore(next).problems.empty());
}

} // namespace
