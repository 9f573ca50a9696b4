// Textures and meshes by name: caching, the replacement image, upload formats, and the built-in shapes.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include "core/MessageData.hpp"
#include "render/ManagerMesh.hpp"
#include "render/ManagerShader.hpp"
#include "platform/spine/Atlas.hpp"
#include "render/ManagerTexture.hpp"
#include "render/SpineCache.hpp"
#include "support/GlHarness.hpp"
#include "support/StreamCapture.hpp"

namespace Vesk
{
namespace
{

// These tests need a real GL context, which the base fixture provides. Textures, meshes and
// shaders are asked for through static calls that reach the manager members here, so a test can
// look into the cache they fill.
class TextureMeshGlTest : public Vesk::Test::GlFixture
{
protected:
    void SetUp() override
    {
        // The size must be set before the base SetUp, which makes the window from it. The coverage
        // test at the end counts pixels and relies on 200 by 200.
        width = height = 200;
        GlFixture::SetUp();
    }
    void TearDown() override
    {
        // Without a context there is nothing to shut down. With one, the managers must give up
        // their GL objects before the base TearDown; their destructors run later still, after it.
        if (Ready())
        {
            textures.Shutdown();
            meshes.Shutdown();
            shaders.Shutdown();
        }
        GlFixture::TearDown();
    }

    // The texture's level 0 as RGBA8, bottom row first (as GL holds it).
    static std::vector<unsigned char> Texels(const Texture& texture)
    {
        // Four bytes for each texel. The size is known before the image is decoded, so the buffer
        // can be made before Id is called.
        std::vector<unsigned char> texels(static_cast<std::size_t>(texture.width) * texture.height * 4);
        // Id is what decodes a deferred texture, so reading the texels makes it resident. Tests
        // that expect an undecoded texture check that before calling this.
        glBindTexture(GL_TEXTURE_2D, texture.Id());
        // Rows are written without padding, so a texel starts at (y * width + x) * 4.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        return texels;
    }

    // The static GetTexture works on this instance: what it loads turns up in textures.Cache().
    ManagerTexture textures;
    ManagerMesh meshes;
    ManagerShader shaders;
};

TEST_F(TextureMeshGlTest, OnePathSharesOneTextureAndAnotherSpellingIsAnotherEntry)
{
    const std::string path = "./Kolt_Assets/Debug/Default_Texture.png";
    Texture* first = ManagerTexture::GetTexture(path);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->Id(), 0u);
    EXPECT_EQ(ManagerTexture::GetTexture(path), first);
    // The cache key is the path as written. The double slash names the same file but is not
    // normalised, so the image gets a second entry.
    Texture* doubled = ManagerTexture::GetTexture("./Kolt_Assets//Debug/Default_Texture.png");
    EXPECT_NE(doubled, first);
    EXPECT_EQ(textures.Cache().size(), 2u);
}

TEST_F(TextureMeshGlTest, AnEmptyPathAnswersNullWithAPostedTraceEachTime)
{
    EXPECT_EQ(ManagerTexture::GetTexture(""), nullptr);
    // Asked twice because a null answer is not cached: the second call traces again, which gives
    // the count of 2 below.
    EXPECT_EQ(ManagerTexture::GetTexture(""), nullptr);
    EXPECT_EQ(traces->Count("Texture File String is empty."), 0) << "posted, not sent";
    Deliver();
    EXPECT_EQ(traces->Count("Texture File String is empty."), 2);
    EXPECT_TRUE(textures.Cache().empty());
}

TEST_F(TextureMeshGlTest, AMissingFileLoadsTheReplacementFlippedAndKeepsItsPath)
{
    // From here on what is written to std::cerr is collected, and the end of the test compares it
    // in full.
    Vesk::Test::StreamCapture errors(std::cerr);
    Texture* missing = ManagerTexture::GetTexture("./Kolt_Assets/NoSuch.png");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->path, "./Kolt_Assets/NoSuch.png");
    EXPECT_EQ(missing->width, 64);
    EXPECT_EQ(missing->height, 64);
    EXPECT_NE(missing->Id(), 0u);
    EXPECT_EQ(ManagerTexture::GetTexture("./Kolt_Assets/NoSuch.png"), missing);
    EXPECT_EQ(textures.Cache().size(), 1u);
    Deliver();
    // An unreadable file is reported on std::cerr and not as a trace, unlike an empty or a refused
    // path.
    EXPECT_TRUE(traces->Traces().empty());

