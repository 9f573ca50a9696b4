#pragma once

#include <array>

#include "core/Component.hpp"
#include "core/PropertyArray.hpp"
#include "core/PropertyPair.hpp"
#include "render/SpriteEnums.hpp"

namespace Vesk
{

class Source;
class Transform;

// The base of every drawable component: draw layer, order within the layer, parallax, light factor,
// shader, flips and colour. A sprite does not draw itself in the frame loop: every frame a sprite of a
// started, visible object whose alpha is not zero posts its registration; the graphics system rebuilds
// the sprite's source when the sprite is dirty and files it with the sprite-layer manager, which draws it
// in layer and precedence order in the next draw pass. The source is first built when the object is
// attached. Each concrete sprite owns its source (`source`) and deletes it in its destructor.
// Main thread only once its object is live.
class Sprite : public Component
{
public:
    explicit Sprite(GameObject* owner = nullptr);
    Sprite(const Hash_String& family, GameObject* owner);
    Sprite(const Sprite& other);
    Sprite(const Sprite& prototype, const nlohmann::json& object);

    static const Hash_String& Family();
    // 0 "LayerType", 1 "LayerPrecedence", 2 "Parallax", 3 "ObjectLight", 4 "Shader", 5 "Flip", 6 "X",
    // 7 "Y", 8 "Color", 9 "R", 10 "G", 11 "B", 12 "A".
    static const std::string* PropertyNames(int key);

    nlohmann::json SerializeDiff(const Component& other) const override;
    bool DrawImGui() override;
    NamedJson SerializeRelative(const Component& archetype) const override;
    NamedJson Serialize() const override;
    // The source's view test; false without a source or a transform.
    bool IsInView(Transform* transform) override = 0;
    void Start() override { SetOwner(owner); }
    void Update(float) override {}
    // Posts the sprite's registration for the next draw pass (nothing without an owner or at alpha 0).
    void Draw() override;
    void SpareHook() override {}
    // Stores the owner and finds its Transform ("Parent of Sprite Component has no Transform." when none).
    // A null owner changes nothing.
    void SetOwner(GameObject* newOwner) override;

    // Draws the sprite now through its source.
    virtual void Render() = 0;
    virtual bool GetFlipX() const { return *flipX; }
    virtual bool GetFlipY() const { return *flipY; }
    // Sets the source's program, mesh and texture from the properties and clears dirty.
    virtual void RebuildSource() = 0;
    virtual void SetFlipX(bool value) { *flipX = value; }
    virtual void SetFlipY(bool value) { *flipY = value; }

    // Clamps each channel to [0, 1] and writes both the colour and the "Color" property.
    void SetColor(const std::array<float, 4>& rgba);
    const std::string& LayerText() const { return layer->text; }

    // The inspector's shared block of sprite fields (a "Sprite" tree node). Needs a Dear ImGui frame.
    static void DrawSpriteEditor(Sprite& sprite);
    // What the inspector stores for a committed entry: a parallax below -1 becomes 1; a light factor is
    // clamped to [0, 1].
    void CommitParallax(float value);
    void CommitLightFactor(float value);

    PropertyVariables spriteProperties;
    DrawLayerConversion* layer;
    int* precedence;
    float* parallax;
    float* objectLight;
    ShaderTypeConversion* shader;
    bool* flipX;
    bool* flipY;
    std::array<float, 4>* colorProperty;
    std::array<float, 4> color{1.0f, 1.0f, 1.0f, 1.0f};
    Transform* transform = nullptr;
    bool dirty = false;
    Source* source = nullptr; // owned by the concrete sprite

protected:
    // Own properties of a concrete sprite merged over the sprite's, named with the type name.
    NamedJson SerializeSprite(const PropertyVariables& own) const;
    NamedJson SerializeSpriteRelative(const Component& archetype, const nlohmann::json& ownDiff) const;

private:
    void BindValues();
};

} // namespace Vesk
