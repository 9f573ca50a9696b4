/*
 * Checks which paths InsideAssetFolder accepts, judged against the folder list that AssetFolders()
 * gives access to. That list outlives a single test, so each test resets the process state,
 * assigns its own folders and only then asks about paths.
 */
#include <string>

#include <gtest/gtest.h>

#include "core/AssetPaths.hpp"
#include "support/ProcessState.hpp"

namespace Vesk
{
namespace
{

struct PathCase
{
    const char* path;
    bool inside;
};

class AssetPathsTest : public ::testing::TestWithParam<PathCase>
{
protected:
    void SetUp() override
    {
        // The reset has to come before the assignment, or it could undo the folders set here.
        Vesk::Test::ResetProcessState();
        AssetFolders() = {"Kolt_Assets"}; // as the game has it
    }
};

TEST_P(AssetPathsTest, OnlyPathsInsideTheAssetFolderAreRead)
{
    EXPECT_EQ(InsideAssetFolder(GetParam().path), GetParam().inside) << GetParam().path;
}

// Folder names match by whole part and exact case, so Kolt_AssetsX and kolt_assets fail, and the
// folder alone names nothing inside it. A backslash separates parts like a slash, which makes
// "..\\..\\x.png" a climb. Tests are named by position, so inserting a case renumbers those after
// it.
INSTANTIATE_TEST_SUITE_P(
    Paths, AssetPathsTest,
    ::testing::Values(PathCase{"./Kolt_Assets/Art_Assets/Olvi.png", true}, PathCase{"Kolt_Assets/Debug/a.png", true},
                      PathCase{"Kolt_Assets//Art_Assets/./b.png", true}, PathCase{"Kolt_Assets\\Art_Assets\\c.png", true},
                      PathCase{"", false}, PathCase{"/etc/passwd", false}, PathCase{"\\Kolt_Assets\\x.png", false},
                      PathCase{"C:/Kolt_Assets/x.png", false}, PathCase{"../Kolt_Assets/x.png", false},
                      PathCase{"./Kolt_Assets/../src/main.cpp", false},
                      PathCase{"Kolt_Assets/Art_Assets/../Debug/x.png", false}, // no ".." at all, even inside
                      PathCase{"Kolt_Assets/..\\..\\x.png", false}, PathCase{"Kolt_Assets", false},
                      PathCase{"./Kolt_Assets/", false}, PathCase{"shaders/texture.frag", false},
                      PathCase{"kolt_assets/x.png", false}, PathCase{"Kolt_AssetsX/x.png", false}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return "Case" + std::to_string(info.index); });

TEST(AssetFoldersTest, AFolderOfSeveralPartsAndMoreThanOneFolder)
{
    Vesk::Test::ResetProcessState();
    AssetFolders() = {"Kolt_Assets", "build/test-fixtures"};
    // Both parts must match: "build/a.png" shares only the first.
    EXPECT_TRUE(InsideAssetFolder("./build/test-fixtures/render/a.png"));
    EXPECT_FALSE(InsideAssetFolder("build/a.png"));
    EXPECT_TRUE(InsideAssetFolder("Kolt_Assets/a.png"));
    EXPECT_EQ(AssetFoldersText(), "Kolt_Assets/ or build/test-fixtures/");
}

} // namespace
} // namespace Vesk