    // An ofstream does not create folders, so they come first. The stream is a temporary that
    // closes at the end of its statement, so the text is on disk before the image is asked for.
    std::filesystem::create_directories("build/test-fixtures/render");
    std::ofstream("build/test-fixtures/render/NotAnImage.png") << "not an image";
    Texture* junk = ManagerTexture::GetTexture("build/test-fixtures/render/NotAnImage.png");
    EXPECT_EQ(junk->width, 64);
    // Said once for each file, when it is first asked for.
    EXPECT_EQ(errors.Text(), "./Kolt_Assets/NoSuch.png: the image cannot be read (there is no such file); the default "
                             "texture stands in\n"
                             "build/test-fixtures/render/NotAnImage.png: the image cannot be read (unknown image type); "
                             "the default texture stands in\n");
}

// A 3 by 2 image of six colours with several alphas, written once.
std::string WriteSixColours()
{
    std::filesystem::create_directories("build/test-fixtures/render");
    const std::string path = "build/test-fixtures/render/SixColours.png";
    const unsigned char pixels[] = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0,
                                    10, 20, 30, 40, 200, 100, 50, 255, 1, 2, 3, 4};
    // The last argument is the length of a row in bytes: 3 pixels of 4 channels make 12.
    stbi_write_png(path.c_str(), 3, 2, 4, pixels, 12);
    return path;
}

TEST_F(TextureMeshGlTest, ATextureIsDecodedAtItsFirstUseAndAfterAReleaseAgainWithTheSameTexels)
{
    const std::string path = WriteSixColours();
    // The sum covers all textures and not just this one, so the test compares differences from
    // this starting value.
    const std::size_t residentBefore = Texture::ResidentBytes();
    Texture* texture = ManagerTexture::GetTexture(path);
    ASSERT_NE(texture, nullptr);
    EXPECT_FALSE(texture->Resident()) << "nothing drew it yet";
    EXPECT_EQ(texture->width, 3) << "the size comes from the header";
    EXPECT_EQ(texture->height, 2);
    EXPECT_EQ(texture->Bytes(), 0u);
    EXPECT_EQ(Texture::ResidentBytes(), residentBefore);

    // This is the first use: the call to Id inside decodes the image, and the memory count rises
    // by 3 * 2 * 4 = 24 bytes.
    const std::vector<unsigned char> texels = Texels(*texture);
    EXPECT_TRUE(texture->Resident());
    EXPECT_EQ(texture->Bytes(), 24u);
    EXPECT_EQ(Texture::ResidentBytes(), residentBefore + 24u);
    // Counts how often the texture is among the residents, and checks on the way that the list
    // runs from the largest to the smallest.
    const auto listed = [&] {
        const std::vector<const Texture*> residents = Texture::Residents();
        for (std::size_t i = 1; i < residents.size(); ++i)
            EXPECT_GE(residents[i - 1]->Bytes(), residents[i]->Bytes()) << "the largest first";
        return std::count(residents.begin(), residents.end(), texture);
    };
    EXPECT_EQ(listed(), 1);
    // It is made outside the manager, so it is not the cached texture but a second one from the
    // same file, against which the deferred decoding can be compared.
    const Texture eager(path, true);
    ASSERT_TRUE(eager.Resident()) << "made without deferring: decoded at once";
    // A row is 12 bytes, so bytes 12 to 15 are the first texel of the second row.
    EXPECT_EQ(Texels(eager), texels);
    // The top row of the file is GL's last row (flipped): red first.
    EXPECT_EQ(std::vector<unsigned char>(texels.begin() + 12, texels.begin() + 16),
              (std::vector<unsigned char>{255, 0, 0, 255}));

    // Release gives back the image but keeps the object and its size, so pointers held elsewhere
    // stay valid and the next Id decodes the file once more.
    texture->Release();
    EXPECT_FALSE(texture->Resident());
    EXPECT_EQ(listed(), 0);
    EXPECT_EQ(texture->width, 3);
    EXPECT_EQ(Texels(*texture), texels);
    EXPECT_EQ(ManagerTexture::GetTexture(path), texture) << "the same handle after a release";
}

