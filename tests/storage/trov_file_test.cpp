// The player file: its header, opening and creating it, solution records and solution lists.

#include "storage/little_endian.h"
#include "storage/trov_file.h"
#include "storage/variable_length_int.h"
#include "temp_folder.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Builds a header of length bytes, all zero except the magic in the first four (or fewer) bytes.
// The version and kind are written only when the buffer is longer than 24 bytes. The kind is
// copied without its terminating NUL, and the zero bytes already there end it.
std::string HeaderBytes(uint8_t version, const char* kind,
                        std::array<uint8_t, 4> magic = TROV_MAGIC,
                        size_t length = kStoreHeaderSize) {
    std::string bytes(length, '\0');
    std::memcpy(bytes.data(), magic.data(), std::min<size_t>(4, length));
    if (length > 24) {
        bytes[trov_header::kVersion] = static_cast<char>(version);
        std::memcpy(bytes.data() + trov_header::kKind, kind, std::strlen(kind));
    }
    return bytes;
}

// Reads one byte at an absolute offset. Past the end, get() returns EOF, which becomes 0xFF after
// the cast.
uint8_t FileByte(const std::string& path, size_t offset) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(offset));
    return static_cast<uint8_t>(in.get());
}

struct OpenCase {
    const char* name;
    std::string bytes;
    int mode;
    int expected;
};

TEST(TrovFileOpen, EveryKindOfFileGetsItsReturnCode) {
    // Version 3 with kind "TROVASK" is current. A version-1 file of kind "Trovask" is an old
    // player file. Version 2 opens only in TROV_OPEN_UPGRADING mode and otherwise returns
    // TROV_VERSION_2 whatever the key mode. A correct magic with fewer than kStoreHeaderSize bytes
    // is an unreadable header, while an empty file or a wrong magic, version or kind is not a
    // player file.
    const std::vector<OpenCase> cases = {
        {"current", HeaderBytes(3, "TROVASK"), TROV_OPEN, TROV_OPEN_OK},
        {"without keys", HeaderBytes(3, "TROVASK"), TROV_OPEN_WITHOUT_KEYS, TROV_OPEN_OK},
        {"empty", "", TROV_OPEN, TROV_NOT_A_PLAYER_FILE},
        {"short header", HeaderBytes(3, "TROVASK", TROV_MAGIC, 100), TROV_OPEN,
         TROV_HEADER_UNREADABLE},
        {"bad magic", HeaderBytes(3, "TROVASK", {'Q', 'X', 'Y', 0}), TROV_OPEN,
         TROV_NOT_A_PLAYER_FILE},
        {"unknown version", HeaderBytes(4, "TROVASK"), TROV_OPEN, TROV_NOT_A_PLAYER_FILE},
        {"other kind", HeaderBytes(3, "SENARIA"), TROV_OPEN, TROV_NOT_A_PLAYER_FILE},
        {"old player file", HeaderBytes(1, "Trovask"), TROV_OPEN, TROV_OLD_PLAYER_FILE},
        {"old file of another kind", HeaderBytes(1, "Senaria"), TROV_OPEN, TROV_NOT_A_PLAYER_FILE},
        {"version 2", HeaderBytes(2, "TROVASK"), TROV_OPEN, TROV_VERSION_2},
        {"version 2 without keys", HeaderBytes(2, "TROVASK"), TROV_OPEN_WITHOUT_KEYS,
         TROV_VERSION_2},
        {"version 2 upgraded", HeaderBytes(2, "TROVASK"), TROV_OPEN_UPGRADING, TROV_OPEN_OK},
        {"foreign text", std::string(600, 'x'), TROV_OPEN, TROV_NOT_A_PLAYER_FILE},
    };
    TempFolder folder;
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own file, named after the case, so no case reads bytes left behind by
        // another.
        const std::string path = folder.WriteFile(std::string(c.name) + ".TrovInfo", c.bytes);
        c_TrovFile file;
        EXPECT_EQ(file.Open(path, c.mode), c.expected);
        // A file stays open only when it opens OK, including the version-2 file opened for
        // upgrading.
        EXPECT_EQ(file.IsOpen(), c.expected == TROV_OPEN_OK);
        file.Close();
        EXPECT_EQ(std::filesystem::file_size(path), c.bytes.size()) << "opening never grows a file";
    }
    c_TrovFile file;
    EXPECT_EQ(file.Open(folder.File("missing.TrovInfo"), TROV_OPEN), TROV_CANNOT_OPEN);
}

