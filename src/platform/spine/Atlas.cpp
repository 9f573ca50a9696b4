/*
 * Turns the text of a texture atlas into an spAtlas, a linked list of pages and one of regions,
 * both in file order. The parser walks the text line by line and tracks whether it is between
 * pages, in a page header or among regions; blank lines and indentation drive the changes. When a
 * header ends, the host hook creates the page's texture and may settle the page size. Texture
 * coordinates therefore wait until the last line has been read. A malformed line makes the whole
 * atlas be disposed and the result nullptr.
 */
#include "platform/spine/Atlas.hpp"

#include <array>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/spine/HostHooks.hpp"
#include "platform/spine/RuntimeText.hpp"

namespace Vesk
{

namespace
{

// A newline is left out because ParseLines already splits on it. Counting '\r' lets CRLF text
// work: a line holding just '\r' trims to empty and so ends a page.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// The result is a view into the same characters, so it lives no longer than the text passed in.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Splits "key: a, b, c" into the key and up to four values. False when the line has no colon.
struct KeyLine
{
    std::string_view key;
    // Entries from count onwards are not reset by SplitKeyLine, so read just the first count.
    std::array<std::string_view, 4> values{};
    int count = 0;
};

// "size: 64, 32" gives key "size" and the values "64" and "32". "xy:" still gives one value, an
// empty one, which the number parsers then reject. On false, out may be partly filled.
bool SplitKeyLine(std::string_view line, KeyLine& out)
{
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return false;
    out.key = Trim(line.substr(0, colon));
    std::string_view rest = line.substr(colon + 1);
    out.count = 0;
    while (true)
    {
        const std::size_t comma = rest.find(',');
        // Without a further comma, comma is npos and substr takes the whole remainder as the last
        // value.
        const std::string_view value = Trim(rest.substr(0, comma));
        if (out.count == 4)
            return false; // more values than any key takes
        out.values[out.count++] = value;
        if (comma == std::string_view::npos)
            break;
        rest = rest.substr(comma + 1);
    }
    return true;
}

// The whole text must be one integer that fits an int: "12px", "1.5" and an out-of-range number
// fail. out may already be written when this returns false, as with "12px", which stores 12 first.
bool ParseInt(std::string_view text, int& out)
{
    // std::from_chars accepts a leading minus but not a plus, so the plus is dropped here.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end && !text.empty();
}

// Reads exactly `count` non-negative integers (negative ones when allowNegative).
bool ParseInts(const KeyLine& line, int count, int* out, bool allowNegative)
{
    // A wrong number of values is an error, not something to pad or cut. Callers parse into local
    // arrays, so a half-read list does not reach the page or region.
    if (line.count != count)
        return false;
    for (int i = 0; i < count; ++i)
    {
        if (!ParseInt(line.values[i], out[i]))
            return false;
        if (!allowNegative && out[i] < 0)
            return false;
    }
    return true;
}

// The match is exact and case-sensitive. out stays untouched for an unknown name, which PageKey
// relies on to keep the default.
bool ParseFormat(std::string_view text, spAtlasFormat& out)
{
    static constexpr std::pair<std::string_view, spAtlasFormat> names[] = {
        {"Alpha", SP_ATLAS_ALPHA},   {"Intensity", SP_ATLAS_INTENSITY}, {"LuminanceAlpha", SP_ATLAS_LUMINANCE_ALPHA},
        {"RGB565", SP_ATLAS_RGB565}, {"RGBA4444", SP_ATLAS_RGBA4444},   {"RGB888", SP_ATLAS_RGB888},
        {"RGBA8888", SP_ATLAS_RGBA8888}};
    for (const auto& [name, format] : names)
        if (text == name)
        {
            out = format;
            return true;
        }
    return false;
}

// Works like ParseFormat, but PageKey treats an unknown filter as malformed and the whole atlas
// fails.
bool ParseFilter(std::string_view text, spAtlasFilter& out)
{
    static constexpr std::pair<std::string_view, spAtlasFilter> names[] = {
        {"Nearest", SP_ATLAS_NEAREST},
        {"Linear", SP_ATLAS_LINEAR},
        {"MipMap", SP_ATLAS_MIPMAP},
        {"MipMapNearestNearest", SP_ATLAS_MIPMAP_NEAREST_NEAREST},
        {"MipMapLinearNearest", SP_ATLAS_MIPMAP_LINEAR_NEAREST},
        {"MipMapNearestLinear", SP_ATLAS_MIPMAP_NEAREST_LINEAR},
        {"MipMapLinearLinear", SP_ATLAS_MIPMAP_LINEAR_LINEAR}};
    for (const auto& [name, filter] : names)
        if (text == name)
        {
            out = filter;
            return true;
        }
    return false;
}

// What a region entry has read so far; turned into a region once the page sizes are final.
struct PendingRegion
{
    spAtlasRegion* region = nullptr;
    // xy and size are required of each region, while orig may be missing; FinishRegions checks
    // these flags once the text has been read.
    bool hasXY = false;
    bool hasSize = false;
    bool hasOrig = false;
};

// Good for a single Parse call, which either hands the atlas to the caller or disposes it.
class AtlasParser
{
public:
    // Null data or a length of zero or less becomes empty text, which yields no page and makes
    // Parse return nullptr. The text is not copied, so data must stay alive until Parse returns.
    AtlasParser(const char* data, int length, const char* dir, void* rendererObject)
        : text(data ? data : "", data && length > 0 ? static_cast<std::size_t>(length) : 0),
          folder(dir ? dir : "")
    {
        atlas = new spAtlas;
        atlas->rendererObject = rendererObject;
    }