TEST_F(TextureMeshGlTest, TheReplacementImageIsNeitherReleasedNorReadAgain)
{
    Vesk::Test::StreamCapture errors(std::cerr);
    Texture* missing = ManagerTexture::GetTexture("./Kolt_Assets/NoSuchEither.png");
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->Resident()) << "a header that cannot be read is handled at once";
    const unsigned id = missing->Id();
    // Neither kind of release touches the replacement. The unchanged id shows that it was not
    // dropped and made again, and the single line on std::cerr that the file was not tried again.
    missing->Release();
    Texture::ReleaseAll();
    EXPECT_TRUE(missing->Resident());
    EXPECT_EQ(missing->Id(), id);
    EXPECT_EQ(errors.Text(), "./Kolt_Assets/NoSuchEither.png: the image cannot be read (there is no such file); the "
                             "default texture stands in\n")
        << "said once";
}

TEST_F(TextureMeshGlTest, TheEndOfASceneLoadReleasesEveryTextureAndOtherSceneMessagesDoNot)
{
    textures.Init();
    Deliver(); // the subscription takes effect
    const std::string path = WriteSixColours();
    Texture* cached = ManagerTexture::GetTexture(path);
    // An atlas page is made outside the manager and released all the same.
    Texture page("./Kolt_Assets/Debug/Default_Texture.png", false, true);
    // Both ids are asked for because both textures are deferred: unless they are resident first,
    // the checks after the messages would prove nothing.
    ASSERT_NE(cached->Id(), 0u);
    ASSERT_NE(page.Id(), 0u);
    const std::vector<unsigned char> before = Texels(page);

    (new SceneMessageData(Hash_String("Game_LevelOne")))->Send();
    // Send delivers at once, so no Deliver is needed here. The name of a level is a scene message
    // too, but it leaves the textures alone; LOADING_END is the one that releases them.
    EXPECT_TRUE(cached->Resident());
    EXPECT_TRUE(page.Resident());

    (new SceneMessageData(Hash_String("LOADING_END")))->Send();
    EXPECT_FALSE(cached->Resident());
    EXPECT_FALSE(page.Resident());
    // The released page comes back from its file at the next use with the same texels, though no
    // manager knows it.
    EXPECT_EQ(Texels(page), before);
    EXPECT_TRUE(page.Resident());
}

TEST_F(TextureMeshGlTest, AThreeChannelImageIsUploadedOpaqueAndFlipped)
{
    std::filesystem::create_directories("build/test-fixtures/render");
    const std::string path = "build/test-fixtures/render/TopRed.png";
    // Two rows: red on top, blue below; three channels.
    const unsigned char pixels[] = {255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255};
    // A row is 2 pixels of 3 channels, 6 bytes. That is not a multiple of 4, so uploading these
    // rows as they are under GL's default alignment would misread the second one.
    ASSERT_TRUE(stbi_write_png(path.c_str(), 2, 2, 3, pixels, 6));

    Texture* texture = ManagerTexture::GetTexture(path);
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->width, 2);
    const std::vector<unsigned char> texels = Texels(*texture);
    // GL's first row is the image's bottom row: v = 1 is the top of the image.
    EXPECT_EQ(std::vector<unsigned char>(texels.begin(), texels.begin() + 4), (std::vector<unsigned char>{0, 0, 255, 255}));
    // The last texel is from the top row of the image: red, with an alpha of 255 that the file
    // does not contain.
    EXPECT_EQ(std::vector<unsigned char>(texels.end() - 4, texels.end()), (std::vector<unsigned char>{255, 0, 0, 255}));
}

