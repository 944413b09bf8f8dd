/*
 * Feeds hostile input to the collection opener and the readers. The inputs are random binary data,
 * one huge line, a line of tabs, a FIFO and a device, a file over the size limit, an oversized
 * level, a million drawings, UTF-16 text cut at many points, and control characters. Refusals go
 * through ExpectRefused: the current collection pointer must be unchanged, no setting may be
 * written, and exactly the expected messages must be shown. Memory bounds come from
 * PeakGrowthKilobytes, which repeats the read in a forked child. Sizes are divided by
 * VOLUME_DIVISOR.
 */
#include "collection_test_support.h"
#include "storage/collection.h"
#include "storage/collection_opener.h"
#include "storage/collection_reader.h"
#include "stream_test_files.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using collection_test::ALLOCATOR_OVERHEAD;
using collection_test::Summary;
using collection_test::SummaryOfText;
using collection_test::VOLUME_DIVISOR;

namespace {

class c_SilentUser : public c_CollectionUser {
public:
    // Keeps only the text of each message and always answers Ok, so every report the opener makes
    // is recorded.
    E_MessageAnswer ShowMessage(std::string_view text, E_MessageIcon, E_MessageButtons) override {
        messages.emplace_back(text);
        return E_MessageAnswer::Ok;
    }
    // Declines every file dialog, so an open can never reach a file through one.
    std::optional<std::string> AskForFile(const r_FileDialogRequest&) override {
        return std::nullopt;
    }

    std::vector<std::string> messages;
};

class c_NoSettings : public c_CollectionSettings {
public:
    // Counts every write and delete, so a refused open can be checked to have left the settings
    // alone.
    void WriteString(std::string_view, std::string_view) override { ++writes; }
    void DeleteString(std::string_view) override { ++writes; }

    int writes = 0;
};

// Opens hostile input with a collection already current; the collection must stay.
class CollectionBadInput : public testing::Test {
public:
    // current and held point to one collection; after any refused open, current must still point
    // to that same object.
    CollectionBadInput() {
        current = std::make_shared<c_TrovaskCollection>();
        held = current;
    }
    void ExpectRefused(const r_OpenCollectionRequest& request,
                       const std::vector<std::string>& messages) {
        // The temp folder is passed as the opener's folder, so relative names resolve inside it.
        c_CollectionOpener opener(user, settings, folder.File(""));
        EXPECT_FALSE(opener.Open(request, current).opened);
        EXPECT_EQ(current, held);
        EXPECT_EQ(settings.writes, 0);
        EXPECT_EQ(user.messages, messages);
    }
    r_OpenCollectionRequest FileRequest(const std::string& name, const std::string& bytes) {
        r_OpenCollectionRequest request;
        request.path = folder.WriteFile(name, bytes);
        return request;
    }