    spAtlas* Parse()
    {
        // The order matters: FinishRegions divides by page sizes that are settled only after
        // ParseLines. Text with no page at all counts as failure.
        if (!ParseLines() || !atlas->pages || !FinishRegions())
        {
            spAtlas_dispose(atlas);
            return nullptr;
        }
        return atlas;
    }

private:
    enum class Place
    {
        // The state at the start and after a blank line; the next non-blank line is taken as a
        // page name, whatever it contains.
        BetweenPages,
        PageHeader,
        Regions
    };

    bool ParseLines()
    {
        std::size_t start = 0;
        // start may equal the size, so text ending in a newline gives one last empty line. For
        // "a\n" the passes start at 0 and 2, and the second closes any open header.
        while (start <= text.size())
        {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos)
                end = text.size();
            if (!ParseLine(text.substr(start, end - start)))
                return false;
            start = end + 1;
        }
        // Text that stops inside a header without a final newline has no blank line to close it,
        // so the texture is created here.
        if (place == Place::PageHeader)
            FinishPageHeader();
        return true;
    }

    // Sorts one line by place and indentation: a blank line ends the page, an unindented line
    // names a page or region or is a page key, and an indented line is a key of the current
    // region.
    bool ParseLine(std::string_view line)
    {
        const std::string_view trimmed = Trim(line);
        if (trimmed.empty())
        {
            if (place == Place::PageHeader)
                FinishPageHeader();
            place = Place::BetweenPages;
            region = nullptr;
            return true;
        }
        if (place == Place::BetweenPages)
        {
            StartPage(trimmed);
            return true;
        }
        // Tested on the raw line, since trimmed has already lost its indentation.
        const bool indented = IsSpace(line.front());
        KeyLine keyLine;
        // An unindented line with a colon may still be a region name: "hero:arm" is no page key,
        // so PageKey returns 0 and the line falls through to start the first region.
        if (place == Place::PageHeader && !indented && SplitKeyLine(trimmed, keyLine))
        {
            int handled = PageKey(keyLine);
            if (handled < 0)
                return false;
            if (handled > 0)
                return true;
        }
        // The first line that is not a page key closes the header, so the page's texture is
        // requested before its first region is made.
        if (place == Place::PageHeader)
        {
            FinishPageHeader();
            place = Place::Regions;
        }
        if (!indented)
        {
            StartRegion(trimmed);
            return true;
        }
        // region is null when an indented line comes before any region name on this page, and such
        // a line is malformed.
        if (!region || !SplitKeyLine(trimmed, keyLine))
            return false;
        return RegionKey(keyLine);
    }

    void StartPage(std::string_view name)
    {
        spAtlasPage* created = new spAtlasPage;
        created->atlas = atlas;
        created->name = SpineText::Copy(name);
        // Appending at the tail keeps file order. lastPage outlives the header, unlike page,
        // because later regions still need it.
        if (lastPage)
            lastPage->next = created;
        else
            atlas->pages = created;
        lastPage = created;
        page = created;
        place = Place::PageHeader;
    }

