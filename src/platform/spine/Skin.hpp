#pragma once

// Skins: named sets of attachments, keyed by slot index and placeholder name. A slot shows the
// attachment of its current name from the skeleton's skin, or from the default skin when the skin lacks
// it.

#include <vector>

namespace Vesk
{

struct spAttachment;
struct spBoneData;

struct spSkin
{
    const char* name = nullptr;
    int bonesCount = 0;           // bones this skin activates (see spBoneData::skinRequired)
    spBoneData** bones = nullptr; // not owned

    // Runtime-internal: the attachments per slot index, owned.
    struct Entry
    {
        const char* name;
        spAttachment* attachment;
    };
    std::vector<std::vector<Entry>> slotEntries;
};

// An empty skin (the name is copied), owned by the caller.
spSkin* spSkin_create(const char* name);

// Disposes the skin with its attachments. Null does nothing.
void spSkin_dispose(spSkin* self);

// Files the attachment under (slot index, name); the skin takes ownership. An attachment already filed
// under that key is disposed and replaced. A negative slot index disposes the attachment.
void spSkin_setAttachment(spSkin* self, int slotIndex, const char* name, spAttachment* attachment);

// The attachment filed under (slot index, name), or nullptr.
spAttachment* spSkin_getAttachment(const spSkin* self, int slotIndex, const char* name);

} // namespace Vesk
