/*
 * Runs the file helpers against real files in a scratch folder: listing by ending, opening streams
 * and reading a whole file into memory. Each test starts from an empty folder made in SetUp, fills
 * it with Touch or its own streams, and compares names, bytes or null results. A missing folder or
 * file shows up as an empty list, a null stream or a false return, not as an exception.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "core/FileUtilities.hpp"

namespace Vesk
{
namespace
{

namespace fs = std::filesystem;

// A scratch folder, removed afterwards.
class FileUtilitiesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test's name is part of the path, so cases running side by side do not share a
        // folder.
        root = fs::temp_directory_path() /
               ("emberlow_files_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left, since stray files would show up in the
        // listings.
        fs::remove_all(root);
        fs::create_directories(root);
        // The closing slash matters: names are appended to this text directly, both here and in
        // the paths the listings return.
        folder = root.string() + "/";
    }
    void TearDown() override { fs::remove_all(root); }
    void Touch(const std::string& relative)
    {
        // An output stream does not create missing folders, so "sub/deeper/d.png" needs its
        // parents made first.
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative) << "x";
    }

    fs::path root;
    std::string folder;
};

TEST_F(FileUtilitiesTest, ListsMatchingNamesInNameOrder)
{
    for (const char* name : {"c.png", "a.png", "b.json", "B.png", "notpng"})
        Touch(name);
    // Order is by character code, which puts the capital B before a. "notpng" is left out because
    // the ending includes the dot.
    EXPECT_EQ(ListFiles(folder, ".png"), (std::vector<std::string>{"B.png", "a.png", "c.png"}));
    EXPECT_EQ(ListFiles(folder, ".json"), (std::vector<std::string>{"b.json"}));
    EXPECT_TRUE(ListFiles(folder + "missing/", ".png").empty());

    // The hashed listing appends, so the entry already there survives, and it gives full paths
    // where ListFiles gives bare names.
    std::vector<Hash_String> hashed{Hash_String("kept")};
    ListFilesHashed(folder, ".json", hashed);
    ASSERT_EQ(hashed.size(), 2u);
    EXPECT_EQ(hashed[1].str(), folder + "b.json");
}

TEST_F(FileUtilitiesTest, RecursiveListingPutsAFoldersOwnFilesFirst)
{
    Touch("sub/b.png");
    Touch("a.png");
    Touch("sub/deeper/d.png");
    Touch("other/c.png");
    Touch("z.png");
    std::vector<Hash_String> found;
    ListFilesRecursive(folder, ".png", found);
    std::vector<std::string> texts;
    for (const auto& name : found)
        texts.push_back(name.str());
    // The top folder's a and z come first, then the subfolders by name. A plain sort of the paths
    // would put other/c.png before z.png.
    EXPECT_EQ(texts, (std::vector<std::string>{folder + "a.png", folder + "z.png", folder + "other/c.png",
                                               folder + "sub/b.png", folder + "sub/deeper/d.png"}));
}

TEST_F(FileUtilitiesTest, ReadOpensRegularFilesOnly)
{
    Touch("file.txt");
    fs::create_directories(root / "folder");
    EXPECT_NE(OpenReadFile(folder + "file.txt"), nullptr);
    // On Linux a stream can open a folder and fail only when read, so a null result here needs a
    // check of the file's type.
    EXPECT_EQ(OpenReadFile(folder + "folder"), nullptr);
    EXPECT_EQ(OpenReadFile(folder + "missing.txt"), nullptr);
    EXPECT_EQ(OpenWriteFile(folder + "no/such/dir/file.bin"), nullptr);
}

TEST_F(FileUtilitiesTest, BinaryRoundTripAndTheStreamClosesWithItsOwner)
{
    const std::string path = folder + "Heat_0.HeatMap";
    const float samples[] = {1.5f, -2.25f, 0.0f, 1e30f};
    {
        auto out = OpenWriteFile(path);
        ASSERT_NE(out, nullptr);
        out->write(reinterpret_cast<const char*>(samples), sizeof samples);
    } // released: flushed and closed
    auto in = OpenReadFile(path);
    ASSERT_NE(in, nullptr);
    float back[4] = {};
    in->read(reinterpret_cast<char*>(back), sizeof back);
    EXPECT_EQ(in->gcount(), static_cast<std::streamsize>(sizeof back));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(back[i], samples[i]);
    // Observes the stream without keeping it alive, so expiry after the reset shows that the
    // pointer held here was the last one.
    std::weak_ptr<std::ifstream> weak = in;
    in.reset();
    EXPECT_TRUE(weak.expired()); // nothing else keeps the stream open
}

TEST_F(FileUtilitiesTest, FileBytesHoldTheWholeFileExactly)
{
    fs::create_directories(root / "folder");
    std::ofstream(root / "empty.json").flush();
    // Sizes around a page's: the read must find the end wherever it falls. The same reader goes from a
    // large file to small ones and back, as the loads of one level after another do with its pages.
    FileBytes reused;
    for (const std::size_t size : {std::size_t{70001}, std::size_t{1}, std::size_t{4095}, std::size_t{4096},
                                   std::size_t{8193}, std::size_t{200000}})
    {
        std::string text(size, '\0');
        // The pattern is shifted by the size, so bytes left from an earlier read stand out: the
        // file of 70001 bytes starts with j, the one of 1 byte with b.
        for (std::size_t i = 0; i < size; ++i)
            text[i] = static_cast<char>('a' + (i + size) % 26);
        std::ofstream(root / "level.json", std::ios::binary) << text;
        FileBytes bytes;
        ASSERT_TRUE(bytes.Read(folder + "level.json")) << size;
        // Built from pointer and length, so the check does not rely on a terminating zero.
        EXPECT_EQ(std::string(bytes.Data(), bytes.Size()), text) << size;
        ASSERT_TRUE(reused.Read(folder + "level.json")) << size;
        EXPECT_EQ(std::string(reused.Data(), reused.Size()), text) << size;
    }
    // An empty file is a successful read of size 0, even when the reader has just held 200000
    // bytes; a failure is told apart by the return value alone.
    EXPECT_TRUE(reused.Read(folder + "empty.json"));
    EXPECT_EQ(reused.Size(), 0u);
    FileBytes bytes;
    EXPECT_TRUE(bytes.Read(folder + "empty.json"));
    EXPECT_EQ(bytes.Size(), 0u);
    EXPECT_FALSE(bytes.Read(folder + "folder"));
    EXPECT_FALSE(bytes.Read(folder + "missing.json"));
    EXPECT_EQ(bytes.Size(), 0u); // a failed read holds nothing
}

} // namespace
} // namespace Vesk