// The player identifier byte is set to 0x5A beforehand so the test can see that upgrading leaves
// it alone.
TEST(TrovFileOpen, UpgradingRewritesOnlyTheVersionByte) {
    TempFolder folder;
    std::string bytes = HeaderBytes(2, "TROVASK");
    bytes[trov_header::kPlayerId] = 0x5A;
    const std::string path = folder.WriteFile("old.TrovInfo", bytes);
    c_TrovFile file;
    ASSERT_EQ(file.Open(path, TROV_OPEN_UPGRADING), TROV_OPEN_OK);
    file.Close();
    EXPECT_EQ(FileByte(path, trov_header::kVersion), TROV_CURRENT_VERSION);
    EXPECT_EQ(FileByte(path, trov_header::kPlayerId), 0x5A);
    // Opening again in plain TROV_OPEN mode works only because the version byte now holds the
    // current version.
    EXPECT_EQ(file.Open(path, TROV_OPEN), TROV_OPEN_OK);
}

// Create writes exactly one header and nothing else. It fills in the magic, version 3, the kind
// with its NUL (8 bytes compared), a creation time, and a player identifier. From byte 32 to the
// end of the header every byte is zero.
TEST(TrovFileCreate, WritesTheHeaderAndRefusesAnExistingFile) {
    TempFolder folder;
    const std::string path = folder.File("new.TrovInfo");
    c_TrovFile file;
    ASSERT_EQ(file.Create(path), TROV_OPEN_OK);
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(file.playerId, 0u) << "an opened file holds no identifier in memory";
    EXPECT_TRUE(file.Levels().IsEmpty());
    file.Close();
    ASSERT_EQ(std::filesystem::file_size(path), kStoreHeaderSize);
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> header(kStoreHeaderSize);
    in.read(reinterpret_cast<char*>(header.data()), kStoreHeaderSize);
    EXPECT_TRUE(std::equal(TROV_MAGIC.begin(), TROV_MAGIC.end(), header.begin()));
    EXPECT_EQ(header[trov_header::kVersion], 3);
    EXPECT_EQ(std::memcmp(header.data() + trov_header::kKind, "TROVASK", 8), 0);
    const uint32_t created = GetLe32(header.data() + trov_header::kCreated);
    EXPECT_GT(created, 1700000000u);
    const uint32_t id = GetLe32(header.data() + trov_header::kPlayerId);
    // The four bytes of the identifier add up to a multiple of 256. The shifted values are summed
    // without masking, and their low bytes carry the same sum modulo 256.
    EXPECT_EQ((id + (id >> 8) + (id >> 16) + (id >> 24)) & 0xFF, 0u);
    EXPECT_TRUE((((id >> 16) & 0xFF) ^ 'Q') & 0x80) << "bit 7 of the third random byte is set";
    for (size_t i = 32; i < kStoreHeaderSize; ++i) {
        EXPECT_EQ(header[i], 0) << "byte " << i;
    }
    // A second Create on the same path must fail and leave the existing file untouched.
    EXPECT_EQ(file.Create(path), TROV_CANNOT_OPEN);
    EXPECT_EQ(std::filesystem::file_size(path), kStoreHeaderSize);
}

TEST(TrovFileCreate, IdentifierFollowsTheRandomNumberAndTheMagic) {
    const struct {
        uint32_t random;
        uint32_t id;
    } cases[] = {
        // 0x00 ^ 'Z' = 0x5A, 0x00 ^ 'X' = 0x58, (0x00 | 0x80) ^ 'Q' = 0xD1, top 0x100 - 0x183.
        {0x00000000, 0x7DD1585A},
        // 0x34 ^ 0x5A = 0x6E, 0x12 ^ 0x58 = 0x4A, 0xFF ^ 0x51 = 0xAE; the top byte of r is ignored.
        {0xABFF1234, 0x9AAE4A6E},
    };
    // The top byte of the second case works the same way: 0x6E+0x4A+0xAE = 0x166, so it is
    // 0x100-0x66 = 0x9A, and the byte sum becomes 0x200, a multiple of 256. Setting bit 7 changes
    // nothing here, because 0xFF already has it.
    for (const auto& c : cases) {
        EXPECT_EQ(PlayerIdFromRandom(c.random), c.id) << std::hex << c.random;
    }
}

