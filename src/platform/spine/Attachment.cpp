/*
 * Builds region and mesh attachments, maps them onto their atlas page, and carries their points
 * from bone space to world space. A region is created, given its UVs and its cached corner
 * offsets, and then only those corners pass through the bone for each world computation. A mesh is
 * created, filled by its builder and given page UVs, and its vertices go through one bone or a
 * weighted set of them. Both world functions read the bones' matrices as they stand, so the
 * skeleton's world transforms must be brought up to date first.
 */
#include "platform/spine/Attachment.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/spine/RuntimeText.hpp"
#include "platform/spine/Skeleton.hpp"

namespace Vesk
{

namespace
{

constexpr float DegreesToRadians = std::numbers::pi_v<float> / 180.0f;

void DisposeVertexParts(spVertexAttachment& self)
{
    delete[] self.bones;
    delete[] self.vertices;
}

} // namespace

spRegionAttachment* spRegionAttachment_create(const char* name)
{
    // The empty braces zero the members that have no initializer of their own, so path and
    // rendererObject begin null, while color begins as opaque white.
    spRegionAttachment* self = new spRegionAttachment{};
    self->super.name = SpineText::Copy(name ? name : "");
    self->super.type = SP_ATTACHMENT_REGION;
    self->scaleX = 1.0f;
    self->scaleY = 1.0f;
    self->width = 32.0f;
    self->height = 32.0f;
    return self;
}

spMeshAttachment* spMeshAttachment_create(const char* name)
{
    spMeshAttachment* self = new spMeshAttachment{};
    self->super.super.name = SpineText::Copy(name ? name : "");
    self->super.super.type = SP_ATTACHMENT_MESH;
    return self;
}

// The type tag decides which struct is deleted, so it must still match what the create function
// allocated. The atlas region behind rendererObject is left alone, because it belongs to the
// atlas.
void spAttachment_dispose(spAttachment* self)
{
    if (!self)
        return;
    SpineText::Free(self->name);
    switch (self->type)
    {
    case SP_ATTACHMENT_REGION: {
        spRegionAttachment* region = reinterpret_cast<spRegionAttachment*>(self);
        SpineText::Free(region->path);
        delete region;
        return;
    }
    case SP_ATTACHMENT_MESH:
    // Both mesh kinds share one struct and one cleanup. Arrays that were never filled are null,
    // which delete[] accepts, so a half-built mesh can be disposed too.
    case SP_ATTACHMENT_LINKED_MESH: {
        spMeshAttachment* mesh = reinterpret_cast<spMeshAttachment*>(self);
        DisposeVertexParts(mesh->super);
        SpineText::Free(mesh->path);
        delete[] mesh->regionUVs;
        delete[] mesh->uvs;
        delete[] mesh->triangles;
        delete mesh;
        return;
    }
    default:
        delete self; // kinds the runtime never builds
        return;
    }
}

void spRegionAttachment_setUVs(spRegionAttachment* self, float u, float v, float u2, float v2, int rotate)
{
    // Pairs in emitted corner order: bottom-right, bottom-left, upper-left, upper-right. Page v grows
    // downwards, so v2 is the bottom edge of an upright image.
    float* uvs = self->uvs;
    // With u 0.25, u2 0.5, v 0 and v2 0.5, the bottom-right corner takes (0.5, 0) when turned and
    // (0.5, 0.5) when upright.
    if (rotate)
    {
        // Stored turned counter-clockwise: the image's bottom edge runs down the footprint's right side.
        uvs[0] = u2, uvs[1] = v;  // bottom-right
        uvs[2] = u2, uvs[3] = v2; // bottom-left
        uvs[4] = u, uvs[5] = v2;  // upper-left
        uvs[6] = u, uvs[7] = v;   // upper-right
    }
    else
    {
        uvs[0] = u2, uvs[1] = v2;
        uvs[2] = u, uvs[3] = v2;
        uvs[4] = u, uvs[5] = v;
        uvs[6] = u2, uvs[7] = v;
    }
}

void spRegionAttachment_updateOffset(spRegionAttachment* self)
{
    // Scale from atlas pixels to bone units. An original size of 0 gives 0, which collapses the
    // quad along that axis instead of dividing by zero.
    const auto ratio = [](float size, int original) { return original > 0 ? size / static_cast<float>(original) : 0.0f; };
    const float regionScaleX = ratio(self->width, self->regionOriginalWidth) * self->scaleX;
    const float regionScaleY = ratio(self->height, self->regionOriginalHeight) * self->scaleY;
    // The quad is centred on the original image, then inset by the stripped margin. With width
    // 100, an original width of 50, offset 5, packed width 40 and scale 1, the ratio is 2, so left
    // is -50 + 10 = -40 and right is -40 + 80 = 40.
    const float left = -self->width / 2.0f * self->scaleX + static_cast<float>(self->regionOffsetX) * regionScaleX;
    const float bottom = -self->height / 2.0f * self->scaleY + static_cast<float>(self->regionOffsetY) * regionScaleY;
    const float right = left + static_cast<float>(self->regionWidth) * regionScaleX;
    const float top = bottom + static_cast<float>(self->regionHeight) * regionScaleY;
    const float radians = self->rotation * DegreesToRadians;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    // The order has to match the SP_VERTEX indices, since the world computation picks corners out
    // of offset by them.
    const float corners[8] = {left, bottom, left, top, right, top, right, bottom};
    for (int i = 0; i < 8; i += 2)
    {
        const float x = corners[i];
        const float y = corners[i + 1];
        // Scale is already in the corners, so the turn comes next and the translation last; x and
        // y are therefore neither turned nor scaled by the attachment's own values.
        self->offset[i] = x * cosine - y * sine + self->x;
        self->offset[i + 1] = x * sine + y * cosine + self->y;
    }
}

void spRegionAttachment_computeWorldVertices(spRegionAttachment* self, spBone* bone, float* vertices, int offset,
                                             int stride)
{
    const float* corners = self->offset;
    // Starts at the bottom-right corner because uvs is stored in that order; changing one without
    // the other would shift the texture around the quad.
    static constexpr int order[4] = {SP_VERTEX_X4, SP_VERTEX_X1, SP_VERTEX_X2, SP_VERTEX_X3};
    for (int corner : order)
    {
        const float x = corners[corner];
        const float y = corners[corner + 1];
        vertices[offset] = x * bone->a + y * bone->b + bone->worldX;
        vertices[offset + 1] = x * bone->c + y * bone->d + bone->worldY;
        offset += stride;
    }
}

void spVertexAttachment_computeWorldVertices(spVertexAttachment* self, spSlot* slot, int start, int count,
                                             float* worldVertices, int offset, int stride)
{
    // Clearing the low bit keeps start on an x value. With a length of 8, start 5 and count 10
    // become start 4 and count 4, which is two vertices.
    start = std::clamp(start, 0, self->worldVerticesLength) & ~1;
    count = std::clamp(count, 0, self->worldVerticesLength - start);
    const int vertexCount = count / 2;
    const float* vertices = self->vertices;
    if (!self->bones)
    {
        const spBone* bone = slot->bone;
        for (int i = 0, v = start; i < vertexCount; ++i, v += 2, offset += stride)
        {
            const float x = vertices[v];
            const float y = vertices[v + 1];
            worldVertices[offset] = x * bone->a + y * bone->b + bone->worldX;
            worldVertices[offset + 1] = x * bone->c + y * bone->d + bone->worldY;
        }
        return;
    }
    spBone* const* skeletonBones = slot->bone->skeleton->bones;
    const int* bones = self->bones;
    // Skip the records of the vertices before start.
    int b = 0; // index into bones
    int w = 0; // index into vertices (triples)
    // Records vary in length, so the position of a vertex can only be found by walking the earlier
    // ones. If the first two vertices have 2 and 1 bones, start 4 leads to b = 3 + 2 = 5 and w = 6
    // + 3 = 9.
    for (int i = 0; i < start / 2; ++i)
    {
        const int n = bones[b];
        b += n + 1;
        w += n * 3;
    }
    for (int i = 0; i < vertexCount; ++i, offset += stride)
    {
        float worldX = 0.0f;
        float worldY = 0.0f;
        const int n = bones[b++];
        for (int j = 0; j < n; ++j, ++b, w += 3)
        {
            const spBone* bone = skeletonBones[bones[b]];
            const float x = vertices[w];
            const float y = vertices[w + 1];
            const float weight = vertices[w + 2];
            // Each entry holds the vertex in that bone's own space, so every bone gives a full
            // world position and the weights blend them: 10 at 0.25 and 20 at 0.75 give 17.5. The
            // weights are used as stored, without being normalised.
            worldX += (x * bone->a + y * bone->b + bone->worldX) * weight;
            worldY += (x * bone->c + y * bone->d + bone->worldY) * weight;
        }
        worldVertices[offset] = worldX;
        worldVertices[offset + 1] = worldY;
    }
}

void spMeshAttachment_updateUVs(spMeshAttachment* self)
{
    const int length = self->super.worldVerticesLength;
    // The old array is released first, so the function can run again after the region changes.
    // regionUVs and worldVerticesLength must be filled in before the call.
    delete[] self->uvs;
    self->uvs = new float[length > 0 ? length : 1];
    const float width = self->regionU2 - self->regionU;
    const float height = self->regionV2 - self->regionV;
    const float* source = self->regionUVs;
    for (int i = 0; i + 1 < length; i += 2)
    {
        if (self->regionRotate)
        {
            // The data's upper-left (0, 0) lands on (regionU, regionV2), the same corner that a
            // turned region attachment uses for its upper-left.
            self->uvs[i] = self->regionU + source[i + 1] * width;
            self->uvs[i + 1] = self->regionV + (1.0f - source[i]) * height;
        }
        else
        {
            self->uvs[i] = self->regionU + source[i] * width;
            self->uvs[i + 1] = self->regionV + source[i + 1] * height;
        }
    }
}

} // namespace Vesk