    // 1 handled, 0 not a page key (the line starts the first region), -1 malformed.
    int PageKey(const KeyLine& line)
    {
        if (line.key == "size")
        {
            int size[2];
            if (!ParseInts(line, 2, size, false))
                return -1;
            page->width = size[0];
            page->height = size[1];
            return 1;
        }
        if (line.key == "format")
        {
            // Loaders may ignore the pixel format: an unknown name keeps the default.
            if (line.count == 1)
                ParseFormat(line.values[0], page->format);
            return 1;
        }
        if (line.key == "filter")
        {
            if (line.count != 2 || !ParseFilter(line.values[0], page->minFilter) ||
                !ParseFilter(line.values[1], page->magFilter))
                return -1;
            return 1;
        }
        if (line.key == "repeat")
        {
            if (line.count != 1)
                return -1;
            const std::string_view value = line.values[0];
            if (value != "none" && value != "x" && value != "y" && value != "xy")
                return -1;
            // The value is already known to be one of four words, and "none" contains neither
            // letter, so it leaves both wraps at their defaults.
            if (value.find('x') != std::string_view::npos)
                page->uWrap = SP_ATLAS_REPEAT;
            if (value.find('y') != std::string_view::npos)
                page->vWrap = SP_ATLAS_REPEAT;
            return 1;
        }
        if (line.key == "pma" || line.key == "scale")
            return -1; // a 4.x atlas
        return 0;
    }

    void FinishPageHeader()
    {
        if (!page)
            return;
        // The texture hook may change the page size, so the declared one is kept aside. If the
        // hook leaves a width or height of zero or less, both declared values come back; otherwise
        // its size is what the texture coordinates use.
        const int declaredWidth = page->width;
        const int declaredHeight = page->height;
        std::string path = folder;
        // "art" and "hero.png" join to "art/hero.png"; a folder already ending in a separator gets
        // no second one, and an empty folder leaves the bare page name.
        if (!path.empty() && path.back() != '/' && path.back() != '\\')
            path += '/';
        path += page->name;
        _spAtlasPage_createTexture(page, path.c_str());
        if (page->width <= 0 || page->height <= 0)
        {
            page->width = declaredWidth;
            page->height = declaredHeight;
        }
        page = nullptr;
    }

    void StartRegion(std::string_view name)
    {
        spAtlasRegion* created = new spAtlasRegion;
        created->name = SpineText::Copy(name);
        // lastPage is set by now, because regions are reached only through a page header.
        created->page = lastPage;
        if (lastRegion)
            lastRegion->next = created;
        else
            atlas->regions = created;
        lastRegion = created;
        region = created;
        pending.push_back({created});
    }

    bool RegionKey(const KeyLine& line)
    {
        // StartRegion sets region and pushes its entry together, so the last entry belongs to the
        // current region.
        PendingRegion& entry = pending.back();
        if (line.key == "rotate")
        {
            if (line.count != 1)
                return false;
            const std::string_view value = line.values[0];
            int degrees = 0;
            // Accepts true, false, 90 and 0; another angle such as 270 fails the atlas.
            if (value == "true")
                degrees = 90;
            else if (value == "false")
                degrees = 0;
            else if (!ParseInt(value, degrees) || (degrees != 0 && degrees != 90))
                return false;
            region->degrees = degrees;
            region->rotate = degrees == 90 ? 1 : 0;
            return true;
        }
        if (line.key == "xy")
        {
            int xy[2];
            if (!ParseInts(line, 2, xy, false))
                return false;
            region->x = xy[0];
            region->y = xy[1];
            entry.hasXY = true;
            return true;
        }
        if (line.key == "size")
        {
            int size[2];
            if (!ParseInts(line, 2, size, false))
                return false;
            region->width = size[0];
            region->height = size[1];
            entry.hasSize = true;
            return true;
        }
        if (line.key == "split" || line.key == "pad")
        {
            int values[4];
            if (!ParseInts(line, 4, values, true))
                return false;
            // A repeated key overwrites the existing array instead of allocating another.
            // spAtlas_dispose frees both with delete[].
            int*& target = line.key == "split" ? region->splits : region->pads;
            if (!target)
                target = new int[4];
            std::memcpy(target, values, sizeof(values));
            return true;
        }
        if (line.key == "orig")
        {
            int size[2];
            if (!ParseInts(line, 2, size, false))
                return false;
            region->originalWidth = size[0];
            region->originalHeight = size[1];
            entry.hasOrig = true;
            return true;
        }
        if (line.key == "offset")
        {
            int offset[2];
            if (!ParseInts(line, 2, offset, true))
                return false;
            region->offsetX = offset[0];
            region->offsetY = offset[1];
            return true;
        }
        if (line.key == "index")
            return line.count == 1 && ParseInt(line.values[0], region->index);
        if (line.key == "bounds" || line.key == "offsets")
            return false; // a 4.x atlas
        return true; // keys of later packers that change nothing here
    }

