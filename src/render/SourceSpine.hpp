#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/spine/SkeletonData.hpp"
#include "render/Source.hpp"

namespace Vesk
{

class SpriteSpine;
class Texture;
struct spAnimationState;
struct spSkeleton;

// One vertex of a skeleton draw: position in the skeleton's space, page UV, colour.
struct SpineVertex
{
    float x, y, u, v, r, g, b, a;
};

// The triangles of one atlas page, in draw order. texture: the page's Texture (null when the page has
// none, as in headless programs).
struct SpineBatch
{
    std::vector<SpineVertex> vertices;
    Texture* texture = nullptr;
};

// A run of consecutive slots drawn with one blend mode: their triangles by page, pages in ascending
// GL texture handle order.
struct SpineRun
{
    spBlendMode blend = SP_BLEND_MODE_NORMAL;
    std::map<unsigned, SpineBatch> batches;
};

// The source of a SpriteSpine: owns the skeleton and animation state (each with its data) loaded from
// the sprite's "SpineAtlas" and "SpineJSON", and draws the skeleton's region and mesh attachments with
// the sprite's program ("Texture"). Slots are drawn in draw order; consecutive slots of one blend mode
// are grouped by atlas page, and a change of blend mode between slots first draws what is gathered, so
// every slot is drawn with its own mode's factors. Normal blending is restored after the skeleton.
// Main thread only; drawing needs the GL context, loading and posing do not.
class SourceSpine : public Source
{
public:
    // owner: the SpriteSpine (not owned). Time scale 1, no skeleton, no GL objects.
    explicit SourceSpine(Sprite* owner);
    // Disposes the skeleton and state with their data, and the GL objects.
    ~SourceSpine() override;

    // A source for another sprite sharing only the program.
    Source* Clone(Sprite* newOwner) const override;
    // Whether the skeleton's origin projects strictly inside (-2, 2) on both axes; false without an
    // owner, a transform or a program.
    bool IsVisible(Transform* transform) override;
    // Poses the skeleton from the animation state and draws it; nothing until an animation was set since
    // the last reload, nor after a failed load.
    void Draw(Transform* transform) override;

    // Loads anew from the owner's "SpineAtlas", "SpineJSON", "Scalar" and "MixTime". On failure `failed`
    // is set and "Spine has no animation!" posted (level 1). Either way no animation is set afterwards.
    void Reload();
    // Starts the named animation on track 0. Only when the skeleton has it are `hasAnimation`, `justSet`
    // and `playing` set; answers whether it was set. Nothing while `failed`.
    bool SetAnimation(const std::string& name, bool loop);

    // The CPU half of Draw: empties `events`, applies the state to the skeleton (which fills `events`)
    // and updates its world transform, then gathers the slots' triangles into `runs`. False (nothing
    // done) when Draw would draw nothing for want of an animation, a skeleton or a state.
    bool Pose();
    // Uploads the current batch into the vertex buffer (growing it when needed) and draws it.
    void FlushBatch();

    SpriteSpine* SpineOwner() const;

    spSkeleton* skeleton = nullptr;
    spAnimationState* state = nullptr;
    bool playing = false;
    bool failed = false;
    bool hasAnimation = false;
    bool justSet = false;
    float timeScale = 1.0f;
    std::vector<std::string> events; // names of the events fired by the last pose, in firing order
    std::vector<SpineRun> runs;      // what the last pose gathered
    int capacity = 0;                // vertices the vertex buffer holds room for
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;

private:
    void Dispose();
    void MakeBuffers();
    SpineBatch* current_ = nullptr;
    // Reused from draw to draw: one mesh's world vertices, and one batch split into its three blocks.
    std::vector<float> scratch_;
    std::vector<float> positions_, colours_, uvs_;
};

} // namespace Vesk
