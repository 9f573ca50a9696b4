#include "render/TextureCover.hpp"

#include <algorithm>
#include <vector>

#include <GL/glew.h>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "render/Mesh.hpp"
#include "render/Texture.hpp"

namespace Vesk
{
namespace
{

// Texels [x0, x1) x [y0, y1), bottom row first.
// The texels read back at once when a cover is built.
constexpr int ReadBackBandTexels = 64 * 1024;

struct Rectangle
{
    int x0, y0, x1, y1;
};

// The rectangles of blocks (block x block texels) that hold a texel with alpha above 0 or touch one: a
// texel next to a visible one may be sampled for it (a linear filter, or a nearest one at a rounding).
// Each row of blocks becomes runs of needed blocks, and a run goes on downwards while the rows below it
// have the same run.
std::vector<Rectangle> NeededRectangles(const std::vector<std::uint8_t>& alpha, int width, int height, int block)
{
    const int columns = (width + block - 1) / block, rows = (height + block - 1) / block;
    const auto needed = [&](int bx, int by) {
        const int x0 = std::max(bx * block - 1, 0), x1 = std::min((bx + 1) * block + 1, width);
        const int y0 = std::max(by * block - 1, 0), y1 = std::min((by + 1) * block + 1, height);
        for (int y = y0; y < y1; ++y)
        {
            const std::uint8_t* row = alpha.data() + static_cast<std::size_t>(y) * width;
            for (int x = x0; x < x1; ++x)
            {
                if (row[x] != 0)
                    return true;
            }
        }
        return false;
    };

    struct Open
    {
        int from, to, firstRow;
    };
    std::vector<Rectangle> done;
    std::vector<Open> open;
    const auto close = [&](const Open& run, int endRow) {
        done.push_back({run.from * block, run.firstRow * block, std::min(run.to * block, width),
                        std::min(endRow * block, height)});
    };
    for (int by = 0; by <= rows; ++by)
    {
        std::vector<std::pair<int, int>> runs;
        for (int bx = 0; by < rows && bx < columns;)
        {
            if (!needed(bx, by))
            {
                ++bx;
                continue;
            }
            const int from = bx;
            while (bx < columns && needed(bx, by))
                ++bx;
            runs.emplace_back(from, bx);
        }
        std::vector<Open> still;
        for (const Open& run : open)
        {
            auto same = std::find(runs.begin(), runs.end(), std::pair{run.from, run.to});
            if (same != runs.end())
            {
                still.push_back(run);
                runs.erase(same);
            }
            else
                close(run, by);
        }
        for (const auto& [from, to] : runs)
            still.push_back({from, to, by});
        open = std::move(still);
    }
    return done;
}

// The rectangles as one strip in the square's vertex order, joined by repeated vertices (the triangles
// between two rectangles have no area).
std::unique_ptr<Mesh> StripOf(const std::vector<Rectangle>& rectangles, int width, int height)
{
    auto mesh = std::make_unique<Mesh>(MeshPrimitive::TriangleStrip, "Square cover");
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    for (const Rectangle& r : rectangles)
    {
        const float u0 = static_cast<float>(r.x0) / w, u1 = static_cast<float>(r.x1) / w;
        const float v0 = static_cast<float>(r.y0) / h, v1 = static_cast<float>(r.y1) / h;
        const auto first = static_cast<std::uint16_t>(mesh->positions.size());
        if (first > 0)
        {
            mesh->indices.push_back(static_cast<std::uint16_t>(first - 1));
            mesh->indices.push_back(first);
        }
        for (const glm::vec2 uv : {glm::vec2(u1, v0), glm::vec2(u1, v1), glm::vec2(u0, v0), glm::vec2(u0, v1)})
        {
            mesh->indices.push_back(static_cast<std::uint16_t>(mesh->positions.size()));
            mesh->positions.emplace_back(uv - glm::vec2(0.5f), 1.0f);
            mesh->colours.emplace_back(1.0f);
            mesh->texCoords.push_back(uv);
        }
    }
    mesh->count = static_cast<int>(mesh->indices.size());
    mesh->Finalize();
    return mesh;
}

std::unique_ptr<Mesh> Build(const Texture& texture)
{
    const int width = texture.width, height = texture.height;
    if (texture.Id() == 0 || width < 1 || height < 1)
        return nullptr;
    GLint minify = 0;
    glGetTextureParameteriv(texture.Id(), GL_TEXTURE_MIN_FILTER, &minify);
    if (minify != GL_NEAREST && minify != GL_LINEAR)
        return nullptr; // mipmaps sample wider than a texel's neighbours
    if (!glGetTextureSubImage)
        return nullptr; // a context without it cannot read the texture back
    // Only the alpha channel counts; reading it back a band of rows at a time keeps a large texture's
    // read-back at a quarter of its size.
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(width) * height);
    const int bandRows = std::max(1, std::min(height, ReadBackBandTexels / width));
    std::vector<std::uint8_t> band(static_cast<std::size_t>(width) * bandRows * 4);
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (int y = 0; y < height; y += bandRows)
    {
        const int rows = std::min(bandRows, height - y);
        const std::size_t texels = static_cast<std::size_t>(width) * rows;
        glGetTextureSubImage(texture.Id(), 0, 0, y, 0, width, rows, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                             static_cast<GLsizei>(texels * 4), band.data());
        std::uint8_t* out = alpha.data() + static_cast<std::size_t>(y) * width;
        for (std::size_t i = 0; i < texels; ++i)
            out[i] = band[i * 4 + 3];
    }
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);

    // About 64 blocks along the longer side, coarser until the cover has few enough rectangles (each
    // costs the rasteriser a little per instance).
    const int longer = std::max(width, height);
    for (int block = std::max(8, (longer + 63) / 64); block < 2 * longer; block *= 2)
    {
        const std::vector<Rectangle> rectangles = NeededRectangles(alpha, width, height, block);
        if (static_cast<int>(rectangles.size()) > TextureCover::MaxRectangles)
            continue;
        double shown = 0.0;
        for (const Rectangle& r : rectangles)
            shown += static_cast<double>(r.x1 - r.x0) * (r.y1 - r.y0);
        if (rectangles.empty() || shown > (1.0 - TextureCover::MinClearShare) * width * height)
            return nullptr;
        return StripOf(rectangles, width, height);
    }
    return nullptr;
}

} // namespace

TextureCover::TextureCover() = default;
TextureCover::~TextureCover() = default;

Mesh* TextureCover::For(const Texture& texture)
{
    const auto found = covers_.find(&texture);
    if (found != covers_.end() && found->second.id == texture.Id() && found->second.width == texture.width &&
        found->second.height == texture.height && found->second.path == texture.path)
        return found->second.mesh.get();
    Entry& entry = covers_[&texture];
    entry = {texture.Id(), texture.width, texture.height, texture.path, Build(texture)};
    return entry.mesh.get();
}

} // namespace Vesk
