// What the level loader asks of a tile map's sprites: whether a map collides and which sheet frame a
// tile shows. Filled into the loader's hooks before main.

#include "core/GameObject.hpp"
#include "core/LoaderHooks.hpp"
#include "render/SpriteSheet.hpp"

namespace Vesk
{
namespace
{

// Maps drawn in the layer the player walks in collide; the others are scenery.
bool TileMapCollides(const GameObject& archetype)
{
    auto* sprite = dynamic_cast<Sprite*>(archetype.FindComponent(Sprite::Family()));
    return sprite && sprite->LayerText() == "Midground";
}

std::optional<unsigned> TileFrame(const GameObject& tile)
{
    const SpriteSheet* sheet = tile.GetComponent<SpriteSheet>();
    return sheet ? std::optional<unsigned>(sheet->frame) : std::nullopt;
}

// Both the shown cell and "Frame", so the tile is saved with the frame it shows.
void ShowTileFrame(GameObject& tile, unsigned frame)
{
    SpriteSheet* sheet = tile.GetComponent<SpriteSheet>();
    if (!sheet)
        return;
    *sheet->frameProperty = frame;
    sheet->frame = frame;
    sheet->dirty = true;
}

const bool tileSpritesHooked = [] {
    LoaderHooks& hooks = GetLoaderHooks();
    hooks.tileMapCollides = &TileMapCollides;
    hooks.tileFrame = &TileFrame;
    hooks.showTileFrame = &ShowTileFrame;
    return true;
}();

} // namespace
} // namespace Vesk
