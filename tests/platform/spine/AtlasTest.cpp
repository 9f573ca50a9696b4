/*
 * Reads atlas text, from strings and from fixture files, and checks the pages, the regions and the
 * UVs worked out from them. Good input must give pages in file order and regions that can be found
 * by name; bad input must give no atlas at all. The later tests replace global hooks for page
 * textures and file reading, each after creating a HookGuard. What the texture hooks see goes into
 * one shared log, which these tests reset before they use it. An atlas that is returned belongs to
 * the test, which has to dispose it.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SpineTestSupport.hpp"

namespace Vesk
{
namespace
{

using SpineTest::HookGuard;

// Passes the length along with the text, so the reader does not depend on a terminator. The result
// is nullptr for refused text, and otherwise the caller has to dispose it.
spAtlas* Parse(const std::string& text, const char* dir = "")
{
    return spAtlas_create(text.data(), static_cast<int>(text.size()), dir, nullptr);
}

// UVs are pixel positions divided by the page size: the body is 64 pixels wide on a page of 256,
// so its u2 is 0.25.
TEST(SpineAtlas, ReadsPagesAndRegionsWithTheirUVs)
{
    spAtlas* atlas = spAtlas_createFromFile("tests/fixtures/spine/hero.atlas", nullptr);
    ASSERT_NE(atlas, nullptr);
    const spAtlasPage* page = atlas->pages;
    ASSERT_NE(page, nullptr);
    EXPECT_STREQ(page->name, "hero.png");
    EXPECT_EQ(page->width, 256);
    EXPECT_EQ(page->height, 128);
    EXPECT_EQ(page->minFilter, SP_ATLAS_LINEAR);
    EXPECT_EQ(page->uWrap, SP_ATLAS_CLAMPTOEDGE);
    EXPECT_EQ(page->next, nullptr);

    const spAtlasRegion* body = spAtlas_findRegion(atlas, "body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->page, page);
    EXPECT_FALSE(body->rotate);
    EXPECT_FLOAT_EQ(body->u, 0.0f);
    EXPECT_FLOAT_EQ(body->v, 0.0f);
    EXPECT_FLOAT_EQ(body->u2, 0.25f);
    EXPECT_FLOAT_EQ(body->v2, 0.25f);

    // Stored turned: the 32 x 48 image takes 48 x 32 page pixels.
    const spAtlasRegion* head = spAtlas_findRegion(atlas, "head");
    ASSERT_NE(head, nullptr);
    EXPECT_TRUE(head->rotate);
    EXPECT_EQ(head->degrees, 90);
    // Width and height keep the upright size of the image. The turn shows up only in the UVs.
    EXPECT_EQ(head->width, 32);
    EXPECT_EQ(head->height, 48);
    EXPECT_EQ(head->originalWidth, 40);
    EXPECT_EQ(head->originalHeight, 60);
    EXPECT_EQ(head->offsetX, 4);
    EXPECT_EQ(head->offsetY, 6);
    EXPECT_FLOAT_EQ(head->u, 0.25f);
    EXPECT_FLOAT_EQ(head->v, 0.0f);
    // The region starts at pixel 64 and takes its height of 48 across the page: (64 + 48) / 256.
    // Downwards it takes its width: 32 / 128 = 0.25.
    EXPECT_FLOAT_EQ(head->u2, 112.0f / 256.0f);
    EXPECT_FLOAT_EQ(head->v2, 0.25f);

    EXPECT_EQ(spAtlas_findRegion(atlas, "missing"), nullptr);
    spAtlas_dispose(atlas);
}

TEST(SpineAtlas, AcceptsCrlfSeveralPagesAndMissingOptionalKeys)
{
    // Opens with an empty line and ends its lines with CRLF. The empty line in the middle closes
    // the first page, so the name after it starts a new page and not another region.
    const std::string text = "\r\none.png\r\nsize: 100,50\r\nfilter: Nearest,MipMapLinearLinear\r\nrepeat: xy\r\n"
                             "solo\r\n  xy: 10, 5\r\n  size: 20, 10\r\n\r\n"
                             "two.png\r\nsize: 10,10\r\nother\r\n  rotate: 90\r\n  xy: 0, 0\r\n  size: 2, 4\r\n"
                             "  split: 1, 1, 1, 1\r\n  pad: 0, 0, 0, 0\r\n";
    spAtlas* atlas = Parse(text);
    ASSERT_NE(atlas, nullptr);
    ASSERT_NE(atlas->pages->next, nullptr);
    EXPECT_STREQ(atlas->pages->next->name, "two.png");
    // The second of the two filter names is the one for magnification.
    EXPECT_EQ(atlas->pages->magFilter, SP_ATLAS_MIPMAP_LINEAR_LINEAR);
    EXPECT_EQ(atlas->pages->uWrap, SP_ATLAS_REPEAT);
    EXPECT_EQ(atlas->pages->vWrap, SP_ATLAS_REPEAT);

    const spAtlasRegion* solo = spAtlas_findRegion(atlas, "solo");
    ASSERT_NE(solo, nullptr);
    EXPECT_EQ(solo->originalWidth, 20); // no "orig": the packed size
    EXPECT_EQ(solo->originalHeight, 10);
    EXPECT_EQ(solo->index, -1);
    // 10 / 100 across, and for v2 below, (5 + 10) / 50 = 0.3.
    EXPECT_FLOAT_EQ(solo->u, 0.1f);
    EXPECT_FLOAT_EQ(solo->v2, 0.3f);

    const spAtlasRegion* other = spAtlas_findRegion(atlas, "other");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->page, atlas->pages->next);
    EXPECT_TRUE(other->rotate);
    ASSERT_NE(other->splits, nullptr);
    EXPECT_EQ(other->splits[3], 1);
    EXPECT_FLOAT_EQ(other->u2, 0.4f); // turned: 4 pixels wide in the page
    // Turned, the height in the page is the region's width: 2 / 10.
    EXPECT_FLOAT_EQ(other->v2, 0.2f);
    spAtlas_dispose(atlas);
}

// Each case breaks one thing, and the reader has to give nothing back rather than an atlas that is
// partly filled.
TEST(SpineAtlas, RefusesWhatIsNotAThreeEightAtlas)
{
    // A page that is complete by itself, so the cases built on it can fail only because of the
    // region that follows.
    const std::string page = "p.png\nsize: 8,8\n";
    const struct
    {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"blank lines only", "\n\n  \n"},
        {"region without xy", page + "r\n  size: 2, 2\n"},
        {"region without size", page + "r\n  xy: 2, 2\n"},
        {"number that does not parse", page + "r\n  xy: 2, two\n  size: 2, 2\n"},
        {"negative size", page + "r\n  xy: 0, 0\n  size: -2, 2\n"},
        {"three values for xy", page + "r\n  xy: 0, 0, 0\n  size: 2, 2\n"},
        {"unsupported rotation", page + "r\n  rotate: 180\n  xy: 0, 0\n  size: 2, 2\n"},
        {"unknown filter", "p.png\nsize: 8,8\nfilter: Blurry,Linear\n"},
        {"4.x region bounds", page + "r\n  bounds: 0, 0, 2, 2\n"},
        {"4.x page pma", "p.png\nsize: 8,8\npma: true\n"},
        {"region key before any region", "p.png\nsize: 8,8\n  xy: 0, 0\n"},
    };
    for (const auto& c : cases)
    {
        spAtlas* atlas = Parse(c.text);
        EXPECT_EQ(atlas, nullptr) << c.what;
        // Runs for each case, so an atlas that was accepted by mistake is still freed. When the
        // case passes, this call gets nullptr.
        spAtlas_dispose(atlas);
    }
}

// Records the page-texture hook's calls; the page size it reports comes from `textureSize`.
struct TextureLog
{
    std::vector<std::string> created;
    int disposed = 0;
    // With 0 the hook behaves like one whose texture could not be loaded.
    int textureSize = 0;
};

// The hooks are plain functions without a user pointer, so they reach their log through this one
// static object.
TextureLog& Log()
{
    static TextureLog log;
    return log;
}

void CreateTexture(spAtlasPage* page, const char* path)
{
    Log().created.push_back(path);
    // Marks the page as seen by this hook, which DisposeTexture checks before it counts.
    page->rendererObject = &Log();
    // Overwrites the size from the file, as a hook that knows the real texture would.
    page->width = Log().textureSize;
    page->height = Log().textureSize;
}

void DisposeTexture(spAtlasPage* page)
{
    if (page->rendererObject == &Log())
        ++Log().disposed;
}

TEST(SpineAtlas, PageTexturesComeFromTheHookWithThePathBesideTheAtlas)
{
    HookGuard guard;
    _spAtlasPage_createTexture = &CreateTexture;
    _spAtlasPage_disposeTexture = &DisposeTexture;
    Log() = {};
    Log().textureSize = 512; // the texture's real size wins over "size:"

    spAtlas* atlas = spAtlas_createFromFile("tests/fixtures/spine/hero.atlas", nullptr);
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(Log().created, std::vector<std::string>{"tests/fixtures/spine/hero.png"});
    EXPECT_EQ(atlas->pages->rendererObject, &Log());
    EXPECT_EQ(atlas->pages->width, 512);
    // The region keeps its 64 pixels while the page is now 512 wide, so u2 is 0.125 and not 0.25.
    // The UVs must therefore be worked out after the hook has run.
    EXPECT_FLOAT_EQ(spAtlas_findRegion(atlas, "body")->u2, 64.0f / 512.0f);
    spAtlas_dispose(atlas);
    EXPECT_EQ(Log().disposed, 1);
}

TEST(SpineAtlas, APageWhoseTextureFailedKeepsItsDeclaredSize)
{
    HookGuard guard;
    _spAtlasPage_createTexture = &CreateTexture;
    Log() = {};
    Log().textureSize = 0; // what a failed texture reports

    spAtlas* atlas = spAtlas_createFromFile("tests/fixtures/spine/hero.atlas", nullptr);
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->pages->width, 256);
    EXPECT_EQ(atlas->pages->height, 128);
    const spAtlasRegion* head = spAtlas_findRegion(atlas, "head");
    // Worked out from the declared 256, since dividing by the reported 0 would be meaningless.
    EXPECT_FLOAT_EQ(head->u2, 112.0f / 256.0f);
    EXPECT_FLOAT_EQ(head->v2, 0.25f);
    spAtlas_dispose(atlas);

    // Without "size:" either, the UVs are 0 rather than infinite.
    atlas = Parse("p.png\nr\n  xy: 4, 4\n  size: 2, 2\n");
    // The hook still reports 0 and the text gives no size, so there is nothing to divide by, and
    // the atlas is still accepted.
    ASSERT_NE(atlas, nullptr);
    EXPECT_FLOAT_EQ(atlas->regions->u, 0.0f);
    EXPECT_FLOAT_EQ(atlas->regions->v2, 0.0f);
    spAtlas_dispose(atlas);
}

TEST(SpineAtlas, PageImagePathsJoinTheAtlasFolder)
{
    HookGuard guard;
    _spAtlasPage_createTexture = &CreateTexture;
    Log() = {};
    const std::string text = "p.png\nsize: 8,8\n";
    // Covers a nested folder, no folder, the root folder, and a backslash, which counts as a
    // separator but is written back as a slash.
    const struct
    {
        const char* atlasPath;
        const char* imagePath;
    } cases[] = {
        {"a/b/c.atlas", "a/b/p.png"},
        {"c.atlas", "p.png"},
        {"/c.atlas", "/p.png"},
        {"a\\c.atlas", "a/p.png"},
    };
    // The lambda below has to be a plain function pointer, so it can use a static but cannot
    // capture a local.
    static std::string served;
    served = text;
    // Ignores the path and serves the same text for each case, so none of these files has to
    // exist.
    _spUtil_readFile = [](const char*, int* length) -> char* {
        // The hook keeps no pointer to the buffer. It passes to the caller, which is why it comes
        // from the library's own allocator.
        char* buffer = static_cast<char*>(_spMalloc(served.size()));
        std::memcpy(buffer, served.data(), served.size());
        *length = static_cast<int>(served.size());
        return buffer;
    };
    for (const auto& c : cases)
    {
        // Leaves just this case's call in the log, so the comparison below is with a list of one.
        Log().created.clear();
        spAtlas* atlas = spAtlas_createFromFile(c.atlasPath, nullptr);
        ASSERT_NE(atlas, nullptr) << c.atlasPath;
        EXPECT_EQ(Log().created, std::vector<std::string>{c.imagePath}) << c.atlasPath;
        spAtlas_dispose(atlas);
    }
}

TEST(SpineAtlas, AnUnreadableFileGivesNoAtlas)
{
    EXPECT_EQ(spAtlas_createFromFile("tests/fixtures/spine/missing.atlas", nullptr), nullptr);
    // A separate case because some systems let a folder be opened as a file and fail only when it
    // is read.
    EXPECT_EQ(spAtlas_createFromFile("tests/fixtures/spine", nullptr), nullptr); // a folder
}

} // namespace
} // namespace Vesk
