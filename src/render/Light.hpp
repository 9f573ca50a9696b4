#pragma once

#include "core/Component.hpp"

namespace Vesk
{

// Places a light on its object: a square of side "Strength" (world units, or HUD units when the object's
// sprite is on the HUD layer) centred on the object and turned with it, showing the PNG image named by
// "Texture" tinted by "R", "G", "B", "A" (each may exceed 1, which is what makes bloom), blended into the
// light map by "Blend_Type" ("Add", "Subtract" or "Multiply"). A light without a texture is disabled when
// it starts; while enabled, every update of its object posts its registration, so it is drawn in the next
// frame's light pass. Main thread only once its object is live.
class Light : public Component
{
public:
    explicit Light(GameObject* owner = nullptr);
    Light(const Light& other);
    Light(const Light& prototype, const nlohmann::json& object);

    static const Hash_String& Family();
    // 0 "Strength", 1 "Texture", 2 "Blend_Type", 3 "R", 4 "G", 5 "B", 6 "A".
    static const std::string* PropertyNames(int key);

    nlohmann::json SerializeDiff(const Component& other) const override;
    Component* CreateFromJson(const nlohmann::json& object) const override { return new Light(*this, object); }
    Component* Clone() const override { return new Light(*this); }
    bool DrawImGui() override;
    NamedJson SerializeRelative(const Component& archetype) const override
    {
        return SerializeRelativeWith(archetype, SerializeDiff(archetype));
    }
    NamedJson Serialize() const override { return SerializeWith(properties); }
    // Disables the light when its "Texture" text is empty.
    void Start() override;
    // Posts the light's registration (a ComponentHandleMessageData naming it) while it is enabled.
    void Update(float dt) override;
    void Draw() override {}
    void SpareHook() override {}
    // The inspector: blend type, strength, texture (the ".png" files of the light-texture folder) and
    // the colour, as a slider and as typed values. Needs a Dear ImGui frame.
    void EditorWindow(unsigned index) override;

    PropertyVariables properties;
    float* strength;
    Hash_String* texture;
    Hash_String* blendType;
    float* r;
    float* g;
    float* b;
    float* a;

private:
    void BindValues();
};

} // namespace Vesk