TEST_F(TextureMeshGlTest, PathsThatLeaveTheAssetFolderAreNotReadAndGetTheDefaultTexture)
{
    std::filesystem::create_directories("build/test-fixtures/render");
    const std::string red = "build/test-fixtures/render/Red.png";
    const unsigned char pixels[] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    ASSERT_TRUE(stbi_write_png(red.c_str(), 2, 2, 4, pixels, 8));
    // Loaded before the capture starts and kept for comparison. Its 64 texels of width also tell
    // it apart from the red image, which is 2 wide.
    Texture* standIn = ManagerTexture::GetTexture("./Kolt_Assets/Debug/Default_Texture.png");
    ASSERT_NE(standIn, nullptr);
    ASSERT_EQ(standIn->width, 64);

    // Every one names the red image, which exists: only the path keeps it from being read.
    const std::vector<std::string> refused = {"./Kolt_Assets/../" + red, "Kolt_Assets/Art_Assets/../../" + red,
                                              std::filesystem::absolute(red).string(), "../" +
                                              std::filesystem::current_path().filename().string() + "/" + red};
    // The refusals are written as the paths are asked for, in the order of the list, which is how
    // the expected text is put together below.
    Vesk::Test::StreamCapture errors(std::cerr);
    for (const std::string& path : refused)
    {
        Texture* texture = ManagerTexture::GetTexture(path);
        ASSERT_NE(texture, nullptr) << path;
        EXPECT_EQ(texture->path, path);
        EXPECT_EQ(texture->width, 64) << path;
        // The size alone could match by chance, so the texels are compared with those of the
        // default texture.
        EXPECT_EQ(Texels(*texture), Texels(*standIn)) << path;
        // The second request is answered from the cache, which is why exactly one trace and one
        // line are expected for each path.
        EXPECT_EQ(ManagerTexture::GetTexture(path), texture) << "cached like any other";
    }
    Deliver();
    std::string expected;
    for (const std::string& path : refused)
    {
        EXPECT_TRUE(traces->Contains("Texture path refused, it leaves the asset folder: " + path, 1)) << path;
        expected += path + ": refused: texture paths from data must lie inside Kolt_Assets/ or tests/fixtures/ or "
                           "build/test-fixtures/; the default texture stands in\n";
    }
    EXPECT_EQ(errors.Text(), expected);
    // This path starts in build/test-fixtures/, one of the permitted folders. The width of 2 shows
    // that the image is readable and that the refusals above were due to the paths.
    EXPECT_EQ(ManagerTexture::GetTexture(red)->width, 2); // the same image by a path inside is read
}

TEST_F(TextureMeshGlTest, AnAtlasPageThatLeavesTheAssetFolderGetsTheDefaultTexture)
{
    std::filesystem::create_directories("build/test-fixtures/spine");
    const std::string atlasPath = "build/test-fixtures/spine/Climbing.txt";
    // The page name is relative to the folder of the atlas. Three steps up from
    // build/test-fixtures/spine lead to the working directory and from there into tests/fixtures/,
    // a permitted folder, yet the page is refused for the climb itself.
    std::ofstream("build/test-fixtures/spine/Climbing.txt")
        << "\n../../../tests/fixtures/stepper/Stepper.png\nsize: 32,16\nformat: RGBA8888\nfilter: Nearest,Nearest\n"
           "repeat: none\nwhite\n  rotate: false\n  xy: 0, 0\n  size: 16, 16\n  orig: 16, 16\n  offset: 0, 0\n"
           "  index: -1\n";
    Vesk::Test::StreamCapture errors(std::cerr);
    spAtlas* atlas = GetAtlas(atlasPath);
    ASSERT_NE(atlas, nullptr);
    // The Spine runtime keeps a plain pointer for each page, and here it holds the Texture made
    // for it, so the cast gives that back.
    const auto* page = static_cast<const Texture*>(atlas->pages->rendererObject);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->width, 64); // the stand-in's size, not the page image's 32
    EXPECT_NE(page->Id(), 0u);
    // Searched for and not compared in full, because the line may begin with the folder of the
    // atlas.
    EXPECT_NE(errors.Text().find("../../../tests/fixtures/stepper/Stepper.png: refused: texture paths"), std::string::npos)
        << errors.Text();
}

