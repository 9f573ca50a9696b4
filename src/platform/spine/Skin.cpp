/*
 * Keeps attachments in one list per slot index and finds them by comparing names within that list.
 * Names are copied and attachments taken over on filing, so disposing the skin frees both. A
 * looked-up pointer is borrowed: it ends with the skin, or when another attachment is filed under
 * its key.
 */
#include "platform/spine/Skin.hpp"

#include <cstring>

#include "platform/spine/Attachment.hpp"
#include "platform/spine/RuntimeText.hpp"

namespace Vesk
{

spSkin* spSkin_create(const char* name)
{
    spSkin* self = new spSkin;
    self->name = SpineText::Copy(name ? name : "");
    return self;
}

void spSkin_dispose(spSkin* self)
{
    if (!self)
        return;
    for (auto& entries : self->slotEntries)
        for (spSkin::Entry& entry : entries)
        {
            SpineText::Free(entry.name);
            spAttachment_dispose(entry.attachment);
        }
    SpineText::Free(self->name);
    delete[] self->bones;
    delete self;
}

void spSkin_setAttachment(spSkin* self, int slotIndex, const char* name, spAttachment* attachment)
{
    if (slotIndex < 0 || !name)
    {
        // Ownership passes on a refused call too, with a null name as well, so the caller must not
        // use the attachment afterwards.
        spAttachment_dispose(attachment);
        return;
    }
    // Filing at slot 5 in an empty skin makes six lists, five of them empty.
    if (self->slotEntries.size() <= static_cast<std::size_t>(slotIndex))
        self->slotEntries.resize(static_cast<std::size_t>(slotIndex) + 1);
    for (spSkin::Entry& entry : self->slotEntries[static_cast<std::size_t>(slotIndex)])
        if (std::strcmp(entry.name, name) == 0)
        {
            // Filing the same pointer again must not dispose it, or the entry would dangle.
            if (entry.attachment != attachment)
                spAttachment_dispose(entry.attachment);
            entry.attachment = attachment;
            return;
        }
    self->slotEntries[static_cast<std::size_t>(slotIndex)].push_back({SpineText::Copy(name), attachment});
}

spAttachment* spSkin_getAttachment(const spSkin* self, int slotIndex, const char* name)
{
    if (!self || !name || slotIndex < 0 || static_cast<std::size_t>(slotIndex) >= self->slotEntries.size())
        return nullptr;
    for (const spSkin::Entry& entry : self->slotEntries[static_cast<std::size_t>(slotIndex)])
        if (std::strcmp(entry.name, name) == 0)
            return entry.attachment;
    return nullptr;
}

} // namespace Vesk