TEST(TrovSolutionRecord, RoundTripsWithAndWithoutTheExtraInteger) {
    r_TrovSolutionRecord record;
    record.levelStamp = 300;
    record.moves = {0x12, 0x34, 0xFF, 0x00, 0x80};
    record.counters = {17, 3, 100, 300, 20, 9, 2};
    const std::vector<uint8_t> bytes = EncodeSolutionRecord(record);
    // flags, kind, stamp 300 in two bytes, length, moves, count, seven counters.
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[1], 14);
    // 300 is written as two 7-bit groups with the high bit on the first marking that more follows:
    // 0x82 carries 2 and 0x2C carries 44, and 2*128+44 = 300. The count of seven sits at byte 10
    // because five move bytes follow the length at byte 4.
    EXPECT_EQ(bytes[2], 0x82);
    EXPECT_EQ(bytes[3], 0x2C);
    EXPECT_EQ(bytes[4], 5);
    EXPECT_EQ(bytes[10], 7);
    std::optional<r_TrovSolutionRecord> back = DecodeSolutionRecord(bytes);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->extra);
    EXPECT_EQ(back->levelStamp, 300u);
    EXPECT_EQ(back->moves, record.moves);
    EXPECT_EQ(back->counters, record.counters);

    // Setting extra must not shift or change the counters that follow it.
    record.extra = 0xFFFFFFFF;
    back = DecodeSolutionRecord(EncodeSolutionRecord(record));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->extra, 0xFFFFFFFFu);
    EXPECT_EQ(back->counters, record.counters);
}

TEST(TrovSolutionRecord, CutOrForeignRecordsAreRefused) {
    r_TrovSolutionRecord record;
    record.moves = {1, 2, 3};
    record.counters = {1, 2, 3, 4, 5, 6, 7};
    const std::vector<uint8_t> bytes = EncodeSolutionRecord(record);
    // Every strict prefix of a valid record, including the empty one, must be refused.
    for (size_t length = 0; length < bytes.size(); ++length) {
        EXPECT_FALSE(DecodeSolutionRecord(std::span(bytes).first(length))) << length;
    }
    std::vector<uint8_t> otherKind = bytes;
    // Byte 1 is the record kind, and only 14 is read as a solution.
    otherKind[1] = 4;
    EXPECT_FALSE(DecodeSolutionRecord(otherKind));
    // The stamp's integer keeps its continuation bit set through five bytes and ends only at the
    // sixth. The decoder refuses an integer that long.
    std::vector<uint8_t> endlessInteger = {0, 14, 0x81, 0x81, 0x81, 0x81, 0x81, 0x01};
    EXPECT_FALSE(DecodeSolutionRecord(endlessInteger));
}

// A negative counter reads back as its low 15 bits, and what is written is what reads back.
TEST(TrovSolutionRecord, CountersWithBit31ReadAsTheirLow15Bits) {
    // A hand-built record: flags 0, kind 14, stamp 0, zero move bytes, and seven counters.
    // Counters 1 and 3 carry bit 31.
    std::vector<uint8_t> stored = {0, 14, 0, 0, 7};
    AppendVarInt(stored, 0xFFFFFFFF);
    for (uint32_t counter = 2; counter <= 7; ++counter) {
        AppendVarInt(stored, counter == 3 ? 0x80012345u : counter);
    }
    const std::optional<r_TrovSolutionRecord> read = DecodeSolutionRecord(stored);
    ASSERT_TRUE(read);
    // 0xFFFFFFFF keeps 0x7FFF, and 0x80012345 keeps 0x12345 & 0x7FFF = 0x2345.
    EXPECT_EQ(read->counters[0], 0x7FFFu);
    EXPECT_EQ(read->counters[2], 0x2345u);

    r_TrovSolutionRecord negative;
    negative.counters = {0xFFFFFFFF, 0x80000000, 3, 4, 5, 6, 7};
    const std::vector<uint8_t> written = EncodeSolutionRecord(negative);
    // The counters start at byte 5, after flags, kind, a one-byte zero stamp, a zero move length
    // and the count.
    size_t pos = 5;
    EXPECT_EQ(ReadVarInt(written, pos), 0x7FFFu) << "no value with bit 31 is written";
    // 0x80000000 has its low 15 bits all zero, so it is written as 0.
    EXPECT_EQ(ReadVarInt(written, pos), 0u);
}

// Each test starts with a new file holding one level, plus the offset of that level's list head.
class TrovFileListTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = folder.File("lists.TrovInfo");
        ASSERT_EQ(file.Create(path), TROV_OPEN_OK);
        const std::vector<uint8_t> board = {3, 1, 0x4E, 0x40};
        levelOffset = file.Levels().AddLevel(c_TrovBTree::BoardChecksum(board, 3, 1), board);
        ASSERT_NE(levelOffset, 0u);
        // The level record must point to a list head block, and 0 would mean it has none.
        head = file.ListHeadOffset(levelOffset);
        ASSERT_NE(head, 0u);
    }

    uint32_t Continuation() {
        const std::optional<r_BlockRecord> record = file.Blocks().ReadRecord(head);
        // Bytes 20 to 23 of the head record hold the continuation offset in little-endian order,
        // with 0 for no continuation. 0xFFFFFFFF stands for an unreadable head, so that case never
        // matches a real offset.
        return record ? GetLe32(record->data.data() + 20) : 0xFFFFFFFF;
    }

    // WriteList runs inside an update, and EndUpdate is called even when the write fails, so no
    // update is left open.
    bool Write(const t_TrovListEntries& entries) {
        if (!file.Blocks().BeginUpdate()) {
            return false;
        }
        const bool written = file.WriteList(head, entries);
        file.Blocks().EndUpdate();
        return written;
    }

    TempFolder folder;
    std::string path;
    c_TrovFile file;
    uint32_t levelOffset = 0;
    uint32_t head = 0;
};

