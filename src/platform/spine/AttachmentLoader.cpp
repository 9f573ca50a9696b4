/*
 * Makes attachments through a table of function pointers and supplies the kind that looks images
 * up in an atlas. A request clears the old error, dispatches to the loader's function, finds the
 * region by path and copies its placement into a new attachment. The result keeps pointers to both
 * the loader and the region. Geometry is left to the caller, which fills in sizes or vertices and
 * then computes the offsets or mesh UVs.
 */
#include "platform/spine/AttachmentLoader.hpp"

#include "platform/spine/Atlas.hpp"
#include "platform/spine/RuntimeText.hpp"

namespace Vesk
{

namespace
{

spAttachment* CreateAtlasAttachment(spAttachmentLoader* base, spSkin*, spAttachmentType type, const char* name,
                                    const char* path)
{
    spAtlasAttachmentLoader* self = reinterpret_cast<spAtlasAttachmentLoader*>(base);
    // Returns before any error is set, so the caller can tell a kind that is left out from a
    // region that is missing.
    if (type != SP_ATTACHMENT_REGION && type != SP_ATTACHMENT_MESH)
        return nullptr;
    spAtlasRegion* region = spAtlas_findRegion(self->atlas, path);
    if (!region)
    {
        _spAttachmentLoader_setError(base, "Region not found: ", path ? path : "");
        return nullptr;
    }
    if (type == SP_ATTACHMENT_REGION)
    {
        spRegionAttachment* attachment = spRegionAttachment_create(name);
        attachment->super.attachmentLoader = base;
        attachment->rendererObject = region;
        // UVs depend on the region alone and can be stored now. The corner offsets also need the
        // attachment's size and position, so spRegionAttachment_updateOffset has to run once those
        // are set.
        spRegionAttachment_setUVs(attachment, region->u, region->v, region->u2, region->v2, region->rotate);
        attachment->regionOffsetX = region->offsetX;
        attachment->regionOffsetY = region->offsetY;
        attachment->regionWidth = region->width;
        attachment->regionHeight = region->height;
        attachment->regionOriginalWidth = region->originalWidth;
        attachment->regionOriginalHeight = region->originalHeight;
        return &attachment->super;
    }
    spMeshAttachment* attachment = spMeshAttachment_create(name);
    attachment->super.super.attachmentLoader = base;
    attachment->rendererObject = region;
    // Only the page rectangle is known here; spMeshAttachment_updateUVs combines it with the
    // mesh's own UVs after they are loaded.
    attachment->regionU = region->u;
    attachment->regionV = region->v;
    attachment->regionU2 = region->u2;
    attachment->regionV2 = region->v2;
    attachment->regionRotate = region->rotate;
    attachment->regionDegrees = region->degrees;
    attachment->regionOffsetX = region->offsetX;
    attachment->regionOffsetY = region->offsetY;
    attachment->regionWidth = region->width;
    attachment->regionHeight = region->height;
    attachment->regionOriginalWidth = region->originalWidth;
    attachment->regionOriginalHeight = region->originalHeight;
    return &attachment->super.super;
}

void DisposeAtlasLoader(spAttachmentLoader* base)
{
    delete reinterpret_cast<spAtlasAttachmentLoader*>(base);
}

} // namespace

void _spAttachmentLoader_setError(spAttachmentLoader* self, const char* error1, const char* error2)
{
    // The old texts are freed before the new ones are copied, so the arguments must not point into
    // this loader's current error.
    SpineText::Free(self->error1);
    SpineText::Free(self->error2);
    // When just one part is given the other becomes an empty text, so the two are either both null
    // or both usable.
    self->error1 = error1 || error2 ? SpineText::Copy(error1 ? error1 : "") : nullptr;
    self->error2 = error1 || error2 ? SpineText::Copy(error2 ? error2 : "") : nullptr;
}

spAtlasAttachmentLoader* spAtlasAttachmentLoader_create(spAtlas* atlas)
{
    spAtlasAttachmentLoader* self = new spAtlasAttachmentLoader{};
    self->super.createAttachment = &CreateAtlasAttachment;
    self->super.disposeLoader = &DisposeAtlasLoader;
    self->atlas = atlas;
    return self;
}

spAttachment* spAttachmentLoader_createAttachment(spAttachmentLoader* self, spSkin* skin, spAttachmentType type,
                                                  const char* name, const char* path)
{
    if (!self || !self->createAttachment)
        return nullptr;
    _spAttachmentLoader_setError(self, nullptr, nullptr);
    return self->createAttachment(self, skin, type, name, path);
}

void spAttachmentLoader_dispose(spAttachmentLoader* self)
{
    if (!self)
        return;
    // The texts must go first, because disposeLoader deletes the struct that holds them.
    _spAttachmentLoader_setError(self, nullptr, nullptr);
    if (self->disposeLoader)
        self->disposeLoader(self);
}

} // namespace Vesk
