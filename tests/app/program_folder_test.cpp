/*
 * Checks ProgramFolderOf, which picks the data folder from the executable's folder. When a share
 * folder with the program's name stands as a real folder beside bin's parent, that folder is used;
 * otherwise the executable's own folder is.
 */
#include "app/platform/program_folder.h"
#include "input/settings_test_support.h"

#include <gtest/gtest.h>

namespace {

// The build folder and portable copies carry their data beside the executable; an installation
// carries it in share/drevalon beside its bin folder.
TEST(ProgramFolderOf, InstallationsUseTheirShareFolderAndAllOthersTheExecutablesFolder) {
    const struct {
        const char* what;
        std::vector<std::string> folders; // made below the temporary root
        std::string executableFolder;
        std::string programFolder;
    } CASES[] = {
        {"build folder: data beside the executable", {"build/bin"}, "build/bin", "build/bin"},
        {"installation under a prefix",
         {"usr/bin", "usr/share/drevalon"},
         "usr/bin",
         "usr/share/drevalon"},
        {"another program's share folder does not count",
         {"usr/bin", "usr/share/other"},
         "usr/bin",
         "usr/bin"},
    };
    for (const auto& test : CASES) {
        SCOPED_TRACE(test.what);
        // A fresh root per case, so folders made for one case cannot turn another into an
        // installation.
        TempFolder root;
        for (const std::string& folder : test.folders) {
            std::filesystem::create_directories(root / folder);
        }
        // The expected folder is built under the same root, so the paths compare exactly.
        EXPECT_EQ(ProgramFolderOf(root / test.executableFolder), root / test.programFolder);
    }
}

TEST(ProgramFolderOf, AFileNamedLikeTheDataFolderIsNoInstallation) {
    TempFolder root;
    std::filesystem::create_directories(root / "usr/bin");
    std::filesystem::create_directories(root / "usr/share");
    // A regular file sits at the share path: only a folder there counts as an installation.
    WriteBytes(root / "usr/share/drevalon", "not a folder");
    EXPECT_EQ(ProgramFolderOf(root / "usr/bin"), root / "usr/bin");
}

} // namespace
