/*
 * Sorts each frame's sprites into nested maps and draws them in key order: layer number, then
 * order, then shader text. AddSprite files a sprite through GetOrder and GetLayer, which create
 * whatever is missing. Draw walks the maps, passes live entries to the batch and ends with Clear,
 * so a sprite must be filed again for every frame it is to appear in. Clear empties the lists but
 * keeps the map nodes, which the pointer cached in last_ depends on.
 */
#include "render/ManagerSpriteLayers.hpp"

#include "core/GameObject.hpp"
#include "render/FrameUniformFlags.hpp"
#include "core/Transform.hpp"
#include "render/Sprite.hpp"

namespace Vesk
{

ManagerSpriteLayers::ManagerSpriteLayers()
{
    for (DrawLayer layer : {DrawLayer::Background, DrawLayer::Midground, DrawLayer::Foreground, DrawLayer::HUD})
        layers_.emplace(static_cast<int>(layer), std::make_unique<SpriteLayer>());
}

SpriteLayer* ManagerSpriteLayers::GetLayer(int layer)
{
    // Indexing inserts a null pointer for a number not seen before; the reference then lets the
    // new layer be stored without a second look-up.
    std::unique_ptr<SpriteLayer>& found = layers_[layer];
    if (!found)
        found = std::make_unique<SpriteLayer>();
    return found.get();
}

LayerOrder& ManagerSpriteLayers::GetOrder(int layer, int precedence) { return GetLayer(layer)->orders[precedence]; }

void ManagerSpriteLayers::AddSprite(Sprite* sprite)
{
    if (!sprite)
        return;
    GameObject* owner = sprite->GetOwner();
    const int layer = static_cast<int>(sprite->layer->value);
    const std::string& shader = sprite->shader->text;
    // The pointer is tested first because the initial key fields describe no real group. A change
    // in just one of the three keys forces a new look-up.
    if (!last_.group || last_.layer != layer || last_.precedence != *sprite->precedence || last_.shader != shader)
    {
        last_.group = &GetOrder(layer, *sprite->precedence).groups[shader];
        last_.layer = layer;
        last_.precedence = *sprite->precedence;
        last_.shader = shader;
    }
    // A sprite without an owner gets a null flag, and Draw skips it just as it skips one whose
    // object is gone.
    last_.group->push_back({sprite, owner ? owner->alive : nullptr});
}

namespace
{

// The pass walks sprites scattered over the heap: asking early for the memory of the sprites a few
// places ahead lets those loads overlap with the work on the current one.
void PrefetchAhead(const std::vector<SpriteEntry>& group, std::size_t i)
{
    constexpr std::size_t Far = 8, Near = 3;
    // With 10 entries and i = 0, entry 8 is fetched here and entry 3 below; from i = 2 on nothing
    // lies 8 ahead. Prefetching a stale address does not fault, so no alive test is needed here.
    if (i + Far < group.size())
    {
        const auto* far = reinterpret_cast<const char*>(group[i + Far].sprite);
        for (int line = 0; line < 5; ++line)
            __builtin_prefetch(far + 64 * line);
        __builtin_prefetch(group[i + Far].alive.get());
    }
    // Only a live sprite's fields are read: the sprite of an object destroyed since it was queued is
    // freed memory.
    if (i + Near < group.size() && group[i + Near].alive && *group[i + Near].alive && group[i + Near].sprite)
    {
        const Sprite* near = group[i + Near].sprite;
        __builtin_prefetch(near->source);
        __builtin_prefetch(near->layer);
        __builtin_prefetch(near->parallax);
        __builtin_prefetch(near->objectLight);
        __builtin_prefetch(near->flipX);
        if (const Transform* transform = near->transform)
        {
            __builtin_prefetch(transform);
            __builtin_prefetch(&transform->matrix);
            __builtin_prefetch(transform->rotation);
            __builtin_prefetch(transform->height);
        }
    }
}

} // namespace

void ManagerSpriteLayers::Draw()
{
    batch.BeginPass();
    for (auto& [number, layer] : layers_)
    {
        if (!layer->enabled)
            continue;
        for (auto& [precedence, order] : layer->orders)
        {
            if (!order.enabled)
                continue;
            for (auto& [shader, group] : order.groups)
            {
                if (group.empty())
                    continue;
                // Hashed once per group: the batch tells shaders apart by hash.
                const Hash_String name(shader);
                for (std::size_t i = 0; i < group.size(); ++i)
                {
                    PrefetchAhead(group, i);
                    const SpriteEntry& entry = group[i];
                    if (entry.alive && *entry.alive && entry.sprite)
                        batch.Add(entry.sprite, name);
                }
                // Flushed before the next group starts, so that sprites of a later shader or order
                // cannot join this batch.
                batch.Flush();
            }
        }
    }
    Clear();
}

void ManagerSpriteLayers::Clear()
{
    for (auto& [number, layer] : layers_)
    {
        for (auto& [precedence, order] : layer->orders)
        {
            // Emptying a vector keeps its capacity, so later frames can refill the group without
            // allocating again.
            for (auto& [shader, group] : order.groups)
                group.clear();
        }
    }
    batch.ReleaseProgram();
    BatchColorCorrection().Reset();
    SpineColorCorrection().Reset();
}

} // namespace Vesk
