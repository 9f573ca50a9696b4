#pragma once

// Skeletons: one posable instance of skeleton data, with its bones (local pose and world transform),
// slots (colour and current attachment) and draw order.
//
// Each frame: an animation state poses the local values (spAnimationState_apply), then
// spSkeleton_updateWorldTransform computes every bone's world transform, then the attachments give their
// world vertices (Attachment.hpp). Main thread only, like everything in the runtime.

#include "platform/spine/Color.hpp"
#include "platform/spine/SkeletonData.hpp"

namespace Vesk
{

struct spAttachment;
struct spSkeleton;
struct spSkin;

// A bone of a skeleton. x ... shearY are the local pose (degrees for rotation and shears), set to the
// setup pose at creation and by every animation apply. a, b, c, d and worldX, worldY are the world
// transform in the skeleton's space, valid after spSkeleton_updateWorldTransform:
// world = (a * localX + b * localY + worldX, c * localX + d * localY + worldY).
struct spBone
{
    spBoneData* data = nullptr;
    spSkeleton* skeleton = nullptr;
    spBone* parent = nullptr;
    int childrenCount = 0;
    spBone** children = nullptr;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    float a = 1, b = 0, worldX = 0;
    float c = 0, d = 1, worldY = 0;
    int active = 1; // 0 while the bone needs a skin that the skeleton does not wear
};

// A slot of a skeleton: the colour (multiplied with the skeleton's colour when drawn), the dark colour of
// two-colour tinting (nullptr when the slot data has none) and the attachment shown (nullptr for none).
struct spSlot
{
    spSlotData* data = nullptr;
    spBone* bone = nullptr;
    spColor color;
    spColor* darkColor = nullptr;
    spAttachment* attachment = nullptr;

    // Runtime-internal: the setup attachment as seen through the current skin.
    spAttachment* setupAttachment = nullptr;
};

// bones and slots are in data order; drawOrder lists the same slots back to front as currently posed.
// x, y move the root; scaleX, scaleY scale it (a negative value flips).
struct spSkeleton
{
    spSkeletonData* data = nullptr;
    int bonesCount = 0;
    spBone** bones = nullptr;
    spBone* root = nullptr;
    int slotsCount = 0;
    spSlot** slots = nullptr;
    spSlot** drawOrder = nullptr;
    spSkin* skin = nullptr; // nullptr: only the default skin
    spColor color;
    float time = 0;
    float scaleX = 1, scaleY = 1;
    float x = 0, y = 0;
};

// A skeleton in the setup pose with world transforms computed, owned by the caller. It does not own the
// data, which must outlive every use of the skeleton.
spSkeleton* spSkeleton_create(spSkeletonData* data);

// Disposes the skeleton. Touches nothing of its data, so it may run after the data was disposed. Null
// does nothing.
void spSkeleton_dispose(spSkeleton* self);

// Computes every active bone's world transform, parents first.
void spSkeleton_updateWorldTransform(const spSkeleton* self);

// The setup pose for bones, for slots (colour, setup attachment, draw order), or both.
void spSkeleton_setToSetupPose(const spSkeleton* self);
void spSkeleton_setBonesToSetupPose(const spSkeleton* self);
void spSkeleton_setSlotsToSetupPose(const spSkeleton* self);

// Look-ups by exact name: the first match, nullptr (or -1) when there is none.
spBone* spSkeleton_findBone(const spSkeleton* self, const char* boneName);
int spSkeleton_findBoneIndex(const spSkeleton* self, const char* boneName);
spSlot* spSkeleton_findSlot(const spSkeleton* self, const char* slotName);
int spSkeleton_findSlotIndex(const spSkeleton* self, const char* slotName);

// Wears the skin (nullptr: the default skin only): bones are activated by it and every slot shows its
// setup attachment as seen through it. spSkeleton_setSkinByName gives 0 for a name the data lacks.
void spSkeleton_setSkin(spSkeleton* self, spSkin* skin);
int spSkeleton_setSkinByName(spSkeleton* self, const char* skinName);

// The attachment of that name for the slot from the skin, else from the default skin; nullptr when
// neither has it.
spAttachment* spSkeleton_getAttachmentForSlotName(const spSkeleton* self, const char* slotName,
                                                  const char* attachmentName);
spAttachment* spSkeleton_getAttachmentForSlotIndex(const spSkeleton* self, int slotIndex,
                                                   const char* attachmentName);

// Shows the named attachment in the named slot (nullptr clears it). 0 when the slot or the attachment
// is missing. An animation apply poses slots again.
int spSkeleton_setAttachment(spSkeleton* self, const char* slotName, const char* attachmentName);

// Advances the skeleton's own clock (time).
void spSkeleton_update(spSkeleton* self, float deltaTime);

// One bone: its setup pose, and its world transform from its parent (whose world transform must be
// current).
void spBone_setToSetupPose(spBone* self);
void spBone_updateWorldTransform(spBone* self);

// One slot: the setup colour and setup attachment; or a new attachment.
void spSlot_setToSetupPose(spSlot* self);
void spSlot_setAttachment(spSlot* self, spAttachment* attachment);

} // namespace Vesk