    // Runs after the last line, when every page has its final size, and fills in the defaults and
    // texture coordinates.
    bool FinishRegions()
    {
        for (PendingRegion& entry : pending)
        {
            spAtlasRegion* r = entry.region;
            if (!entry.hasXY || !entry.hasSize)
                return false;
            // Without orig, the image is taken as untrimmed and its original size is the packed
            // size.
            if (!entry.hasOrig)
            {
                r->originalWidth = r->width;
                r->originalHeight = r->height;
            }
            const float pageWidth = static_cast<float>(r->page->width);
            const float pageHeight = static_cast<float>(r->page->height);
            // The footprint in the page is height x width when the image is stored turned.
            const int footprintWidth = r->rotate ? r->height : r->width;
            // A 100 x 50 region turned and stored at 10, 20 covers 50 x 100 pixels. On a 200 x 200
            // page that gives u 0.05, v 0.1, u2 0.3 and v2 0.6.
            const int footprintHeight = r->rotate ? r->width : r->height;
            // A page whose size is still zero yields coordinates of 0 instead of a division by
            // zero.
            const auto ratio = [](float pixels, float size) { return size > 0 ? pixels / size : 0.0f; };
            r->u = ratio(static_cast<float>(r->x), pageWidth);
            r->v = ratio(static_cast<float>(r->y), pageHeight);
            // Both terms become float before the addition, so large values cannot overflow an int.
            r->u2 = ratio(static_cast<float>(r->x) + static_cast<float>(footprintWidth), pageWidth);
            r->v2 = ratio(static_cast<float>(r->y) + static_cast<float>(footprintHeight), pageHeight);
        }
        return true;
    }

    std::string_view text;
    std::string folder;
    // Owned by the parser until Parse returns it or disposes it.
    spAtlas* atlas = nullptr;
    spAtlasPage* page = nullptr; // the page whose header is being read
    spAtlasPage* lastPage = nullptr;
    spAtlasRegion* region = nullptr; // the region whose keys are being read
    spAtlasRegion* lastRegion = nullptr;
    std::vector<PendingRegion> pending;
    Place place = Place::BetweenPages;
};

} // namespace

// data is read only during the call. The caller owns the result and releases it with
// spAtlas_dispose.
spAtlas* spAtlas_create(const char* data, int length, const char* dir, void* rendererObject)
{
    return AtlasParser(data, length, dir, rendererObject).Parse();
}

spAtlas* spAtlas_createFromFile(const char* path, void* rendererObject)
{
    if (!path)
        return nullptr;
    const std::string_view full(path);
    const std::size_t separator = full.find_last_of("/\\");
    std::string dir;
    // "art/hero.atlas" gives "art". A separator at position 0 is kept, so "/hero.atlas" gives "/"
    // and not an empty folder, which would make page paths relative.
    if (separator != std::string_view::npos)
        dir = std::string(full.substr(0, separator == 0 ? 1 : separator));
    int length = 0;
    char* data = _spUtil_readFile(path, &length);
    if (!data)
        return nullptr;
    spAtlas* atlas = spAtlas_create(data, length, dir.c_str(), rendererObject);
    // The file buffer is released whether or not parsing succeeded.
    _spFree(data);
    return atlas;
}

// Also cleans up after a failed parse, so it must cope with an atlas that is only partly built.
// Null does nothing.
void spAtlas_dispose(spAtlas* self)
{
    if (!self)
        return;
    for (spAtlasPage* page = self->pages; page;)
    {
        // next is read before the page is deleted, as the link lives inside it.
        spAtlasPage* next = page->next;
        // Called for each page in the list, including one whose header failed before its texture
        // was requested.
        _spAtlasPage_disposeTexture(page);
        SpineText::Free(page->name);
        delete page;
        page = next;
    }
    for (spAtlasRegion* region = self->regions; region;)
    {
        spAtlasRegion* next = region->next;
        SpineText::Free(region->name);
        delete[] region->splits;
        delete[] region->pads;
        delete region;
        region = next;
    }
    delete self;
}

// A linear, case-sensitive search in file order: when names repeat, the first region wins. The
// region still belongs to the atlas and goes away with it.
spAtlasRegion* spAtlas_findRegion(const spAtlas* self, const char* name)
{
    if (!self || !name)
        return nullptr;
    for (spAtlasRegion* region = self->regions; region; region = region->next)
        if (std::strcmp(region->name, name) == 0)
            return region;
    return nullptr;
}

} // namespace Vesk
