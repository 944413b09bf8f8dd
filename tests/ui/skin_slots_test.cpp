/*
 * Tests c_SkinSlots, which keeps a skin file and a size setting for each numbered slot and loads
 * the slot's skin when Use is called. It writes size changes through c_OptionReader to the
 * player's options, and file names to c_SettingsStore. The fixture fills a temporary program
 * folder with pattern skins, opens the store over an in-memory registry and attaches a player, so
 * zoom, fit and next-skin calls can be checked against what gets stored. Relative slot files
 * resolve against the folder passed to the constructor. When a slot fails to load,
 * BUILTIN_SKIN_SLOT is reported as current, and the skin shown before stays in place.
 */
#include "input/option_reader.h"
#include "ui/skin.h"
#include "ui/skin_slots.h"
#include "ui_test_support.h"

#include <string>

namespace {

using TrovaskOptions::IntOptions;
using TrovaskOptions::StrOptions;
using ui_test::PatternSkin;

std::string Utf8(const std::filesystem::path& path) {
    return path.string();
}

// Inner-corner splits are half a cell. The image is saved as a real PNG so that slots load it from
// disk. The ASSERT only returns from this helper.
void SavePattern(const std::filesystem::path& path, int size, int rows) {
    ASSERT_TRUE(PatternSkin(size, rows, QSize(size / 2, size / 2))
                    .save(QString::fromStdString(path.string()), "PNG"));
}

// A program folder with skins of 48, 32 and 20 (extended) pixels, a broken one and a "skins"
// folder of three, and a player whose options the slots write.
class SkinSlotsTest : public testing::Test {
protected:
    void SetUp() override {
        SavePattern(folder / "big.png", 48, 8);
        SavePattern(folder / "small.png", 32, 8);
        SavePattern(folder / "ext.png", 20, 10);
        // 18 bytes: the eight-byte PNG signature followed by ten bytes of text.
        WriteBytes(folder / "broken.png", std::string("\x89PNG\r\n\x1a\nnot really", 18));
        std::filesystem::create_directory(folder / "skins");
        SavePattern(folder / "skins" / "a.png", 8, 8);
        SavePattern(folder / "skins" / "b.png", 12, 8);
        SavePattern(folder / "skins" / "c.png", 16, 8);
        // The skin files are written before the store opens. The player is attached so that option
        // reads and writes reach player.ints.
        ASSERT_TRUE(store.Open(MakeBackend(registry), folder.path()));
        options.SetPlayer(&player);
    }

    // SizeSettingOption maps slot 1 to ioResizableF3 and slot 7 to ioResizableDRAG, so this reads
    // the player's value for the slot.
    int32_t SizeOption(int32_t slot) {
        return options.readOption(static_cast<IntOptions>(SizeSettingOption(slot)));
    }

