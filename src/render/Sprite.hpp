#pragma once

#include <array>

#include "core/ComponentBase.hpp"
#include "render/SpriteEnums.hpp"

namespace Vesk
{

class Source;
class Transform;

enum class SpriteKey
{
    LayerType,
    LayerPrecedence,
    Parallax,
    ObjectLight,
    Shader,
    Flip,
    Color
};

// Every sprite of a level has this level of properties.
template <> inline constexpr std::size_t PropertyInlineBytes<SpriteKey> = 432;

// The base of every drawable component: draw layer, order within the layer, parallax, light factor,
// shader, flips and colour. A sprite does not draw itself in the frame loop: every frame a sprite of a
// started, visible object whose alpha is not zero posts its registration; the graphics system rebuilds
// the sprite's source when the sprite is dirty and files it with the sprite-layer manager, which draws it
// in layer and precedence order in the next draw pass. The source is first built when the object is
// attached. Each concrete sprite owns its source (`source`): a sprite sheet keeps it inside itself, the
// others delete it in their destructors.
// Main thread only once its object is live.
class Sprite : public PropertyLevel<Sprite, Component, SpriteKey>
{
public:
    explicit Sprite(GameObject* owner = nullptr);
    Sprite(const Hash_String& family, GameObject* owner);
    Sprite(const Sprite& other);
    Sprite(const Sprite& prototype, const nlohmann::json& object);

    static const Hash_String& Family();
    // "LayerType" Midground, "LayerPrecedence" 0, "Parallax" 0, "ObjectLight" 0, "Shader" Color,
    // "Flip" {"X" false, "Y" false}, "Color" {"R", "G", "B", "A" 1}. The concrete sprites' forms hold
    // them under their type name.
    static const PropertyTable<SpriteKey>& Table();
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

    Bound<DrawLayerConversion> layer = Bind<DrawLayerConversion>(SpriteKey::LayerType);
    Bound<int> precedence = Bind<int>(SpriteKey::LayerPrecedence);
    Bound<float> parallax = Bind<float>(SpriteKey::Parallax);
    Bound<float> objectLight = Bind<float>(SpriteKey::ObjectLight);
    Bound<ShaderTypeConversion> shader = Bind<ShaderTypeConversion>(SpriteKey::Shader);
    Bound<bool> flipX = Bind<bool>(SpriteKey::Flip);
    Bound<bool> flipY = Bind(SpriteKey::Flip, &PropertyPair<bool, bool>::second);
    Bound<std::array<float, 4>> colorProperty = Bind(SpriteKey::Color, &PropertyArray<float, 4>::values);
    std::array<float, 4> color = *colorProperty;
    Transform* transform = nullptr;
    bool dirty = false;
    Source* source = nullptr; // owned by the concrete sprite (see above)
};

} // namespace Vesk
