#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "render/Manager.hpp"
#include "render/SpriteBatch.hpp"

namespace Vesk
{

class Sprite;

// One sprite filed for this frame's draw, with a weak hold on its object (entries of objects destroyed
// after registering are skipped).
struct SpriteEntry
{
    Sprite* sprite;
    std::shared_ptr<bool> alive;
};

// A draw-order entry of a layer (a "LayerPrecedence" value): drawn only once enabled, which an attach of a
// sprite of that layer and order does (GraphicsSystem). Its shader groups are the frame's registrations
// by "Shader" text; the entry and its flag survive from frame to frame, the lists do not.
struct LayerOrder
{
    bool enabled = false;
    std::map<std::string, std::vector<SpriteEntry>> groups;
};

// One draw layer: switched off and on by the editor; its orders drawn in ascending order.
struct SpriteLayer
{
    bool enabled = true;
    std::map<int, LayerOrder> orders;
};

// Place 5 of the graphics managers: every frame's registered sprites, drawn by layer (Background,
// Midground, Foreground, HUD), by order within the layer and by shader group through the instanced batch,
// then forgotten. Main thread only.
class ManagerSpriteLayers final : public Manager
{
public:
    // The four layers, all enabled.
    ManagerSpriteLayers();

    void Init() override {}
    void Update(float) override {}
    void Shutdown() override {}
    // Empties every shader group (orders and flags stay), unbinds the batch's program and resets the
    // per-frame colour-correction flags of the batch and of the skeletal sprites.
    void Clear() override;
    // Draws every live registration of every enabled layer and order, then Clear.
    void Draw() override;

    // Files the sprite for this frame in its layer, order and shader group, creating a missing order
    // (disabled) or group. Null is ignored.
    void AddSprite(Sprite* sprite);
    // A layer by number (0 to 3); any other number is created empty and enabled on first use.
    SpriteLayer* GetLayer(int layer);
    // The draw-order entry of a layer, created (disabled) when missing.
    LayerOrder& GetOrder(int layer, int precedence);

    SpriteBatch batch;

private:
    std::map<int, std::unique_ptr<SpriteLayer>> layers_;
    // The group the last sprite was filed in (entries and groups are never erased, so it stays valid):
    // consecutive sprites of one layer, order and shader skip the look-ups.
    struct LastGroup
    {
        int layer = -1;
        int precedence = 0;
        std::string shader;
        std::vector<SpriteEntry>* group = nullptr;
    } last_;
};

} // namespace Vesk
