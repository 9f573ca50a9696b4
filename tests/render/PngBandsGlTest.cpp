// The banded PNG upload: texels equal to stb_image's for every shipped image, colour type, band split and
// flip; files it does not take go to stb_image whole, with today's texels and messages; broken files get
// the replacement image and today's message, never part of an image, and the resident bytes follow.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include "render/PngBands.hpp"
#include "render/Texture.hpp"
#include "support/GlHarness.hpp"
#include "support/PngWriter.hpp"
#include "support/StreamCapture.hpp"

namespace Vesk
{
namespace
{

namespace Writer = Vesk::Test;
using Writer::Blocks;
using Writer::PngLayout;

const std::string Folder = "build/test-fixtures/png-bands/";
constexpr const char* Replacement = "./Kolt_Assets/Debug/Default_Texture.png";

std::string WriteFile(const std::string& name, const std::string& bytes)
{
    std::filesystem::create_directories(Folder);
    const std::string path = Folder + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string Png(int width, int height, const PngLayout& layout, std::uint32_t seed = 1)
{
    return Writer::EncodePng(width, height, Writer::PngPattern(Writer::PngRowBytes(width, layout) * height, seed), layout);
}

// Level 0 of the bound texture as RGBA8, GL's first row first.
std::vector<unsigned char> BoundTexels()
{
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    std::vector<unsigned char> texels(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (!texels.empty())
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return texels;
}

std::vector<unsigned char> Texels(const Texture& texture)
{
    glBindTexture(GL_TEXTURE_2D, texture.Id());
    std::vector<unsigned char> texels = BoundTexels();
    glBindTexture(GL_TEXTURE_2D, 0);
    return texels;
}

// The image as stb_image gives it, in GL's row order for the flip; empty when it cannot.
std::vector<unsigned char> StbTexels(const std::string& path, bool flip, int& width, int& height)
{
    stbi_set_flip_vertically_on_load(flip ? 1 : 0);
    int channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!pixels)
        return {};
    std::vector<unsigned char> out(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return out;
}

// What the banded path puts into a fresh texture (the texture's whole level 0); ok says whether it read
// the file.
std::vector<unsigned char> Banded(const std::string& path, bool flip, bool& ok, int& width, int& height)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    width = height = 0;
    ok = UploadPngInBands(path, flip, width, height);
    std::vector<unsigned char> texels = BoundTexels();
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &name);
    return texels;
}

void ExpectStbsTexels(const std::string& path)
{
    for (const bool flip : {true, false})
    {
        bool ok = false;
        int width = 0, height = 0, stbWidth = 0, stbHeight = 0;
        const std::vector<unsigned char> banded = Banded(path, flip, ok, width, height);
        const std::vector<unsigned char> decoded = StbTexels(path, flip, stbWidth, stbHeight);
        ASSERT_TRUE(ok) << path;
        ASSERT_FALSE(decoded.empty()) << path;
        EXPECT_EQ(width, stbWidth) << path;
        EXPECT_EQ(height, stbHeight) << path;
        EXPECT_TRUE(banded == decoded) << path << (flip ? " flipped" : " as stored");
    }
}

using PngBandsGlTest = Vesk::Test::GlFixture;

TEST_F(PngBandsGlTest, EveryShippedImageGoesUpInBandsWithStbsTexels)
{
    int images = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("Kolt_Assets"))
    {
        if (entry.path().extension() != ".png")
            continue;
        const std::string path = entry.path().string();
        ExpectStbsTexels(path);
        // And through the texture, as the game loads it.
        const std::size_t residentBefore = Texture::ResidentBytes();
        Vesk::Test::StreamCapture errors(std::cerr);
        const Texture texture(path, true);
        int width = 0, height = 0;
        const std::vector<unsigned char> decoded = StbTexels(path, true, width, height);
        EXPECT_TRUE(Texels(texture) == decoded) << path;
        EXPECT_TRUE(std::any_of(decoded.begin(), decoded.end(), [](unsigned char c) { return c != 0; })) << path;
        EXPECT_EQ(texture.Bytes(), static_cast<std::size_t>(width) * height * 4) << path;
        EXPECT_EQ(Texture::ResidentBytes(), residentBefore + texture.Bytes()) << path;
        EXPECT_EQ(errors.Text(), "") << path;
        ++images;
    }
    EXPECT_GT(images, 50);
}

TEST_F(PngBandsGlTest, EveryColourTypeBandSplitAndChunkLayoutGivesStbsTexels)
{
    struct Case
    {
        std::string name;
        std::string bytes;
    };
    std::string palette;
    for (int i = 0; i < 256; ++i)
        palette += std::string{static_cast<char>(i), static_cast<char>(255 - i), static_cast<char>(i * 7)};
    const std::vector<Case> cases = {
        {"OneTexel.png", Png(1, 1, {})},
        // 13 rows to a band, the last band a single row.
        {"WideRows.png", Png(5000, 40, {.filterBase = 4})},
        // 64 rows to a band: three bands, the last a short one, the data split across many chunks with
        // others between them.
        {"ManyBands.png", Png(1024, 150, {.filterBase = 2, .blocks = Blocks::Dynamic, .blockBytes = 30000, .idatBytes = 997, .ancillary = true})},
        {"TallNarrow.png", Png(3, 301, {.blocks = Blocks::Stored, .idatBytes = 64})},
        {"Rgb.png", Png(700, 200, {.colourType = 2})},
        {"Grey.png", Png(700, 200, {.colourType = 0, .transparency = std::string{0, 9}})},
        {"GreyAlpha.png", Png(700, 200, {.colourType = 4, .blocks = Blocks::Dynamic})},
        {"Palette.png", Png(700, 200, {.colourType = 3, .palette = palette, .transparency = std::string(77, '\x30')})},
    };
    for (const Case& c : cases)
        ExpectStbsTexels(WriteFile(c.name, c.bytes));
}

// Files the banded path does not take, some found only after every band went up, are decoded whole by
// stb_image into the same texture, as before, and nothing is said.
TEST_F(PngBandsGlTest, FilesItDoesNotTakeAreDecodedWholeByStb)
{
    struct Case
    {
        std::string name;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"Sixteen.png", Png(6, 8, {.bitDepth = 16})},
        {"Interlaced.png", Png(9, 8, {.interlaced = true})},
        {"FourBitGrey.png", Png(6, 8, {.colourType = 0, .bitDepth = 4})},
        {"ExtraRow.png", Png(600, 150, {.rowsWritten = 151})},
        {"BytesAfterTheStream.png", Png(600, 150, {.afterStream = std::string(5, '\0')})},
    };
    for (const Case& c : cases)
    {
        const std::string path = WriteFile(c.name, c.bytes);
        bool ok = true;
        int width = 0, height = 0;
        EXPECT_TRUE(Banded(path, true, ok, width, height).empty()) << c.name << ": no storage is left";
        EXPECT_FALSE(ok) << c.name;
        int stbWidth = 0, stbHeight = 0;
        const std::vector<unsigned char> decoded = StbTexels(path, true, stbWidth, stbHeight);
        ASSERT_FALSE(decoded.empty()) << c.name << ": stb reads it";

        Vesk::Test::StreamCapture errors(std::cerr);
        const Texture texture(path, true);
        EXPECT_EQ(texture.width, stbWidth) << c.name;
        EXPECT_EQ(texture.height, stbHeight) << c.name;
        EXPECT_EQ(texture.Bytes(), decoded.size()) << c.name;
        EXPECT_TRUE(Texels(texture) == decoded) << c.name;
        EXPECT_EQ(errors.Text(), "") << c.name;
    }
}

