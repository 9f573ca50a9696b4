#pragma once

// Skeleton data: the setup pose and everything shared by every skeleton made from one skeleton file
// (bones, slots, skins with their attachments, event definitions, animations). Read by spSkeletonJson,
// never changed afterwards, owned by the caller of the reader.

#include "platform/spine/Color.hpp"

namespace Vesk
{

struct spAnimation;
struct spSkin;

// How a bone takes its parent's transform.
enum spTransformMode
{
    SP_TRANSFORMMODE_NORMAL,
    SP_TRANSFORMMODE_ONLYTRANSLATION,
    SP_TRANSFORMMODE_NOROTATIONORREFLECTION,
    SP_TRANSFORMMODE_NOSCALE,
    SP_TRANSFORMMODE_NOSCALEORREFLECTION
};

// A slot's blend mode, kept per slot data for the renderer.
enum spBlendMode
{
    SP_BLEND_MODE_NORMAL,
    SP_BLEND_MODE_ADDITIVE,
    SP_BLEND_MODE_MULTIPLY,
    SP_BLEND_MODE_SCREEN
};

// A bone's setup pose: position, rotation (degrees counter-clockwise), scale and shear (degrees) in the
// parent's space. Bones come parents first, so parent->index < index.
struct spBoneData
{
    int index = 0;
    const char* name = nullptr;
    spBoneData* parent = nullptr;
    float length = 0;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    spTransformMode transformMode = SP_TRANSFORMMODE_NORMAL;
    int skinRequired = 0; // active only while the skeleton's skin lists the bone
    spColor color;
};

// A slot's setup: its bone, colour, optional dark colour (two-colour tinting, nullptr when off), setup
// attachment name (nullptr for none) and blend mode. Slots come in setup draw order, back to front.
struct spSlotData
{
    int index = 0;
    const char* name = nullptr;
    const spBoneData* boneData = nullptr;
    const char* attachmentName = nullptr;
    spColor color;
    spColor* darkColor = nullptr;
    spBlendMode blendMode = SP_BLEND_MODE_NORMAL;
};

// An event definition: the defaults of the keys that fire it. volume and balance apply only with an
// audioPath.
struct spEventData
{
    const char* name = nullptr;
    int intValue = 0;
    float floatValue = 0;
    const char* stringValue = nullptr;
    const char* audioPath = nullptr;
    float volume = 1;
    float balance = 0;
};

// Everything read from one skeleton file. The arrays hold their counts of entries, in file order
// (animations and events as the file lists them). defaultSkin is the skin named "default", or nullptr.
struct spSkeletonData
{
    const char* version = nullptr; // the editor version, "3.8.xx"
    const char* hash = nullptr;
    float x = 0, y = 0, width = 0, height = 0; // setup-pose bounds
    float fps = 30;
    const char* imagesPath = nullptr;
    const char* audioPath = nullptr;

    int bonesCount = 0;
    spBoneData** bones = nullptr;
    int slotsCount = 0;
    spSlotData** slots = nullptr;
    int skinsCount = 0;
    spSkin** skins = nullptr;
    spSkin* defaultSkin = nullptr;
    int eventsCount = 0;
    spEventData** events = nullptr;
    int animationsCount = 0;
    spAnimation** animations = nullptr;
};

// An empty data set, owned by the caller. The skeleton reader fills one.
spSkeletonData* spSkeletonData_create();

// Disposes the data with its bones, slots, skins (and their attachments), events and animations. Every
// skeleton, animation state data and animation state made from it must not be used afterwards (they
// may still be disposed). Null does nothing.
void spSkeletonData_dispose(spSkeletonData* self);

// Look-ups by exact name: the first match, nullptr (or -1) when there is none.
spBoneData* spSkeletonData_findBone(const spSkeletonData* self, const char* boneName);
int spSkeletonData_findBoneIndex(const spSkeletonData* self, const char* boneName);
spSlotData* spSkeletonData_findSlot(const spSkeletonData* self, const char* slotName);
int spSkeletonData_findSlotIndex(const spSkeletonData* self, const char* slotName);
spSkin* spSkeletonData_findSkin(const spSkeletonData* self, const char* skinName);
spEventData* spSkeletonData_findEvent(const spSkeletonData* self, const char* eventName);
spAnimation* spSkeletonData_findAnimation(const spSkeletonData* self, const char* animationName);

} // namespace Vesk