    TempFolder folder;
    std::shared_ptr<MemorySettingsBackend::Registry> registry =
        std::make_shared<MemorySettingsBackend::Registry>();
    c_SettingsStore store;
    c_MemoryPlayerOptions player;
    // options is built from store, so store must be declared above it. Members are constructed in
    // declaration order.
    c_OptionReader options{store};
    c_SkinSlots skins{folder.path()};
};

TEST_F(SkinSlotsTest, SizeSettingOfTheSlot) {
    struct Case {
        const char* file;
        int32_t setting;
        int32_t cellSize;
        bool fit;
        bool sharp;
        bool resizable;
    };
    // Read from the expectations: -12 on the 32-pixel skin gives sharp 12-pixel cells, 30 gives
    // 30, and 0 and -2 keep the own 32. ext.png has 10 rows, so it is extended and reports its own
    // 20 whatever the setting, and is never resizable.
    const Case cases[] = {
        {"big.png", 3, 48, true, false, true},     {"small.png", 3, 32, false, false, true},
        {"small.png", -12, 12, false, true, true}, {"small.png", 0, 32, false, false, true},
        {"small.png", -2, 32, false, true, true},  {"small.png", 1, 32, true, false, true},
        {"big.png", 30, 30, false, false, true},   {"ext.png", 3, 20, false, false, false},
        {"ext.png", -12, 20, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " " << c.setting);
        skins.SetSlotFile(2, c.file);
        skins.SetSizeSetting(2, c.setting);
        skins.Use(2);
        EXPECT_EQ(skins.CurrentSlot(), 2);
        EXPECT_EQ(skins.Size().cellSize, c.cellSize);
        EXPECT_EQ(skins.Size().fit, c.fit);
        EXPECT_EQ(skins.Size().sharp, c.sharp);
        EXPECT_EQ(skins.Size().resizable, c.resizable);
        // A skin that is not resizable keeps a sheet of its own 20-pixel cells.
        EXPECT_EQ(skins.CurrentSheet().CellSize(), c.resizable ? c.cellSize : 20);
    }
}

TEST_F(SkinSlotsTest, BuiltInSkinWhenNothingLoads) {
    // An empty name, a missing file and a file with only a signature all fall back to the built-in
    // skin: 20-pixel cells, an 80 x 160 image, fit and sharp.
    for (const char* file : {"", "missing.png", "broken.png"}) {
        SCOPED_TRACE(file);
        c_SkinSlots fresh(folder.path());
        fresh.SetSlotFile(1, file);
        fresh.Use(1);
        EXPECT_EQ(fresh.CurrentSlot(), BUILTIN_SKIN_SLOT);
        EXPECT_EQ(fresh.CurrentSkin().OwnSize(), 20);
        EXPECT_EQ(fresh.CurrentSkin().Image().size(), QSize(80, 160));
        EXPECT_TRUE(fresh.Size().fit);
        EXPECT_TRUE(fresh.Size().sharp);
    }
}

TEST_F(SkinSlotsTest, BrokenSlotKeepsTheCurrentSkin) {
    skins.SetSlotFile(1, "small.png");
    skins.SetSizeSetting(1, -12);
    skins.SetSlotFile(2, "broken.png");
    skins.Use(1);
    // The address is kept to prove that the same skin object stays current after the failing slot,
    // not a reloaded copy.
    const c_Skin* small = &skins.CurrentSkin();
    skins.Use(2);
    EXPECT_EQ(skins.CurrentSlot(), BUILTIN_SKIN_SLOT);
    EXPECT_EQ(&skins.CurrentSkin(), small);
    EXPECT_EQ(skins.Size().cellSize, 32);
    EXPECT_FALSE(skins.Size().sharp);
    EXPECT_FALSE(skins.Size().fit);

    // The slot's own image may be released while it is current.
    skins.Use(1);
    // The current slot is pointed at a missing file and used again. Its image is dropped while
    // shown, yet a 32-pixel skin and sheet stay current.
    skins.SetSlotFile(1, "missing.png");
    skins.Use(1);
    EXPECT_EQ(skins.CurrentSlot(), BUILTIN_SKIN_SLOT);
    EXPECT_EQ(skins.CurrentSkin().OwnSize(), 32);
    EXPECT_EQ(skins.CurrentSheet().CellSize(), 32);

    // Using the built-in slot directly brings back the 20-pixel skin with fit.
    skins.Use(BUILTIN_SKIN_SLOT);
    EXPECT_EQ(skins.CurrentSkin().OwnSize(), 20);
    EXPECT_TRUE(skins.Size().fit);
}

TEST_F(SkinSlotsTest, RelativeAndAbsolutePaths) {
    // An absolute path and a path relative to the program folder must both load.
    skins.SetSlotFile(3, Utf8(folder / "big.png"));
    skins.SetSlotFile(4, "skins/c.png");
    skins.Use(3);
    EXPECT_EQ(skins.CurrentSlot(), 3);
    EXPECT_EQ(skins.CurrentSkin().OwnSize(), 48);
    skins.Use(4);
    EXPECT_EQ(skins.CurrentSlot(), 4);
    EXPECT_EQ(skins.CurrentSkin().OwnSize(), 16);
}

TEST_F(SkinSlotsTest, ZoomAndFitStoreTheSlotsSetting) {
    skins.SetSlotFile(2, "small.png");
    skins.SetSizeSetting(2, 0);
    skins.Use(2);
    // Zoom(4) from the own 32 gives 36. That is stored as slot 2's setting in both the slot and
    // the player option, and slot 1 keeps its default.
    ASSERT_TRUE(skins.Zoom(4, options, false));
    EXPECT_EQ(skins.Size().cellSize, 36);
    EXPECT_EQ(SizeOption(2), 36);
    EXPECT_EQ(skins.SizeSetting(2), 36);
    EXPECT_EQ(SizeOption(1), DEFAULT_SIZE_SETTING);
    EXPECT_EQ(skins.CurrentSheet().CellSize(), 36);

    // Sharp is stored as the negated size, -36. A global ToggleFit then writes -1 to every slot,
    // checked below.
    ASSERT_TRUE(skins.ToggleSharp(options, false));
    EXPECT_EQ(SizeOption(2), -36);
    ASSERT_TRUE(skins.ToggleFit(options, true));
    for (int32_t slot = 1; slot <= SKIN_SLOTS; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(SizeOption(slot), -1);
        EXPECT_EQ(skins.SizeSetting(slot), -1);
    }
    // A zoom of -40 is refused. Zoom(0) returns to the own 32 and stores SIZE_SETTING_OWN_SHARP.
    EXPECT_FALSE(skins.Zoom(-40, options, false));
    ASSERT_TRUE(skins.Zoom(0, options, false));
    EXPECT_EQ(skins.Size().cellSize, 32);
    EXPECT_EQ(SizeOption(2), SIZE_SETTING_OWN_SHARP);

    skins.SetSlotFile(3, "ext.png");
    skins.Use(3);
    // The extended skin refuses both zoom and fit, so its option keeps the -1 left by the global
    // fit.
    EXPECT_FALSE(skins.Zoom(4, options, false));
    EXPECT_FALSE(skins.ToggleFit(options, false));
    EXPECT_EQ(SizeOption(3), -1); // as the global fit left it
}

TEST_F(SkinSlotsTest, FitFollowsTheWindow) {
    skins.SetSlotFile(1, "big.png");
    skins.Use(1);
    ASSERT_TRUE(skins.Size().fit);
    // Fit returns true only when the size changes: 28 the first time, and false for the same
    // request again.
    const r_FitRequest small{12, 7, 300, 300, 20, 20, 8};
    EXPECT_TRUE(skins.Fit(small));
    EXPECT_EQ(skins.Size().cellSize, 28);
    EXPECT_FALSE(skins.Fit(small));
    ASSERT_TRUE(skins.ToggleFit(options, false));
    // With fit off, Fit leaves the size alone, and the fitted 28 has become slot 1's stored
    // setting.
    EXPECT_FALSE(skins.Fit({12, 7, 1000, 1000, 0, 0, 8}));
    EXPECT_EQ(skins.Size().cellSize, 28);
    EXPECT_EQ(SizeOption(1), 28);
}

TEST_F(SkinSlotsTest, SizeSettingsComeFromThePlayer) {
    // ioResizableF5 belongs to slot 3 and ioResizableDRAG to slot 7. Slots without a player value
    // keep the default.
    player.ints[TrovaskOptions::ioResizableF5] = -12;
    player.ints[TrovaskOptions::ioResizableDRAG] = 1;
    skins.ReadSizeSettings(options);
    EXPECT_EQ(skins.SizeSetting(3), -12);
    EXPECT_EQ(skins.SizeSetting(7), 1);
    EXPECT_EQ(skins.SizeSetting(1), DEFAULT_SIZE_SETTING);
    skins.SetSlotFile(3, "small.png");
    skins.Use(3);
    EXPECT_EQ(skins.Size().cellSize, 12);
    EXPECT_TRUE(skins.Size().sharp);
}

TEST_F(SkinSlotsTest, NextSkinStepsThroughTheSkinsFolder) {
    struct Step {
        int32_t step;
        const char* file;
        int32_t ownSize;
    };
    // The folder's files come as a, b, c and wrap both ways. A step of 5 from b lands on a, since
    // 1 + 5 = 6 and 6 mod 3 = 0. The last step ends on a, so NextSkinIndex is 0.
    const Step steps[] = {{1, "a.png", 8},   {0, "b.png", 12},  {1, "c.png", 16}, {1, "a.png", 8},
                          {-1, "c.png", 16}, {-1, "b.png", 12}, {5, "a.png", 8}};
    // Without the global flag, every step resets this -12 to DEFAULT_SIZE_SETTING in both the slot
    // and the player option.
    skins.SetSizeSetting(DROPPED_SKIN_SLOT, -12);
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.step << " to " << s.file);
        ASSERT_TRUE(skins.NextSkin(s.step, false, store, options));
        const std::string file = Utf8(folder / "skins" / s.file);
        EXPECT_EQ(skins.CurrentSlot(), DROPPED_SKIN_SLOT);
        EXPECT_EQ(skins.SlotFile(DROPPED_SKIN_SLOT), file);
        EXPECT_EQ(skins.CurrentSkin().OwnSize(), s.ownSize);
        // The chosen file is stored as an absolute path under the dropped slot's key.
        EXPECT_EQ(store.readString("skinFname7"), file);
        EXPECT_EQ(skins.SizeSetting(DROPPED_SKIN_SLOT), DEFAULT_SIZE_SETTING);
        EXPECT_EQ(SizeOption(DROPPED_SKIN_SLOT), DEFAULT_SIZE_SETTING);
        EXPECT_EQ(skins.Size().cellSize, s.ownSize);
    }
    EXPECT_EQ(skins.NextSkinIndex(), 0);

    // With the global size key the slot keeps its size setting.
    skins.SetSizeSetting(DROPPED_SKIN_SLOT, 24);
    // With the global flag the slot keeps 24, and the cell size follows it.
    ASSERT_TRUE(skins.NextSkin(1, true, store, options));
    EXPECT_EQ(skins.SizeSetting(DROPPED_SKIN_SLOT), 24);
    EXPECT_EQ(skins.Size().cellSize, 24);
}

