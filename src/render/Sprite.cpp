/*
 * Supplies the property defaults that drawable components share and the step that queues a sprite
 * for drawing. SetOwner ties the sprite to its object and transform, and Draw then posts a message
 * instead of rendering. Values set through the commit functions and SetColor are limited before
 * they are stored.
 */
#include "render/Sprite.hpp"

#include <algorithm>

#include "core/GameObject.hpp"
#include "core/Transform.hpp"

namespace Vesk
{

const Hash_String& Sprite::Family()
{
    static const Hash_String family("Sprite");
    return family;
}

const PropertyTable<SpriteKey>& Sprite::Table()
{
    static const PropertyTable<SpriteKey> table{
        Field(SpriteKey::LayerType, "LayerType", DrawLayerConversion(DrawLayer::Midground)),
        Field(SpriteKey::LayerPrecedence, "LayerPrecedence", 0),
        Field(SpriteKey::Parallax, "Parallax", 0.0f),
        Field(SpriteKey::ObjectLight, "ObjectLight", 0.0f),
        Field(SpriteKey::Shader, "Shader", ShaderTypeConversion(SpriteShaderType::Color)),
        FieldPair(SpriteKey::Flip, "Flip", "X", false, "Y", false),
        FieldArray<float, 4>(SpriteKey::Color, "Color", {"R", "G", "B", "A"}, {1.0f, 1.0f, 1.0f, 1.0f}),
    };
    return table;
}

Sprite::Sprite(GameObject* owner) : Sprite(Family(), owner) {}

Sprite::Sprite(const Hash_String& family, GameObject* owner) : PropertyLevel(family) { SetOwner(owner); }

// Only the base is copied: `transform` and `source` start null, so the copy does not share the
// other sprite's source.
Sprite::Sprite(const Sprite& other) : PropertyLevel(other) {}

Sprite::Sprite(const Sprite& prototype, const nlohmann::json& object) : PropertyLevel(prototype, object) {}

void Sprite::SetOwner(GameObject* newOwner)
{
    if (!newOwner)
        return;
    owner = newOwner;
    transform = newOwner->GetComponent<Transform>();
    if (!transform)
        Trace("Parent of Sprite Component has no Transform.", 1);
}

void Sprite::Draw()
{
    if (!owner || color[3] == 0.0f)
        return;
    // Retries a lookup that found no transform earlier; the message is posted even if this one
    // fails too.
    if (!transform)
        SetOwner(owner);
    (new ComponentHandleMessageDataSprite(this))->Post();
}

void Sprite::CommitParallax(float value) { *parallax = value < -1.0f ? 1.0f : value; }

void Sprite::CommitLightFactor(float value) { *objectLight = std::clamp(value, 0.0f, 1.0f); }

void Sprite::SetColor(const std::array<float, 4>& rgba)
{
    // A negative alpha becomes exactly 0, the value Draw tests: {1.5, -0.2, 0.5, -1} is stored as
    // {1, 0, 0.5, 0} and posting stops.
    for (std::size_t i = 0; i < 4; ++i)
        color[i] = rgba[i] < 0.0f ? 0.0f : std::min(rgba[i], 1.0f);
    *colorProperty = color;
}

} // namespace Vesk