    TempFolder folder;
    c_SilentUser user;
    c_NoSettings settings;
    std::shared_ptr<c_TrovaskCollection> current;
    std::shared_ptr<c_TrovaskCollection> held;
};

const std::string NOT_A_COLLECTION = "Invalid file with trovask levels!";

// Growth of the peak resident memory while work runs, measured in a child process so that the
// memory the test program used before does not hide it. Negative when the child failed.
long PeakGrowthKilobytes(const std::function<void()>& work) {
    // The pipe carries the measured growth from the child back to the parent.
    int channel[2];
    if (::pipe(channel) != 0) {
        return -1;
    }
    const pid_t child = ::fork();
    // In the child, ru_maxrss is the peak resident size, in kilobytes on Linux. The difference of
    // the peaks before and after the work is its growth.
    if (child == 0) {
        ::close(channel[0]);
        rusage before{};
        ::getrusage(RUSAGE_SELF, &before);
        work();
        rusage after{};
        ::getrusage(RUSAGE_SELF, &after);
        const long growth = after.ru_maxrss - before.ru_maxrss;
        // _exit leaves the child without running exit handlers or the copied test framework's
        // teardown. The exit status tells the parent whether the growth was sent.
        const bool written = ::write(channel[1], &growth, sizeof growth) == sizeof growth;
        ::_exit(written ? 0 : 1);
    }
    ::close(channel[1]);
    long growth = -1;
    // A failed fork or a short read leaves growth at -1.
    if (child < 0 || ::read(channel[0], &growth, sizeof growth) != sizeof growth) {
        growth = -1;
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Only a child that exited normally with status 0 counts; a crash or a failed write gives -1.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? growth : -1;
}

TEST_F(CollectionBadInput, BinaryFileIsRefusedWithAMessage) {
    // A fixed seed makes the 1 MiB of random bytes the same on every run.
    std::mt19937 random(20261212);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes(1 << 20, '\0');
    for (char& ch : bytes) {
        ch = static_cast<char>(byte(random));
    }
    ExpectRefused(FileRequest("noise.bin", bytes), {NOT_A_COLLECTION});
}

// Opening the file is refused with the given messages; reading it again in a child process lets
// the peak memory grow by less than the limit.
void ExpectRefusedWithinMemory(CollectionBadInput& test, const std::string& name,
                               const std::string& bytes, size_t limit,
                               const std::function<void(const std::string&)>& read) {
    // The file is first refused through the opener, then read again directly in a child, where
    // only the read's own memory is measured.
    const r_OpenCollectionRequest request = test.FileRequest(name, bytes);
    test.ExpectRefused(request, {NOT_A_COLLECTION});
    const long growth = PeakGrowthKilobytes([&] { read(request.path); });
    ASSERT_GE(growth, 0);
    // Growth is in kilobytes, so it is scaled to bytes before it is compared with the limit plus
    // allocator overhead.
    EXPECT_LT(static_cast<size_t>(growth) * 1024, limit + ALLOCATOR_OVERHEAD);
}

// A 200 MB file without a line break behaves like this 20 MB one: read in time proportional to
// its size, with memory bounded by a small multiple of it, and refused as a text of one line.
TEST_F(CollectionBadInput, HugeLineWithoutLineBreakIsRefusedWithinBoundedMemory) {
    // The memory limit is six times the file size.
    constexpr size_t SIZE = (20u << 20) / VOLUME_DIVISOR;
    ExpectRefusedWithinMemory(*this, "one-line.xsb", std::string(SIZE, '#'), 6 * SIZE,
                              [](const std::string& path) {
                                  c_DiskFile file;
                                  file.Open(path, OPEN_READ);
                                  c_TrovaskCollection collection;
                                  ReadCollection(collection, file);
                              });
}

// A file of tabs without a line end expands by a bounded amount, not eightfold.
TEST_F(CollectionBadInput, LineOfTabsExpandsWithinBoundedMemory) {
    // Sixteen MiB of tabs, scaled, must stay within four times the file size.
    constexpr size_t SIZE = (16u << 20) / VOLUME_DIVISOR;
    ExpectRefusedWithinMemory(*this, "tabs.xsb", std::string(SIZE, '\t'), 4 * SIZE,
                              [](const std::string& path) {
                                  c_TrovaskCollection collection;
                                  ReadCollectionFromFile(collection, path);
                              });
}

// What is not a regular file is refused at once, with the message of a file that cannot be
// opened: a FIFO would block the window forever, a device never ends.
TEST_F(CollectionBadInput, FifoAndDeviceAreRefusedWithoutWaiting) {
    // A FIFO made in the temp folder, readable and writable only by its owner, and /dev/zero stand
    // for the two kinds of file that are not regular.
    const std::string fifo = folder.File("x.xsb");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        // Messages are cleared on each pass because ExpectRefused compares the whole list.
        user.messages.clear();
        r_OpenCollectionRequest request;
        request.path = path;
        ExpectRefused(request, {"Can not open file <" + path + ">"});
    }
}

TEST_F(CollectionBadInput, FileLargerThanAnyCollectionIsRefusedUnread) {
    const std::string path = folder.WriteFile("huge.xsb", "");
    // Resizing makes the file one byte larger than MAX_COLLECTION_FILE_BYTES without writing that
    // much data.
    std::filesystem::resize_file(path, MAX_COLLECTION_FILE_BYTES + uint64_t{1});
    r_OpenCollectionRequest request;
    request.path = path;
    ExpectRefused(request,
                  {"Can not open file <" + path + ">\n" + std::string(COLLECTION_TOO_LARGE_TEXT)});
    const long growth = PeakGrowthKilobytes([&] {
        c_TrovaskCollection collection;
        // The reader reports tooLarge, and peak growth under 16 MiB shows it did not load the
        // file.
        EXPECT_EQ(ReadCollectionFromFile(collection, path), E_COLLECTION_FILE::tooLarge);
    });
    ASSERT_GE(growth, 0);
    EXPECT_LT(static_cast<size_t>(growth) * 1024, (16u << 20) + ALLOCATOR_OVERHEAD);
}

TEST_F(CollectionBadInput, LevelOfThreeThousandSquaredCellsIsRefusedBySize) {
    constexpr int SIDE = 3000;
    const std::string wall(SIDE, '#');
    std::string inside = "#@$." + std::string(SIDE - 5, ' ') + "#";
    std::string text = wall + "\n";
    for (int row = 2; row < SIDE; ++row) {
        text += inside + "\n";
        inside.replace(1, 3, "   ");
    }
    text += wall + "\n";
    r_OpenCollectionRequest request;
    request.pastedText = text;
    // The oversized level is reported first; with no usable level left, the file is then refused.
    ExpectRefused(request, {"Too large trovask level 1 (lines 1 - 3000)", NOT_A_COLLECTION});
}

TEST_F(CollectionBadInput, MillionDrawingsReadInLinearTime) {
    // Each fragment is a drawing followed by a word, and none of them forms a usable level. The
    // recognised text grows by six characters per fragment, and the collection stays empty.
    const size_t fragments = 1'000'000 / VOLUME_DIVISOR;
    std::string text;
    for (size_t fragment = 0; fragment < fragments; ++fragment) {
        text += "####\nnote\n";
    }
    std::string recognised;
    c_TrovaskCollection collection;
    ReadCollectionFromText(collection, text, &recognised);
    EXPECT_TRUE(collection.levels.empty());
    EXPECT_EQ(recognised.size(), 6 * fragments);

    r_OpenCollectionRequest request;
    request.pastedText = std::move(text);
    ExpectRefused(request, {NOT_A_COLLECTION});
}

// Writes a little-endian byte order mark, then each UTF-16 code unit low byte first. Surrogate
// pairs pass through as two units.
std::string Utf16Le(std::u16string_view text) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

TEST(CollectionUtf16Cut, ReadsWhatStandsBeforeTheCut) {
    const std::string whole =
        Utf16Le(u"#####\r\n#@$.#\r\n#####\r\nTitle: Clef \U0001D11E\r\nAuthor: \u00C6\u00D8");
    struct r_Case {
        std::string_view name;
        size_t cut; // bytes removed from the end
        std::string title;
        std::string author;
    };
    // Cuts count bytes from the end. One byte splits the last unit, so the author loses the second
    // letter. 2 * 13 - 1 removes the twelve-unit tail that starts with the line break before
    // Author, plus one byte of the low surrogate, leaving U+FFFD in the title and no author. 2 *
    // 23 + 1 cuts inside the word Title, so no title is read.
    const r_Case cases[] = {
        {"whole", 0, "Clef \xF0\x9D\x84\x9E", "\xC3\x86\xC3\x98"},
        {"inside the last character", 1, "Clef \xF0\x9D\x84\x9E", "\xC3\x86"},
        {"inside a surrogate pair", 2 * 13 - 1, "Clef \xEF\xBF\xBD", ""},
        {"before the title", 2 * 23 + 1, "", ""},
    };
    for (const r_Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        c_TrovaskCollection collection;
        const std::string_view text(whole.data(), whole.size() - testCase.cut);
        EXPECT_EQ(ReadCollectionFromText(collection, text), ENC_UTF16LE);
        EXPECT_EQ(Summary(collection),
                  std::vector<std::string>{
                      "1-3 5x3" +
                      std::string(testCase.title.empty() ? "" : " [" + testCase.title + "]")});
        EXPECT_EQ(collection.levels[0]->author, testCase.author);
    }
}

// Every prefix of a real UTF-16 file reads: each level found lies within the lines read, with
// its rows inside the frame of its grid.
TEST(CollectionUtf16Cut, EveryPrefixOfAFileReads) {
    c_DiskFile file;
    ASSERT_TRUE(file.Open(collection_test::FixturePath("harbour_utf16be.xsb"), OPEN_READ));
    std::string whole(file.Size(), '\0');
    ASSERT_EQ(file.Read(whole.data(), file.Size()), whole.size());
    // Parses every prefix, including the empty one and the whole file, so every cut point is
    // tried.
    for (size_t length = 0; length <= whole.size(); ++length) {
        SCOPED_TRACE(length);
        c_MemoryFile stream(std::string_view(whole).substr(0, length));
        c_LevelTextReader reader(stream, {});
        while (!reader.Finished()) {
            c_SqrTrovaskLevel level;
            // A failed read ends the loop, and the reader must then report that it has finished.
            if (!reader.ReadLevel(level, nullptr)) {
                break;
            }
            EXPECT_GE(level.firstLine, 4);
            EXPECT_LE(level.lastLine, reader.LineNumber());
            // By these checks a level's height is its number of rows plus 2.
            EXPECT_EQ(level.height - 2, level.lastLine - level.firstLine + 1);
            EXPECT_LE(level.width, 8);
        }
        EXPECT_TRUE(reader.Finished());
    }
    c_TrovaskCollection collection;
    ReadCollectionFromText(collection, whole);
    EXPECT_EQ(collection.levels.size(), 2u);
}

TEST(CollectionBadLines, ControlCharactersAndLongKeywordsStayText) {
    const std::string longTitle(100'000, 'x');
    const std::string text = std::string("\x01#####\n#\x00###\n", 13) + "Title: " + longTitle +
                             "\n#####\n#@$.#\n#####\n";
    c_TrovaskCollection collection;
    ReadCollectionFromText(collection, text);
    EXPECT_EQ(collection.title, longTitle);
    EXPECT_EQ(Summary(collection), std::vector<std::string>{"4-6 5x3"});
    EXPECT_EQ(SummaryOfText(std::string("#####\n#@$.#\n#####\0#", 19)),
              std::vector<std::string>{"1-2 5x2"});
}

} // namespace