TEST_F(TextureMeshGlTest, CirclesAreNamedByTheirSegmentCountWhichIsClamped)
{
    struct Case
    {
        unsigned segments;
        const char* name;
        std::size_t vertices;
    };
    // A circle is a fan of a centre, one vertex for each segment and a last one that closes the
    // rim, so 100 segments make 102 vertices. Fewer than 3 segments become 3, with 5 vertices.
    // 70000 becomes 65533, whose 65535 vertices are the largest number that fits in 16 bits.
    for (const Case& c : {Case{100, "Circle100", 102}, Case{16, "Circle16", 18}, Case{0, "Circle3", 5},
                          Case{2, "Circle3", 5}, Case{70000, "Circle65533", 65535}})
    {
        Mesh* circle = ManagerMesh::GetMesh("Circle", c.segments);
        ASSERT_NE(circle, nullptr) << c.segments;
        EXPECT_EQ(circle->name, c.name);
        EXPECT_EQ(circle->positions.size(), c.vertices);
        EXPECT_EQ(circle->count, static_cast<int>(c.vertices));
        EXPECT_EQ(circle->kind, MeshPrimitive::TriangleFan);
        // The first and last rim vertices coincide.
        EXPECT_NEAR(circle->positions[1].x, circle->positions.back().x, 1e-6f);
        EXPECT_NEAR(circle->positions[1].y, circle->positions.back().y, 1e-6f);
    }
    // The count is part of the cached name, so circles of different fineness live side by side and
    // asking for one does not replace the other.
    EXPECT_NE(ManagerMesh::GetMesh("Circle", 100), ManagerMesh::GetMesh("Circle", 16));
    // An uncached circle name builds the circle of the given count.
    EXPECT_EQ(ManagerMesh::GetMesh("Circle7", 12)->name, "Circle12");
}

TEST_F(TextureMeshGlTest, BuiltInShapesAndUnknownNames)
{
    Mesh* square = ManagerMesh::GetMesh("Square", 7);
    ASSERT_NE(square, nullptr);
    // The segment count matters to circles alone; a square asked for with 7 and with 100 is the
    // same mesh.
    EXPECT_EQ(ManagerMesh::GetMesh("Square", 100), square);
    EXPECT_EQ(square->positions.front(), glm::vec3(0.5f, -0.5f, 1.0f));
    EXPECT_EQ(square->texCoords.front(), glm::vec2(1.0f, 0.0f));
    Mesh* screen = ManagerMesh::GetMesh("ScreenQuad", 100);
    ASSERT_NE(screen, nullptr);
    // The coordinates reach 2, as on one large triangle that covers the screen: the part within
    // the screen runs from 0 to 1. It therefore cannot be swapped for the square, whose first
    // corner has 1.
    EXPECT_EQ(screen->texCoords[1], glm::vec2(2.0f, 0.0f));
    EXPECT_EQ(screen->texCoords[2], glm::vec2(0.0f, 2.0f));
    for (const char* name : {"Point", "Line", "Triangle"})
        EXPECT_NE(ManagerMesh::GetMesh(name, 100), nullptr) << name;

    // An unknown mesh name gives null here. The fallback to Square happens when a sprite's
    // properties are read, so code that asks by name has to check the answer.
    EXPECT_EQ(ManagerMesh::GetMesh("Hexagon", 100), nullptr);
    Deliver();
    EXPECT_TRUE(traces->Contains("Could not find requested Mesh: Hexagon - Valid input includes: 'Point', 'Line', "
                                 "'Triangle', 'Square', 'ScreenQuad', and 'Circle'.",
                                 1));
}

TEST_F(TextureMeshGlTest, TheSquaresTwoTrianglesCoverItExactlyOnce)
{
    Mesh* square = ManagerMesh::GetMesh("Square", 100);
    ShaderProgram* color = ManagerShader::GetShader(Hash_String("Color"));
    // Use makes the program current, which must come before the uniforms below are set and the
    // square is drawn.
    ASSERT_TRUE(square && color && color->Use());
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    // The colours are added up, so a pixel covered twice is brighter than one covered once.
    // Without blending an overlap could not be seen.
    glBlendFunc(GL_ONE, GL_ONE);
    // 100 by 100 pixels in the 200 by 200 window.
    color->SetTransformVertex(glm::mat4(1.0f, 0, 0, 0, 0, 1.0f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1));
    // One layer of 0.25 gives about 64 of 255 and two give about 128, so the limit of 100 used
    // below separates them.
    color->SetVec4("Color", 0.25f, 0.25f, 0.25f, 1.0f);
    square->Draw();
    glUseProgram(0);
    const Vesk::Test::Image image = harness->ReadPixels();
    int inside = 0, twice = 0;
    for (int y = 0; y < 200; ++y)
    {
        for (int x = 0; x < 200; ++x)
        {
            const int red = image.At(x, y)[0];
            // Both comparisons add 0 or 1. Too few pixels inside would mean a gap along the
            // diagonal, and a pixel counted twice an overlap there.
            inside += red > 0;
            twice += red > 100;
        }
    }
    EXPECT_EQ(inside, 100 * 100);
    EXPECT_EQ(twice, 0);
}

} // namespace
} // namespace Vesk