TEST_F(SkinSlotsTest, NextSkinWithoutTheFolderDoesNothing) {
    // Without the skins folder, NextSkin returns false, keeps slot 1 current and stores no file.
    std::filesystem::remove_all(folder / "skins");
    skins.SetSlotFile(1, "small.png");
    skins.Use(1);
    EXPECT_FALSE(skins.NextSkin(1, false, store, options));
    EXPECT_EQ(skins.CurrentSlot(), 1);
    EXPECT_EQ(skins.SlotFile(DROPPED_SKIN_SLOT), "");
    EXPECT_FALSE(store.readString("skinFname7").has_value());
}

TEST_F(SkinSlotsTest, DroppedFileThatFailsIsNotStored) {
    skins.SetSlotFile(1, "small.png");
    skins.Use(1);
    // A dropped file that fails is neither stored nor put in the slot. The 32-pixel skin stays
    // shown under BUILTIN_SKIN_SLOT.
    EXPECT_FALSE(skins.UseDroppedFile(Utf8(folder / "broken.png"), false, store, options));
    EXPECT_EQ(skins.CurrentSlot(), BUILTIN_SKIN_SLOT);
    EXPECT_EQ(skins.CurrentSkin().OwnSize(), 32);
    EXPECT_FALSE(store.readString("skinFname7").has_value());
}

