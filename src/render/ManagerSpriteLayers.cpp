#include "render/ManagerSpriteLayers.hpp"

#include "core/GameObject.hpp"
#include "render/FrameUniformFlags.hpp"
#include "core/Transform.hpp"
#include "render/Source.hpp"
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
    if (!last_.group || last_.layer != layer || last_.precedence != *sprite->precedence || last_.shader != shader)
    {
        last_.group = &GetOrder(layer, *sprite->precedence).groups[shader];
        last_.layer = layer;
        last_.precedence = *sprite->precedence;
        last_.shader = shader;
    }
    last_.group->push_back({sprite, owner ? owner->alive : nullptr});
}

namespace
{

// The draw pass walks sprites scattered over the heap; asking for the next ones' memory early lets the
// loads overlap instead of stalling one sprite at a time.
void Prefetch(const std::vector<SpriteEntry>& group, std::size_t i)
{
    constexpr std::size_t Far = 8, Near = 4;
    if (i + Far < group.size())
    {
        const Sprite* far = group[i + Far].sprite;
        __builtin_prefetch(far);
        __builtin_prefetch(reinterpret_cast<const char*>(far) + 64);
        __builtin_prefetch(reinterpret_cast<const char*>(far) + 128);
        __builtin_prefetch(reinterpret_cast<const char*>(far) + 192);
        __builtin_prefetch(group[i + Far].alive.get());
    }
    if (i + Near < group.size())
    {
        const Sprite* near = group[i + Near].sprite;
        if (near->transform)
        {
            __builtin_prefetch(near->transform);
            __builtin_prefetch(&near->transform->matrix);
        }
        if (near->source)
        {
            __builtin_prefetch(near->source);
            __builtin_prefetch(reinterpret_cast<const char*>(near->source) + 64);
        }
        __builtin_prefetch(near->layer);
        __builtin_prefetch(near->parallax);
        __builtin_prefetch(near->shader);
    }
}

} // namespace

void ManagerSpriteLayers::Draw()
{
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
                const std::size_t count = group.size();
                for (std::size_t i = 0; i < count; ++i)
                {
                    Prefetch(group, i);
                    const SpriteEntry& entry = group[i];
                    if (entry.alive && *entry.alive && entry.sprite)
                        batch.Add(entry.sprite);
                }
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
            for (auto& [shader, group] : order.groups)
                group.clear();
        }
    }
    batch.ReleaseProgram();
    BatchColorCorrection().Reset();
    SpineColorCorrection().Reset();
}

} // namespace Vesk
