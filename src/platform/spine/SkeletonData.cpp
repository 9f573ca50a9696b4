/*
 * Creates, frees and searches the data that skeletons share. Disposal walks each pointer array by
 * its count, releases what the entries own, and then frees the array and the strings of the data
 * itself. The look-ups share one linear search that yields an index. The pointer versions turn
 * that index into an entry, or into nullptr when it is -1.
 */
#include "platform/spine/SkeletonData.hpp"

#include <cstring>

#include "platform/spine/Animation.hpp"
#include "platform/spine/RuntimeText.hpp"
#include "platform/spine/Skin.hpp"

namespace Vesk
{

namespace
{

// nameOf reads the name out of an entry, so one search serves five entry types. Entries that are
// null are passed over, but a present entry must have a name, since strcmp cannot take null. With
// names "a", "b", "b", a search for "b" gives 1.
template <typename T, typename Name>
int FindIndex(T* const* items, int count, const char* name, Name nameOf)
{
    if (!name)
        return -1;
    for (int i = 0; i < count; ++i)
        if (items[i] && std::strcmp(nameOf(items[i]), name) == 0)
            return i;
    return -1;
}

} // namespace

spSkeletonData* spSkeletonData_create()
{
    return new spSkeletonData;
}

void spSkeletonData_dispose(spSkeletonData* self)
{
    if (!self)
        return;
    // The reader sets the bone and slot counts before it fills the arrays, so a read that fails
    // half-way leaves null entries here.
    for (int i = 0; i < self->bonesCount; ++i)
        if (spBoneData* bone = self->bones[i])
        {
            SpineText::Free(bone->name);
            delete bone;
        }
    delete[] self->bones;
    for (int i = 0; i < self->slotsCount; ++i)
        if (spSlotData* slot = self->slots[i])
        {
            SpineText::Free(slot->name);
            SpineText::Free(slot->attachmentName);
            delete slot->darkColor;
            delete slot;
        }
    delete[] self->slots;
    // defaultSkin points at one of these skins, so it must not be disposed a second time.
    for (int i = 0; i < self->skinsCount; ++i)
        spSkin_dispose(self->skins[i]);
    delete[] self->skins;
    for (int i = 0; i < self->eventsCount; ++i)
        if (spEventData* event = self->events[i])
        {
            SpineText::Free(event->name);
            SpineText::Free(event->stringValue);
            SpineText::Free(event->audioPath);
            delete event;
        }
    delete[] self->events;
    for (int i = 0; i < self->animationsCount; ++i)
        spAnimation_dispose(self->animations[i]);
    delete[] self->animations;
    SpineText::Free(self->version);
    SpineText::Free(self->hash);
    SpineText::Free(self->imagesPath);
    SpineText::Free(self->audioPath);
    delete self;
}

spBoneData* spSkeletonData_findBone(const spSkeletonData* self, const char* boneName)
{
    // A null self gives -1 here, which also keeps the next line from dereferencing it.
    const int index = spSkeletonData_findBoneIndex(self, boneName);
    return index >= 0 ? self->bones[index] : nullptr;
}

int spSkeletonData_findBoneIndex(const spSkeletonData* self, const char* boneName)
{
    return self ? FindIndex(self->bones, self->bonesCount, boneName, [](const spBoneData* b) { return b->name; })
                : -1;
}

spSlotData* spSkeletonData_findSlot(const spSkeletonData* self, const char* slotName)
{
    const int index = spSkeletonData_findSlotIndex(self, slotName);
    return index >= 0 ? self->slots[index] : nullptr;
}

int spSkeletonData_findSlotIndex(const spSkeletonData* self, const char* slotName)
{
    return self ? FindIndex(self->slots, self->slotsCount, slotName, [](const spSlotData* s) { return s->name; })
                : -1;
}

spSkin* spSkeletonData_findSkin(const spSkeletonData* self, const char* skinName)
{
    const int index =
        self ? FindIndex(self->skins, self->skinsCount, skinName, [](const spSkin* s) { return s->name; }) : -1;
    return index >= 0 ? self->skins[index] : nullptr;
}

spEventData* spSkeletonData_findEvent(const spSkeletonData* self, const char* eventName)
{
    const int index =
        self ? FindIndex(self->events, self->eventsCount, eventName, [](const spEventData* e) { return e->name; })
             : -1;
    return index >= 0 ? self->events[index] : nullptr;
}

spAnimation* spSkeletonData_findAnimation(const spSkeletonData* self, const char* animationName)
{
    const int index = self ? FindIndex(self->animations, self->animationsCount, animationName,
                                       [](const spAnimation* a) { return a->name; })
                           : -1;
    return index >= 0 ? self->animations[index] : nullptr;
}

} // namespace Vesk
