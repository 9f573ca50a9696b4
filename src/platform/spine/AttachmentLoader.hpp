#pragma once

// Attachment loaders: the skeleton reader asks one to make each region and mesh attachment, and the
// atlas loader binds them to the atlas region their path names.

#include "platform/spine/Attachment.hpp"

namespace Vesk
{

struct spAtlas;
struct spSkin;

// The base of every loader. error1 + error2 is the text of the last failure (both nullptr after a
// success); the skeleton reader copies it into its own error. createAttachment and disposeLoader are the
// kind's operations; call them through the functions below.
struct spAttachmentLoader
{
    const char* error1;
    const char* error2;
    spAttachment* (*createAttachment)(spAttachmentLoader* self, spSkin* skin, spAttachmentType type,
                                      const char* name, const char* path);
    void (*disposeLoader)(spAttachmentLoader* self);
};

// Binds region and mesh attachments to the atlas region named by their path; a missing region is a
// failure with the text "Region not found: " + path. The atlas is not owned and must outlive the loader
// and every attachment made through it.
struct spAtlasAttachmentLoader
{
    spAttachmentLoader super;
    spAtlas* atlas;
};

// A loader over the atlas, owned by the caller (or by the skeleton reader it is given to with
// spSkeletonJson_create). Pass it on as &loader->super.
spAtlasAttachmentLoader* spAtlasAttachmentLoader_create(spAtlas* atlas);

// Makes an attachment of the type, named `name`, showing `path`. nullptr with the error set on failure;
// nullptr with no error for kinds this loader leaves out. The caller owns the attachment.
spAttachment* spAttachmentLoader_createAttachment(spAttachmentLoader* self, spSkin* skin, spAttachmentType type,
                                                  const char* name, const char* path);

// Disposes a loader of any kind. Null does nothing.
void spAttachmentLoader_dispose(spAttachmentLoader* self);

// Sets the loader's error to error1 + error2 (copies; either may be nullptr), or clears it with both
// nullptr. For loader kinds.
void _spAttachmentLoader_setError(spAttachmentLoader* self, const char* error1, const char* error2);

} // namespace Vesk
