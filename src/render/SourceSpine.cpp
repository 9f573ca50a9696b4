/*
 * Loads a Spine skeleton, poses it into triangles and draws them. Reload creates the skeleton and
 * its animation state, SetAnimation must then succeed before Pose yields anything, and Draw calls
 * Pose itself. Pose sorts the triangles into runs by blend mode and, within a run, into batches by
 * texture; Draw sends each batch through FlushBatch. current_ is the batch being filled or
 * flushed; it points into runs, so it is cleared whenever runs is emptied or a new run is added.
 * The GL buffers appear at the first flush and go with Dispose.
 */
#include "render/SourceSpine.hpp"

#include <GL/glew.h>
#include <glm/vec4.hpp>

#include "core/MessageData.hpp"
#include "core/Transform.hpp"
#include "platform/spine/Spine.hpp"
#include "render/FrameUniformFlags.hpp"
#include "render/ShaderProgram.hpp"
#include "render/SpineAnimationListener.hpp"
#include "render/SpineCache.hpp"
#include "render/SpriteSpine.hpp"
#include "render/Texture.hpp"

namespace Vesk
{
namespace
{

void SetBlend(spBlendMode mode)
{
    switch (mode)
    {
    case SP_BLEND_MODE_ADDITIVE:
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        break;
    case SP_BLEND_MODE_MULTIPLY:
        glBlendFunc(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case SP_BLEND_MODE_SCREEN:
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
        break;
    case SP_BLEND_MODE_NORMAL:
    default:
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        break;
    }
}

// The page's renderer object is cast without a check, so it must have been stored as a Texture. A
// missing region or page gives null, which Pose files under handle 0.
Texture* PageTexture(void* region)
{
    const auto* atlasRegion = static_cast<const spAtlasRegion*>(region);
    return atlasRegion && atlasRegion->page ? static_cast<Texture*>(atlasRegion->page->rendererObject) : nullptr;
}

} // namespace

SourceSpine::SourceSpine(Sprite* owner) : Source(owner) {}

SourceSpine::~SourceSpine()
{
    Dispose();
}

// The program alone is shared. The clone has no skeleton or animation and draws nothing until it
// is given its own through Reload and SetAnimation.
Source* SourceSpine::Clone(Sprite* newOwner) const
{
    auto* clone = new SourceSpine(newOwner);
    clone->program = program;
    return clone;
}

// Unchecked cast: the owner has to be a SpriteSpine, or null.
SpriteSpine* SourceSpine::SpineOwner() const { return static_cast<SpriteSpine*>(owner); }

void SourceSpine::Dispose()
{
    if (skeleton)
    {
        // The data pointer is taken first because it cannot be read from the skeleton once that is
        // freed. The data is freed as well, so it must belong to this source alone; the animation
        // state below follows the same order.
        spSkeletonData* data = skeleton->data;
        spSkeleton_dispose(skeleton);
        spSkeletonData_dispose(data);
        skeleton = nullptr;
    }
    if (state)
    {
        spAnimationStateData* data = state->data;
        spAnimationState_dispose(state);
        spAnimationStateData_dispose(data);
        state = nullptr;
    }
    if (vertexArray != 0)
        glDeleteVertexArrays(1, &vertexArray);
    if (vertexBuffer != 0)
        glDeleteBuffers(1, &vertexBuffer);
    // With the names back at 0, a repeated Dispose deletes nothing and the next flush makes new
    // buffers.
    vertexArray = vertexBuffer = 0;
    runs.clear();
    current_ = nullptr;
}

bool SourceSpine::IsVisible(Transform* transform)
{
    if (!owner || !transform || !program)
        return false;
    // The skeleton's extent plays no part here: its origin is projected and accepted within twice
    // the view's half size. An origin at x = 1.9 passes although the view ends at 1, which leaves
    // room for limbs reaching in from outside.
    computed = false;
    ComputeMatrix(transform);
    const glm::vec4 c = matrix * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    return c.x > -2.0f && c.x < 2.0f && c.y > -2.0f && c.y < 2.0f;
}

void SourceSpine::Reload()
{
    SpriteSpine* sprite = SpineOwner();
    if (!sprite)
        return;
    // Dispose deletes the buffer but keeps the capacity. Left at its old value, it would let a
    // smaller batch skip the allocation in FlushBatch and write to a new buffer that has no
    // storage.
    capacity = 0;
    Dispose();
    // A scale of 0 (the default) or below poses every vertex onto one point: the skeleton loads but can
    // never be seen, which is worth saying.
    if (!(*sprite->scalar > 0.0f))
        Trace("Spine sprite \"Scalar\" is " + std::to_string(*sprite->scalar) + ": the skeleton " +
                  sprite->json->str() + " is drawn with no size.",
              1);
    LoadSkeleton(sprite->atlas->str(), sprite->json->str(), state, skeleton, *sprite->scalar, *sprite->mixTime);
    if (state && skeleton)
    {
        // Set before any animation is started, so the listener also hears the start notification;
        // userData carries this source along to it.
        state->listener = &SpineAnimationListener;
        state->userData = this;
        failed = false;
    }
    else
    {
        // If just one of the two was loaded, it stays here unused until the next Dispose frees it.
        failed = true;
        PostTrace("Spine has no animation!", 1);
    }
    // The vertex array and buffer are made at the first draw, so a skeleton can be loaded and posed
    // without a GL context.
    hasAnimation = false;
}

bool SourceSpine::SetAnimation(const std::string& name, bool loop)
{
    if (failed || !state || !skeleton)
        return false;
    // An unknown name returns before anything is changed, so the current animation goes on.
    spAnimation* animation = spSkeletonData_findAnimation(skeleton->data, name.c_str());
    if (!animation)
        return false;
    // justSet first: the start notification that setAnimation delivers must not touch `playing`.
    justSet = true;
    spAnimationState_setAnimation(state, 0, animation, loop ? 1 : 0);
    hasAnimation = true;
    playing = true;
    return true;
}

// Rebuilds runs from the state's present time without advancing it. Needs no GL calls of its own,
// so it works before the buffers exist.
bool SourceSpine::Pose()
{
    if (failed || !hasAnimation || !skeleton || !state)
        return false;
    events.clear();
    // The order matters: apply sets the bones' local pose, the world transforms are derived from
    // it, and the vertices computed below read those.
    spAnimationState_apply(state, skeleton);
    spSkeleton_updateWorldTransform(skeleton);

    runs.clear();
    current_ = nullptr;
    unsigned currentHandle = 0;
    const spColor& tint = skeleton->color;
    for (int i = 0; i < skeleton->slotsCount; ++i)
    {
        spSlot* slot = skeleton->drawOrder[i];
        if (!slot || !slot->attachment)
            continue;
        const spBlendMode blend = slot->data->blendMode;
        // A run ends where the blend mode changes along the draw order, which keeps differently
        // blended parts in sequence. Slots that are normal, normal, additive, normal give three
        // runs, not two.
        if (runs.empty() || runs.back().blend != blend)
        {
            runs.push_back(SpineRun{blend, {}});
            current_ = nullptr;
        }
        // Skeleton and slot colours are multiplied into each vertex; the owner's colour is applied
        // separately, as the "tint" uniform.
        const float r = tint.r * slot->color.r, g = tint.g * slot->color.g, b = tint.b * slot->color.b,
                    a = tint.a * slot->color.a;
        auto select = [&](Texture* texture) {
            const unsigned handle = texture ? texture->Id() : 0u;
            // Consecutive slots on the same texture skip the lookup. Coming back to an earlier
            // texture within a run finds its batch again, so textures A, B, A make two batches.
            if (!current_ || currentHandle != handle)
            {
                current_ = &runs.back().batches[handle];
                current_->texture = texture;
                currentHandle = handle;
            }
        };
        if (slot->attachment->type == SP_ATTACHMENT_REGION)
        {
            auto* region = reinterpret_cast<spRegionAttachment*>(slot->attachment);
            select(PageTexture(region->rendererObject));
            float corners[8];
            spRegionAttachment_computeWorldVertices(region, slot->bone, corners, 0, 2);
            // The four corners become two triangles sharing the edge from corner 0 to corner 2.
            // Corner k has its x and y at 2k and 2k + 1.
            for (int k : {0, 1, 2, 2, 3, 0})
                current_->vertices.push_back(
                    {corners[2 * k], corners[2 * k + 1], region->uvs[2 * k], region->uvs[2 * k + 1], r, g, b, a});
        }
        else if (slot->attachment->type == SP_ATTACHMENT_MESH)
        {
            auto* mesh = reinterpret_cast<spMeshAttachment*>(slot->attachment);
            select(PageTexture(mesh->rendererObject));
            // This length counts floats, two per vertex, so a mesh of 4 vertices needs 8.
            const int length = mesh->super.worldVerticesLength;
            scratch_.resize(static_cast<std::size_t>(length));
            spVertexAttachment_computeWorldVertices(&mesh->super, slot, 0, length, scratch_.data(), 0, 2);
            // trianglesCount is the number of indices, not of triangles: a quad has 6. Index 3
            // reads floats 6 and 7 of both the positions and the uvs.
            for (int t = 0; t < mesh->trianglesCount; ++t)
            {
                const int index = mesh->triangles[t];
                current_->vertices.push_back({scratch_[2 * index], scratch_[2 * index + 1], mesh->uvs[2 * index],
                                              mesh->uvs[2 * index + 1], r, g, b, a});
            }
        }
    }
    current_ = nullptr;
    return true;
}

void SourceSpine::Draw(Transform* transform)
{
    if (!owner || !transform || !program)
        return;
    if (!Pose())
        return;
    computed = false;
    ComputeMatrix(transform);
    // From here on the program is current, which the colour correction and the uniform writes
    // below rely on.
    if (!program->Use())
        return;
    // Once per frame for every skeleton drawn.
    SpineColorCorrection().WriteOnce(program->Handle());
    const auto& c = owner->color;
    program->SetFloat("ObjLight", *owner->objectLight);
    // The vertices already carry their final atlas coordinates, so the cell uniforms are set to
    // change nothing.
    program->SetMat2("ScaleTexture", glm::mat2(1.0f));
    program->SetTextureFrame(0.0f, 0.0f);
    program->SetVec4("tint", c[0], c[1], c[2], c[3]);
    program->SetTransformVertex(matrix);

    glEnable(GL_BLEND);
    for (SpineRun& run : runs)
    {
        SetBlend(run.blend);
        for (auto& [handle, batch] : run.batches)
        {
            current_ = &batch;
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, handle);
            FlushBatch();
        }
    }
    current_ = nullptr;
    // Sprites drawn after the skeleton expect the normal factors.
    SetBlend(SP_BLEND_MODE_NORMAL);
    glUseProgram(0);
}

// Each attribute gets a binding point of its own because positions, colours and uvs lie in
// separate sections of one buffer. The buffer itself is attached in FlushBatch, where the section
// offsets are known.
void SourceSpine::MakeBuffers()
{
    glCreateVertexArrays(1, &vertexArray);
    glCreateBuffers(1, &vertexBuffer);
    const GLint sizes[3] = {3, 4, 2};
    for (GLuint attribute = 0; attribute < 3; ++attribute)
    {
        glVertexArrayAttribFormat(vertexArray, attribute, sizes[attribute], GL_FLOAT, GL_FALSE, 0);
        glVertexArrayAttribBinding(vertexArray, attribute, attribute);
        glEnableVertexArrayAttrib(vertexArray, attribute);
    }
}

void SourceSpine::FlushBatch()
{
    if (!current_ || current_->vertices.empty())
        return;
    const auto& vertices = current_->vertices;
    const int n = static_cast<int>(vertices.size());
    // The member vectors are cleared but keep their memory, which spares an allocation for each
    // batch.
    std::vector<float>& positions = positions_;
    std::vector<float>& colours = colours_;
    std::vector<float>& uvs = uvs_;
    positions.clear();
    colours.clear();
    uvs.clear();
    for (const SpineVertex& v : vertices)
    {
        positions.insert(positions.end(), {v.x, v.y, 0.0f});
        colours.insert(colours.end(), {v.r, v.g, v.b, v.a});
        uvs.insert(uvs.end(), {v.u, v.v});
    }
    if (vertexArray == 0)
        MakeBuffers();
    if (n > capacity)
    {
        capacity = n;
        // A vertex takes 36 bytes: 12 for the position, 16 for the colour and 8 for the uv. With a
        // capacity of 100 the colours start at byte 1200 and the uvs at 2800. These offsets follow
        // the capacity, so growing the buffer means attaching all three sections again.
        glNamedBufferData(vertexBuffer, static_cast<GLsizeiptr>(capacity) * 36, nullptr, GL_STREAM_DRAW);
        glVertexArrayVertexBuffer(vertexArray, 0, vertexBuffer, 0, 12);
        glVertexArrayVertexBuffer(vertexArray, 1, vertexBuffer, static_cast<GLintptr>(capacity) * 12, 16);
        glVertexArrayVertexBuffer(vertexArray, 2, vertexBuffer, static_cast<GLintptr>(capacity) * 28, 8);
    }
    // A batch below the capacity fills the front of each section and leaves the offsets as they
    // are, so the uploads must use capacity, not n, to find the sections.
    glNamedBufferSubData(vertexBuffer, 0, static_cast<GLsizeiptr>(positions.size() * sizeof(float)), positions.data());
    glNamedBufferSubData(vertexBuffer, static_cast<GLintptr>(capacity) * 12,
                         static_cast<GLsizeiptr>(colours.size() * sizeof(float)), colours.data());
    glNamedBufferSubData(vertexBuffer, static_cast<GLintptr>(capacity) * 28,
                         static_cast<GLsizeiptr>(uvs.size() * sizeof(float)), uvs.data());
    glBindVertexArray(vertexArray);
    glDrawArrays(GL_TRIANGLES, 0, n);
    glBindVertexArray(0);
}

} // namespace Vesk
