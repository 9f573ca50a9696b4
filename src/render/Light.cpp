/*
 * Registers a prototype of Light, defines the property table behind its bound fields, and
 * announces enabled lights on the message bus. Start switches off a light that has no texture, and
 * Update then posts nothing for it.
 */
#include "render/Light.hpp"

#include "core/ComponentRegistry.hpp"
#include "core/MessageData.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Component, Light> lightPrototype;

} // namespace

const Hash_String& Light::Family()
{
    static const Hash_String family("Light");
    return family;
}

const PropertyTable<LightKey>& Light::Table()
{
    static const PropertyTable<LightKey> table{
        Field(LightKey::Strength, "Strength", 0.0f),
        Field(LightKey::Texture, "Texture", Hash_String("")),
        Field(LightKey::BlendType, "Blend_Type", Hash_String("")),
        Field(LightKey::R, "R", 1.0f),
        Field(LightKey::G, "G", 1.0f),
        Field(LightKey::B, "B", 1.0f),
        Field(LightKey::A, "A", 1.0f),
    };
    return table;
}

void Light::Start()
{
    if (texture->str().empty())
        SetEnabled(false);
}

void Light::Update(float)
{
    // Posted anew on each update, because the lighting manager empties its groups after drawing.
    if (IsEnabled())
        (new ComponentHandleMessageData(this))->Post();
}

} // namespace Vesk