TEST_F(SkinSlotsTest, SaveSkinCopiesTheDroppedSlot) {
    skins.SetSlotFile(2, "small.png");
    skins.Use(2);
    // SaveSkin only copies when the dropped slot is current.
    EXPECT_FALSE(skins.SaveSkin(3, store, options)); // slot 7 is not current
    ASSERT_TRUE(skins.UseDroppedFile("big.png", false, store, options));
    const std::string big = Utf8(folder / "big.png");
    // Slot 0, the dropped slot 7 itself, 8 and -1 are all refused as targets.
    for (const int32_t slot : {0, 7, 8, -1}) {
        SCOPED_TRACE(slot);
        EXPECT_FALSE(skins.SaveSkin(slot, store, options));
    }
    // The absolute path goes to the slot, the store key and the player string option, and the
    // dropped slot stays current.
    ASSERT_TRUE(skins.SaveSkin(2, store, options));
    EXPECT_EQ(skins.SlotFile(2), big);
    EXPECT_EQ(store.readString("skinFname2"), big);
    EXPECT_EQ(options.readOption(TrovaskOptions::soSkinFname2), big);
    EXPECT_EQ(skins.CurrentSlot(), DROPPED_SKIN_SLOT);
    // The slot's old image is gone: using it loads the new file.
    skins.Use(2);
    EXPECT_EQ(skins.CurrentSlot(), 2);
    EXPECT_EQ(skins.CurrentSkin().OwnSize(), 48);
}

TEST(SkinSlots, NextPosition) {
    struct Case {
        int32_t position;
        int32_t step;
        int32_t count;
        int32_t next;
    };
    // Position -1 means no file yet: steps 1 and 0 give the first file and -1 gives the last.
    // Other steps wrap, e.g. 1 - 5 = -4 gives 2. An out-of-range position 7 with -1 gives 0, a
    // count of 0 gives -1, and a step of INT32_MAX must still land in range, at 0.
    const Case cases[] = {{-1, 1, 3, 0}, {-1, 0, 3, 0}, {-1, -1, 3, 2},      {2, 1, 3, 0},
                          {0, -1, 3, 2}, {0, 2, 3, 2},  {1, 5, 3, 0},        {1, -5, 3, 2},
                          {7, -1, 3, 0}, {0, 1, 0, -1}, {0, INT32_MAX, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position << " + " << c.step << " of " << c.count);
        EXPECT_EQ(NextSkinPosition(c.position, c.step, c.count), c.next);
    }
}

TEST(SkinSlots, SettingNamesOfTheSlots) {
    EXPECT_EQ(SkinFileSettingName(1), "skinFname1");
    EXPECT_EQ(SkinFileSettingName(7), "skinFname7");
    // Slot 8 has no file key, and slot 0 has no size option.
    EXPECT_EQ(SkinFileSettingName(8), "");
    EXPECT_EQ(SizeSettingOption(1), TrovaskOptions::ioResizableF3);
    EXPECT_EQ(SizeSettingOption(6), TrovaskOptions::ioResizableF8);
    EXPECT_EQ(SizeSettingOption(7), TrovaskOptions::ioResizableDRAG);
    EXPECT_EQ(SizeSettingOption(0), TrovaskOptions::ioNone);
}

} // namespace
