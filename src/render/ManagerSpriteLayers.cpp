#include "render/ManagerSpriteLayers.hpp"

#include "core/GameObject.hpp"
#include "render/FrameUniformFlags.hpp"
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
                for (const SpriteEntry& entry : group)
                {
                    if (entry.alive && *entry.alive && entry.sprite)
                        batch.Add(entry.sprite, shader);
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
