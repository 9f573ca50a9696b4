#pragma once

#include <array>

#include "core/Component.hpp"
#include "core/PropertyArray.hpp"
#include "core/PropertyPair.hpp"
#include "render/SpriteEnums.hpp"

namespace Vesk
{

class Transform;

// The base of every drawable component: draw layer, order within the layer, parallax, light factor,
// shader, flips and colour. Every frame a sprite of a started, visible object whose alpha is not zero
// posts its registration for the draw pass.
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
    void Start() override { SetOwner(owner); }
    void Update(float) override {}
    // Posts the sprite's registration for this frame's draw.
    void Draw() override;
    void SpareHook() override {}
    // Stores the owner and finds its Transform ("Parent of Sprite Component has no Transform." when none).
    void SetOwner(GameObject* newOwner) override;

    virtual void Render() = 0;
    virtual bool GetFlipX() const { return *flipX; }
    virtual bool GetFlipY() const { return *flipY; }
    virtual void RebuildSource() = 0;
    virtual void SetFlipX(bool value) { *flipX = value; }
    virtual void SetFlipY(bool value) { *flipY = value; }

    // Clamps each channel to [0, 1] and writes both the colour and the "Color" property.
    void SetColor(const std::array<float, 4>& rgba);
    const std::string& LayerText() const { return layer->text; }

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

protected:
    // Own properties of a concrete sprite merged over the sprite's, named with the type name.
    NamedJson SerializeSprite(const PropertyVariables& own) const;
    NamedJson SerializeSpriteRelative(const Component& archetype, const nlohmann::json& ownDiff) const;

private:
    void BindValues();
};

} // namespace Vesk