TEST_F(TrovFileListTest, ANewLevelHasAnEmptyListHead) {
    const std::optional<t_TrovListEntries> entries = file.ReadList(head);
    ASSERT_TRUE(entries);
    EXPECT_TRUE(entries->empty());
    EXPECT_EQ(Continuation(), 0u);
}

// Five entries fit in the head block, and a sixth needs a continuation block. Seven still fit in
// that continuation, so it is rewritten in place. Forty need a larger block, and the old one is
// marked free. Going back to five drops the continuation entirely and frees it too.
TEST_F(TrovFileListTest, SixEntriesUseAContinuationBlockAndFiveDropIt) {
    const t_TrovListEntries six = {1024, 7, 2048, 4096, 8192, 9};
    ASSERT_TRUE(Write(six));
    const uint32_t continuation = Continuation();
    ASSERT_NE(continuation, 0u);
    EXPECT_EQ(file.Blocks().ReadRecord(continuation)->type, BLOCK_CONTINUATION);
    EXPECT_EQ(file.ReadList(head), six);

    const t_TrovListEntries seven = {1024, 7, 2048, 4096, 8192, 9, 11};
    ASSERT_TRUE(Write(seven));
    EXPECT_EQ(Continuation(), continuation) << "a continuation with room is rewritten in place";
    EXPECT_EQ(file.ReadList(head), seven);

    t_TrovListEntries many;
    for (uint32_t i = 1; i <= 40; ++i) {
        many.push_back(i * 2 + 1);
    }
    ASSERT_TRUE(Write(many));
    EXPECT_NE(Continuation(), continuation) << "a larger list moves to a new block";
    EXPECT_EQ(file.Blocks().ReadBlockHead(continuation)->type, BLOCK_FREE);
    EXPECT_EQ(file.ReadList(head), many);

    const uint32_t grown = Continuation();
    const t_TrovListEntries five = {1024, 7, 2048, 4096, 8192};
    ASSERT_TRUE(Write(five));
    EXPECT_EQ(Continuation(), 0u);
    EXPECT_EQ(file.Blocks().ReadBlockHead(grown)->type, BLOCK_FREE);
    EXPECT_EQ(file.ReadList(head), five);
}

TEST_F(TrovFileListTest, ADamagedListIsNotRead) {
    ASSERT_TRUE(Write({1024, 7, 2048, 4096, 8192, 9}));
    const uint32_t continuation = Continuation();
    file.Close();
    {
        std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
        // Corrupts one byte inside the continuation block on disk while the file is closed, then
        // reopens it.
        out.seekp(continuation + 3);
        out.put('\x55');
    }
    ASSERT_EQ(file.Open(path, TROV_OPEN), TROV_OPEN_OK);
    EXPECT_FALSE(file.ReadList(head));
    // An offset one past the level record is not the start of any list head, so it cannot be read
    // as one.
    EXPECT_FALSE(file.ReadList(levelOffset + 1));
}

// Both solution records hold two move bytes and the same counters, so they need the same size. The
// block freed after the first write is therefore reused as it stands for the second.
TEST_F(TrovFileListTest, SolutionRecordsReuseAFreeBlockOfTheirSize) {
    r_TrovSolutionRecord record;
    record.moves = {0x12, 0x34};
    record.counters = {1, 0, 2, 3, 1, 1, 1};
    ASSERT_TRUE(file.Blocks().BeginUpdate());
    const uint32_t first = file.WriteSolution(record);
    ASSERT_NE(first, 0u);
    ASSERT_TRUE(file.FreeSpace().FreeBlock(first));
    record.moves = {0x56, 0x78};
    EXPECT_EQ(file.WriteSolution(record), first);
    file.Blocks().EndUpdate();
    const std::optional<r_TrovSolutionRecord> back = file.ReadSolution(first);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->moves, record.moves);
    // ReadSolution checks the record kind, so a level record at a valid offset is refused.
    EXPECT_FALSE(file.ReadSolution(levelOffset)) << "a level record is no solution";
}

} // namespace
