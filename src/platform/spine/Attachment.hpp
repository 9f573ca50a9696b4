#pragma once

// Attachments: what a slot shows. Region attachments (a textured quad) and mesh attachments (textured
// triangles, weighted to several bones or not) are built from skeleton data; other kinds in the data are
// read and left out. The family nests C-style: each kind starts with its base as the member `super`, so
// a pointer to an attachment converts to its kind with a cast once `type` is checked:
//
//     if (slot->attachment->type == SP_ATTACHMENT_MESH)
//     {
//         spMeshAttachment* mesh = (spMeshAttachment*)slot->attachment;
//         spVertexAttachment_computeWorldVertices(&mesh->super, slot, 0, mesh->super.worldVerticesLength,
//                                                 out, 0, 2);
//     }
//
// Attachments are owned by the skin that holds them (and so by the skeleton data).

#include "platform/spine/Color.hpp"

namespace Vesk
{

struct spAttachmentLoader;
struct spBone;
struct spSlot;

enum spAttachmentType
{
    SP_ATTACHMENT_REGION,
    SP_ATTACHMENT_BOUNDING_BOX,
    SP_ATTACHMENT_MESH,
    SP_ATTACHMENT_LINKED_MESH,
    SP_ATTACHMENT_PATH,
    SP_ATTACHMENT_POINT,
    SP_ATTACHMENT_CLIPPING
};

struct spAttachment
{
    const char* name; // the attachment's own name (the skin files it under its placeholder key)
    spAttachmentType type;
    spAttachmentLoader* attachmentLoader; // the loader that made it, not owned
};

// Corner indices into spRegionAttachment::offset (x, y pairs): bottom-left, upper-left, upper-right,
// bottom-right of the quad in the bone's space.
enum
{
    SP_VERTEX_X1 = 0, // bottom-left
    SP_VERTEX_Y1,
    SP_VERTEX_X2, // upper-left
    SP_VERTEX_Y2,
    SP_VERTEX_X3, // upper-right
    SP_VERTEX_Y3,
    SP_VERTEX_X4, // bottom-right
    SP_VERTEX_Y4
};

// A quad centred on (x, y) in its bone's space, rotated and scaled by its own values, with the atlas
// region's whitespace stripping applied. rendererObject is the spAtlasRegion it shows (its page's
// rendererObject is the page texture).
//
// offset holds the corners in bone space as pairs: 0 bottom-left, 1 upper-left, 2 upper-right,
// 3 bottom-right. spRegionAttachment_computeWorldVertices emits them in the order bottom-right,
// bottom-left, upper-left, upper-right, and uvs holds the texture coordinates in that same emitted
// order, so emitted vertex k takes uvs[2k], uvs[2k + 1]. For a region stored turned in the page the
// UVs are turned back, so the image shows upright either way.
struct spRegionAttachment
{
    spAttachment super;
    const char* path;
    float x, y, scaleX, scaleY, rotation, width, height;
    spColor color;
    void* rendererObject;
    int regionOffsetX, regionOffsetY; // whitespace stripped on the left and bottom, in atlas pixels
    int regionWidth, regionHeight;    // packed size
    int regionOriginalWidth, regionOriginalHeight;
    float offset[8];
    float uvs[8];
};

// The shared part of mesh-like attachments. Unweighted: bones is nullptr and vertices holds x, y per
// vertex in the slot's bone space. Weighted: bones holds, per vertex, a count n followed by n skeleton
// bone indices, and vertices holds per bone entry bindX, bindY, weight. worldVerticesLength is twice the
// vertex count.
struct spVertexAttachment
{
    spAttachment super;
    int bonesCount;
    int* bones;
    int verticesCount;
    float* vertices;
    int worldVerticesLength;
};

// Triangles over a region. regionUVs are the data's u, v pairs (0 to 1 within the region, v down);
// uvs are those pairs mapped into the page (for a region stored turned, page u follows the data's v and
// page v follows 1 - u). triangles holds trianglesCount vertex indices, three per triangle.
struct spMeshAttachment
{
    spVertexAttachment super;
    void* rendererObject; // the spAtlasRegion
    int regionOffsetX, regionOffsetY, regionWidth, regionHeight, regionOriginalWidth, regionOriginalHeight;
    float regionU, regionV, regionU2, regionV2;
    int regionRotate;
    int regionDegrees;
    const char* path;
    float* regionUVs;
    float* uvs;
    int trianglesCount;
    unsigned short* triangles;
    spColor color;
    int hullLength; // the number of hull vertices, as read
    float width, height;
};

// New attachments with the defaults of the data format (the region's size 32 x 32); owned by the caller
// until a skin takes them. The name is copied.
spRegionAttachment* spRegionAttachment_create(const char* name);
spMeshAttachment* spMeshAttachment_create(const char* name);

// Disposes an attachment of any kind. Null does nothing.
void spAttachment_dispose(spAttachment* self);

// Stores the page UVs of the shown region in uvs (see spRegionAttachment). rotate: the region is stored
// turned in the page.
void spRegionAttachment_setUVs(spRegionAttachment* self, float u, float v, float u2, float v2, int rotate);

// Computes offset from x, y, scaleX, scaleY, rotation, width, height and the region values. Call after
// changing any of them.
void spRegionAttachment_updateOffset(spRegionAttachment* self);

// Writes the four world corners (bottom-right, bottom-left, upper-left, upper-right) through the bone's
// world transform: vertices[offset], vertices[offset + 1], then each next corner `stride` floats further.
void spRegionAttachment_computeWorldVertices(spRegionAttachment* self, spBone* bone, float* vertices, int offset,
                                             int stride);

// Writes world positions of the vertices from float index `start` (even) over `count` floats of
// worldVerticesLength, placing vertex i at worldVertices[offset + i * stride]. Unweighted vertices go
// through the slot's bone; weighted ones through their own bones of the slot's skeleton, and the slot's
// bone is ignored. A range beyond worldVerticesLength is cut at its end.
void spVertexAttachment_computeWorldVertices(spVertexAttachment* self, spSlot* slot, int start, int count,
                                             float* worldVertices, int offset, int stride);

// Computes uvs from regionUVs and the region values. Call after changing either.
void spMeshAttachment_updateUVs(spMeshAttachment* self);

} // namespace Vesk
