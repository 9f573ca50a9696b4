#pragma once

#include "render/SourceSpine.hpp"
#include "render/Sprite.hpp"

namespace Vesk
{

enum class SpriteSpineKey
{
    SpineJson,
    SpineAtlas,
    MixTime,
    Scalar
};

// Draws a Spine skeleton: "SpineJSON" (the skeleton file), "SpineAtlas" (its atlas), "MixTime" (the
// default mix between animations, seconds) and "Scalar" (the skeleton's scale, above 0). The source
// loads the skeleton when the sprite is rebuilt (at attach, or when dirty at a registration) with both
// paths given; animations are requested through the object's AnimationSpine, and the sprite's update
// advances them. Data should use "Shader": "Texture".
class SpriteSpine : public ComponentBase<SpriteSpine, Sprite, SpriteSpineKey>
{
public:
    SpriteSpine();
    // A copy whose new source shares only the program (the skeleton loads at the next rebuild).
    SpriteSpine(const SpriteSpine& other);
    SpriteSpine(const SpriteSpine& prototype, const nlohmann::json& object);
    // Deletes the source.
    ~SpriteSpine() override;

    static const Hash_String& TypeName();
    // "SpineJSON" "", "SpineAtlas" "", "MixTime" 0, "Scalar" 0.
    static const PropertyTable<SpriteSpineKey>& Table();

    // The source's view test; false without a source.
    bool IsInView(Transform* transformToTest) override;
    // Advances the animation state by dt times the source's time scale (with a loaded skeleton), then
    // clears the source's justSet.
    void Update(float dt) override;
    // "<index>. Spine Sprite": file choosers, "ResetTextures", mix time, scale and the shared block.
    void EditorWindow(unsigned index) override;
    // Poses and draws the skeleton through the source.
    void Render() override;
    // With both paths given: the program from "Shader", then the source reloads the skeleton. Clears dirty.
    void RebuildSource() override;

    // What the inspector stores for a committed mix time or scale: clamped to [0, 3], sprite dirty.
    void CommitMixTime(float value);
    void CommitScalar(float value);

    // The source as its own kind (the constructors make it one).
    SourceSpine* SpineSource() const { return static_cast<SourceSpine*>(source); }

    Bound<Hash_String> json = Bind<Hash_String>(SpriteSpineKey::SpineJson);
    Bound<Hash_String> atlas = Bind<Hash_String>(SpriteSpineKey::SpineAtlas);
    Bound<float> mixTime = Bind<float>(SpriteSpineKey::MixTime);
    Bound<float> scalar = Bind<float>(SpriteSpineKey::Scalar);

private:
    // Makes the panel forget the sprite it shows when that is this one (defined with the panel).
    static void ForgetPanel(const SpriteSpine* sprite);
};

} // namespace Vesk
