#pragma once

#include "core/ComponentBase.hpp"

namespace Vesk
{

enum class LightKey
{
    Strength,
    Texture,
    BlendType,
    R,
    G,
    B,
    A
};

// Places a light on its object: a square of side "Strength" (world units, or HUD units when the object's
// sprite is on the HUD layer) centred on the object and turned with it, showing the PNG image named by
// "Texture" tinted by "R", "G", "B", "A" (each may exceed 1, which is what makes bloom), blended into the
// light map by "Blend_Type" ("Add", "Subtract" or "Multiply"). A light without a texture is disabled when
// it starts; while enabled, every update of its object posts its registration, so it is drawn in the next
// frame's light pass. Main thread only once its object is live.
class Light : public ComponentBase<Light, Component, LightKey>
{
public:
    explicit Light(GameObject* owner = nullptr) : ComponentBase(Family(), owner) {}
    Light(const Light& other) : ComponentBase(other) {}
    Light(const Light& prototype, const nlohmann::json& object) : ComponentBase(prototype, object) {}

    static const Hash_String& Family();
    // "Strength" 0, "Texture" "", "Blend_Type" "", "R", "G", "B", "A" 1.
    static const PropertyTable<LightKey>& Table();

    // Disables the light when its "Texture" text is empty.
    void Start() override;
    // Posts the light's registration (a ComponentHandleMessageData naming it) while it is enabled.
    void Update(float dt) override;
    void Draw() override {}
    void SpareHook() override {}
    // The inspector: blend type, strength, texture (the ".png" files of the light-texture folder) and
    // the colour, as a slider and as typed values. Needs a Dear ImGui frame.
    void EditorWindow(unsigned index) override;

    Bound<float> strength = Bind<float>(LightKey::Strength);
    Bound<Hash_String> texture = Bind<Hash_String>(LightKey::Texture);
    Bound<Hash_String> blendType = Bind<Hash_String>(LightKey::BlendType);
    Bound<float> r = Bind<float>(LightKey::R);
    Bound<float> g = Bind<float>(LightKey::G);
    Bound<float> b = Bind<float>(LightKey::B);
    Bound<float> a = Bind<float>(LightKey::A);
};

} // namespace Vesk