TEST_F(PngBandsGlTest, ABrokenFileGetsTheReplacementAndTodaysMessageNeverPartOfTheImage)
{
    const std::string whole = Png(1024, 150, {.idatBytes = 4096});
    const std::size_t firstData = 8 + 25 + 8; // the signature, IHDR, the first IDAT's length and type
    struct Case
    {
        std::string name;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"NotAnImage.png", "not an image"},
        {"CutInTheHeader.png", whole.substr(0, 20)},
        {"CutAfterTheFirstBand.png", whole.substr(0, firstData + 4096 * 3)},
        {"CutInTheLastData.png", whole.substr(0, whole.size() - 40)},
        {"NoEnd.png", whole.substr(0, whole.size() - 12)},
        {"BadFilter.png", Png(9, 150, {.badFilter = 5})},
        {"BadBlock.png", Png(9, 5, {.blocks = Blocks::Stored}).replace(firstData + 2, 1, 1, '\x07')},
        {"RowsMissing.png", Png(1024, 150, {.rowsWritten = 149})},
        {"UnknownCriticalChunk.png", Png(1024, 150, {.afterData = [] {
                                                         std::string chunk;
                                                         Writer::PutChunk(chunk, "ABCD", "");
                                                         return chunk;
                                                     }()})},
    };
    const Texture standIn(Replacement, true);
    const std::vector<unsigned char> standInTexels = Texels(standIn);
    ASSERT_EQ(standInTexels.size(), 64u * 64u * 4u);
    GLuint marker = 0;
    glGenTextures(1, &marker);
    for (const Case& c : cases)
    {
        const std::string path = WriteFile(c.name, c.bytes);
        // stb's reason as a deferred texture's calls leave it: stb_image keeps the last reason it set,
        // and leaves it as it was for some faults (a reserved block type).
        int width = 0, height = 0, channels = 0;
        stbi_info(path.c_str(), &width, &height, &channels);
        ASSERT_TRUE(StbTexels(path, true, width, height).empty()) << c.name << ": stb refuses it too";
        const std::string expected =
            path + ": the image cannot be read (" + stbi_failure_reason() + "); the default texture stands in\n";

        Vesk::Test::StreamCapture errors(std::cerr);
        const std::size_t residentBefore = Texture::ResidentBytes();
        Texture texture(path, true, true);
        // Loaded at first use in the middle of a draw: the caller's binding stays.
        glBindTexture(GL_TEXTURE_2D, marker);
        const unsigned id = texture.Id();
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(static_cast<GLuint>(bound), marker) << c.name;
        glBindTexture(GL_TEXTURE_2D, 0);

        EXPECT_NE(id, 0u) << c.name;
        EXPECT_EQ(texture.width, 64) << c.name;
        EXPECT_EQ(texture.height, 64) << c.name;
        EXPECT_TRUE(Texels(texture) == standInTexels) << c.name;
        EXPECT_EQ(texture.Bytes(), 64u * 64u * 4u) << c.name;
        EXPECT_EQ(Texture::ResidentBytes(), residentBefore + texture.Bytes()) << c.name;
        EXPECT_EQ(errors.Text(), expected) << c.name;
        texture.Release();
        EXPECT_EQ(texture.Id(), id) << c.name << ": the replacement stays";
    }
    glDeleteTextures(1, &marker);
}

} // namespace
} // namespace Vesk
