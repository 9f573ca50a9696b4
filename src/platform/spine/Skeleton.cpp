/*
 * Builds a posable skeleton from shared skeleton data and turns local bone poses into world
 * matrices. Creation links bones and slots, then settles active bones, setup attachments, the
 * setup pose and the world transforms, in that order, because the later steps read what the
 * earlier ones store. Afterwards a caller changes local values and runs the world update, which
 * depends on parents standing before their children in the bone array. Skins choose which
 * attachments are found and which optional bones are active. The data, skins and attachments are
 * only pointed to, so they must outlive the skeleton.
 */
#include "platform/spine/Skeleton.hpp"

#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/spine/Skin.hpp"

namespace Vesk
{

namespace
{

constexpr float DegreesToRadians = std::numbers::pi_v<float> / 180.0f;
constexpr float RadiansToDegrees = 180.0f / std::numbers::pi_v<float>;

float CosDegrees(float degrees)
{
    return std::cos(degrees * DegreesToRadians);
}

float SinDegrees(float degrees)
{
    return std::sin(degrees * DegreesToRadians);
}

// A skeleton scaled to 0 on an axis yields 0 here, which keeps infinities and NaN out of the
// matrices.
float Divide(float value, float by)
{
    return by != 0.0f ? value / by : 0.0f;
}

// Activates the bones the skin lists, with their ancestors; bones that need no skin are always active.
void UpdateActiveBones(spSkeleton* self)
{
    // Every flag is rebuilt from the data first, so bones that only the previous skin needed are
    // switched off.
    for (int i = 0; i < self->bonesCount; ++i)
        self->bones[i]->active = self->bones[i]->data->skinRequired ? 0 : 1;
    if (!self->skin)
        return;
    for (int i = 0; i < self->skin->bonesCount; ++i)
    {
        const int index = self->skin->bones[i]->index;
        if (index < 0 || index >= self->bonesCount)
            continue;
        // Ancestors are included because a bone's world transform is built from its parent's
        // matrix, which would be stale if the parent were skipped.
        for (spBone* bone = self->bones[index]; bone; bone = bone->parent)
            bone->active = 1;
    }
}

// Caches each slot's setup attachment so that resetting the pose needs no skin lookup. The cache
// depends on the current skin and must be refreshed whenever that changes.
void ResolveSetupAttachments(const spSkeleton* self)
{
    for (int i = 0; i < self->slotsCount; ++i)
    {
        spSlot* slot = self->slots[i];
        const char* name = slot->data->attachmentName;
        slot->setupAttachment = name ? spSkeleton_getAttachmentForSlotIndex(self, i, name) : nullptr;
    }
}

} // namespace

spSkeleton* spSkeleton_create(spSkeletonData* data)
{
    spSkeleton* self = new spSkeleton;
    self->data = data;
    self->bonesCount = data->bonesCount;
    self->bones = new spBone*[static_cast<std::size_t>(data->bonesCount)];
    for (int i = 0; i < data->bonesCount; ++i)
    {
        spBone* bone = new spBone;
        bone->data = data->bones[i];
        bone->skeleton = self;
        // Parents come first in the data, so the parent bone already exists.
        if (bone->data->parent)
            bone->parent = self->bones[bone->data->parent->index];
        self->bones[i] = bone;
    }
    // Child lists are built in three passes: count, allocate, fill. A bone with two children
    // counts to 2, gets its array, is reset to 0 and climbs back to 2 as the children are stored
    // in data order.
    for (int i = 0; i < self->bonesCount; ++i)
    {
        spBone* bone = self->bones[i];
        if (bone->parent)
            ++bone->parent->childrenCount;
    }
    for (int i = 0; i < self->bonesCount; ++i)
    {
        spBone* bone = self->bones[i];
        bone->children = new spBone*[static_cast<std::size_t>(bone->childrenCount) + 1];
        // The counter now serves as the write position for the fill pass.
        bone->childrenCount = 0;
    }
    for (int i = 0; i < self->bonesCount; ++i)
    {
        spBone* bone = self->bones[i];
        if (bone->parent)
            bone->parent->children[bone->parent->childrenCount++] = bone;
    }
    self->root = self->bonesCount > 0 ? self->bones[0] : nullptr;

    self->slotsCount = data->slotsCount;
    self->slots = new spSlot*[static_cast<std::size_t>(data->slotsCount)];
    self->drawOrder = new spSlot*[static_cast<std::size_t>(data->slotsCount)];
    for (int i = 0; i < data->slotsCount; ++i)
    {
        spSlot* slot = new spSlot;
        slot->data = data->slots[i];
        slot->bone = self->bones[slot->data->boneData->index];
        // The slot gets its own copy, so tinting it leaves the shared data alone. Slots without a
        // dark colour in the data keep none.
        if (slot->data->darkColor)
            slot->darkColor = new spColor(*slot->data->darkColor);
        self->slots[i] = slot;
        // The draw order holds the same slot pointers in a second array, which can be rearranged
        // without disturbing slot indices.
        self->drawOrder[i] = slot;
    }
    // Attachments must be resolved before the setup pose, which puts them on the slots, and the
    // pose must be set before the world matrices are computed from it.
    UpdateActiveBones(self);
    ResolveSetupAttachments(self);
    spSkeleton_setToSetupPose(self);
    spSkeleton_updateWorldTransform(self);
    return self;
}

void spSkeleton_dispose(spSkeleton* self)
{
    if (!self)
        return;
    for (int i = 0; i < self->bonesCount; ++i)
    {
        // Only the array of links is freed; the child bones are deleted by their own turn in this
        // loop.
        delete[] self->bones[i]->children;
        delete self->bones[i];
    }
    delete[] self->bones;
    for (int i = 0; i < self->slotsCount; ++i)
    {
        delete self->slots[i]->darkColor;
        delete self->slots[i];
    }
    delete[] self->slots;
    // The slots themselves were already deleted through the slots array.
    delete[] self->drawOrder;
    delete self;
}

// Runs in array order so that each active bone finds its parent's matrix already updated. Inactive
// bones keep whatever matrix they last had.
void spSkeleton_updateWorldTransform(const spSkeleton* self)
{
    for (int i = 0; i < self->bonesCount; ++i)
        if (self->bones[i]->active)
            spBone_updateWorldTransform(self->bones[i]);
}

void spSkeleton_setToSetupPose(const spSkeleton* self)
{
    spSkeleton_setBonesToSetupPose(self);
    spSkeleton_setSlotsToSetupPose(self);
}

void spSkeleton_setBonesToSetupPose(const spSkeleton* self)
{
    for (int i = 0; i < self->bonesCount; ++i)
        spBone_setToSetupPose(self->bones[i]);
}

void spSkeleton_setSlotsToSetupPose(const spSkeleton* self)
{
    for (int i = 0; i < self->slotsCount; ++i)
    {
        // Also undoes any reordering, so the draw order returns to that of the data.
        self->drawOrder[i] = self->slots[i];
        spSlot_setToSetupPose(self->slots[i]);
    }
}

spBone* spSkeleton_findBone(const spSkeleton* self, const char* boneName)
{
    const int index = spSkeleton_findBoneIndex(self, boneName);
    return index >= 0 ? self->bones[index] : nullptr;
}

int spSkeleton_findBoneIndex(const spSkeleton* self, const char* boneName)
{
    if (!self || !boneName)
        return -1;
    // Names are compared exactly and the first match wins.
    for (int i = 0; i < self->bonesCount; ++i)
        if (std::strcmp(self->bones[i]->data->name, boneName) == 0)
            return i;
    return -1;
}

spSlot* spSkeleton_findSlot(const spSkeleton* self, const char* slotName)
{
    const int index = spSkeleton_findSlotIndex(self, slotName);
    return index >= 0 ? self->slots[index] : nullptr;
}

int spSkeleton_findSlotIndex(const spSkeleton* self, const char* slotName)
{
    if (!self || !slotName)
        return -1;
    for (int i = 0; i < self->slotsCount; ++i)
        if (std::strcmp(self->slots[i]->data->name, slotName) == 0)
            return i;
    return -1;
}

// Puts every slot back to its setup attachment as found under the new skin, replacing attachments
// set by hand; a slot with no match becomes empty. World transforms are not recomputed, so newly
// active bones need spSkeleton_updateWorldTransform before they are used.
void spSkeleton_setSkin(spSkeleton* self, spSkin* skin)
{
    self->skin = skin;
    UpdateActiveBones(self);
    ResolveSetupAttachments(self);
    for (int i = 0; i < self->slotsCount; ++i)
        spSlot_setAttachment(self->slots[i], self->slots[i]->setupAttachment);
}

// A null name removes the skin and counts as success. An unknown name returns 0 and leaves the
// current skin in place.
int spSkeleton_setSkinByName(spSkeleton* self, const char* skinName)
{
    if (!skinName)
    {
        spSkeleton_setSkin(self, nullptr);
        return 1;
    }
    spSkin* skin = spSkeletonData_findSkin(self->data, skinName);
    if (!skin)
        return 0;
    spSkeleton_setSkin(self, skin);
    return 1;
}

spAttachment* spSkeleton_getAttachmentForSlotName(const spSkeleton* self, const char* slotName,
                                                  const char* attachmentName)
{
    const int index = spSkeleton_findSlotIndex(self, slotName);
    return index >= 0 ? spSkeleton_getAttachmentForSlotIndex(self, index, attachmentName) : nullptr;
}

spAttachment* spSkeleton_getAttachmentForSlotIndex(const spSkeleton* self, int slotIndex,
                                                   const char* attachmentName)
{
    if (!attachmentName)
        return nullptr;
    // The current skin takes precedence, and the default skin fills in what it lacks.
    if (self->skin)
        if (spAttachment* attachment = spSkin_getAttachment(self->skin, slotIndex, attachmentName))
            return attachment;
    return self->data->defaultSkin ? spSkin_getAttachment(self->data->defaultSkin, slotIndex, attachmentName)
                                   : nullptr;
}

int spSkeleton_setAttachment(spSkeleton* self, const char* slotName, const char* attachmentName)
{
    const int index = spSkeleton_findSlotIndex(self, slotName);
    if (index < 0)
        return 0;
    spAttachment* attachment = nullptr;
    // A null name empties the slot on purpose, whereas a name that is not found returns 0 and
    // leaves the slot as it was.
    if (attachmentName)
    {
        attachment = spSkeleton_getAttachmentForSlotIndex(self, index, attachmentName);
        if (!attachment)
            return 0;
    }
    spSlot_setAttachment(self->slots[index], attachment);
    return 1;
}

// Only advances the clock; neither the pose nor the world transforms change.
void spSkeleton_update(spSkeleton* self, float deltaTime)
{
    self->time += deltaTime;
}

// Resets the local values only, so the world matrix stays as it was until the next world update.
void spBone_setToSetupPose(spBone* self)
{
    const spBoneData* data = self->data;
    self->x = data->x;
    self->y = data->y;
    self->rotation = data->rotation;
    self->scaleX = data->scaleX;
    self->scaleY = data->scaleY;
    self->shearX = data->shearX;
    self->shearY = data->shearY;
}

// Computes the matrix whose columns are the bone's x axis (a, c) and y axis (b, d) in world space,
// plus its world position. The parent must have been updated already.
void spBone_updateWorldTransform(spBone* self)
{
    const spSkeleton* skeleton = self->skeleton;
    const float skeletonScaleX = skeleton->scaleX;
    const float skeletonScaleY = skeleton->scaleY;
    const spBone* parent = self->parent;

    if (!parent)
    {
        // The y axis stands 90 degrees from the x axis before shear, so the two shear values tilt
        // the axes independently.
        const float rotationY = self->rotation + 90.0f + self->shearY;
        self->a = CosDegrees(self->rotation + self->shearX) * self->scaleX * skeletonScaleX;
        self->b = CosDegrees(rotationY) * self->scaleY * skeletonScaleX;
        self->c = SinDegrees(self->rotation + self->shearX) * self->scaleX * skeletonScaleY;
        self->d = SinDegrees(rotationY) * self->scaleY * skeletonScaleY;
        // The skeleton's position and scale enter at the root and reach the children through its
        // matrix. With a vertical scale of -1, y 10 and a skeleton at 100, worldY is 90.
        self->worldX = self->x * skeletonScaleX + skeleton->x;
        self->worldY = self->y * skeletonScaleY + skeleton->y;
        return;
    }

    float pa = parent->a, pb = parent->b, pc = parent->c, pd = parent->d;
    // The position uses the parent's full matrix in every transform mode; the modes below only
    // change what the axes inherit.
    self->worldX = pa * self->x + pb * self->y + parent->worldX;
    self->worldY = pc * self->x + pd * self->y + parent->worldY;

    switch (self->data->transformMode)
    {
    case SP_TRANSFORMMODE_NORMAL:
    default: {
        const float rotationY = self->rotation + 90.0f + self->shearY;
        const float la = CosDegrees(self->rotation + self->shearX) * self->scaleX;
        const float lb = CosDegrees(rotationY) * self->scaleY;
        const float lc = SinDegrees(self->rotation + self->shearX) * self->scaleX;
        const float ld = SinDegrees(rotationY) * self->scaleY;
        // Parent matrix times local matrix.
        self->a = pa * la + pb * lc;
        self->b = pa * lb + pb * ld;
        self->c = pc * la + pd * lc;
        self->d = pc * lb + pd * ld;
        // Returns instead of breaking, because the parent's matrix already carries the skeleton's
        // scale. Reaching the multiplication at the end would apply a scale of 2 as 4.
        return;
    }
    case SP_TRANSFORMMODE_ONLYTRANSLATION: {
        const float rotationY = self->rotation + 90.0f + self->shearY;
        // The axes come from the local values alone, so the parent's turn, scale and shear have no
        // effect on them.
        self->a = CosDegrees(self->rotation + self->shearX) * self->scaleX;
        self->b = CosDegrees(rotationY) * self->scaleY;
        self->c = SinDegrees(self->rotation + self->shearX) * self->scaleX;
        self->d = SinDegrees(rotationY) * self->scaleY;
        break;
    }
    case SP_TRANSFORMMODE_NOROTATIONORREFLECTION: {
        // Keep the parent's stretch along its own axes but none of its turn: with the parent (without
        // the skeleton's scale) as R(t) * U, use R(t) * diag(|x axis|, |det| / |x axis|) * R(-t).
        pa = Divide(pa, skeletonScaleX);
        pb = Divide(pb, skeletonScaleX);
        pc = Divide(pc, skeletonScaleY);
        pd = Divide(pd, skeletonScaleY);
        const float lengthSquared = pa * pa + pc * pc;
        float parentRotation;
        if (lengthSquared > 0.0001f)
        {
            // The absolute value drops a reflection. For an unturned parent scaled 2 by 3, the
            // ratio is 6 / 4 = 1.5 and pd becomes 2 * 1.5 = 3. It must be taken before pb and pd
            // are overwritten.
            const float ratio = std::fabs(pa * pd - pb * pc) / lengthSquared;
            parentRotation = std::atan2(pc, pa) * RadiansToDegrees;
            pb = -pc * ratio;
            pd = pa * ratio;
        }
        else
        {
            // A collapsed x axis: the turn comes from the y axis, which stays as it is.
            parentRotation = std::atan2(pd, pb) * RadiansToDegrees - 90.0f;
            pa = 0.0f;
            pc = 0.0f;
        }
        // Subtracting the parent's turn cancels the one still in its matrix. Under a parent scaled
        // 2 by 3 and turned 90 degrees, an unrotated child of scale 1 gets a = 3, c = 0, b = 0 and
        // d = 2: upright, with the stretch of whichever parent axis lies that way.
        const float rotationX = self->rotation + self->shearX - parentRotation;
        const float rotationY = self->rotation + self->shearY - parentRotation + 90.0f;
        const float la = CosDegrees(rotationX) * self->scaleX;
        const float lb = CosDegrees(rotationY) * self->scaleY;
        const float lc = SinDegrees(rotationX) * self->scaleX;
        const float ld = SinDegrees(rotationY) * self->scaleY;
        self->a = pa * la + pb * lc;
        self->b = pa * lb + pb * ld;
        self->c = pc * la + pd * lc;
        self->d = pc * lb + pd * ld;
        break;
    }
    case SP_TRANSFORMMODE_NOSCALE:
    case SP_TRANSFORMMODE_NOSCALEORREFLECTION: {
        // Follow the direction the parent gives the bone's x axis, at unit length; the y axis is at a
        // right angle to it, mirrored when the parent reflects (noScale only) against the skeleton.
        const float cosine = CosDegrees(self->rotation);
        const float sine = SinDegrees(self->rotation);
        // Only the rotation goes through the parent here; the bone's own shear and scale are
        // applied afterwards, so they survive the normalisation. Dividing out the skeleton's scale
        // keeps it from bending the direction.
        float za = Divide(pa * cosine + pb * sine, skeletonScaleX);
        float zc = Divide(pc * cosine + pd * sine, skeletonScaleY);
        float length = std::sqrt(za * za + zc * zc);
        // A direction of almost no length is left as it is rather than divided by nearly zero.
        if (length > 0.00001f)
        {
            za /= length;
            zc /= length;
        }
        length = std::sqrt(za * za + zc * zc);
        // A negative determinant means mirrored axes, but a skeleton flipped on one axis causes
        // that as well. With a vertical scale of -1 and no mirrored parent, both sides are true
        // and the y axis is not flipped.
        if (self->data->transformMode == SP_TRANSFORMMODE_NOSCALE &&
            (pa * pd - pb * pc < 0) != ((skeletonScaleX < 0) != (skeletonScaleY < 0)))
            length = -length;
        const float turn = std::atan2(zc, za) * RadiansToDegrees + 90.0f;
        const float zb = CosDegrees(turn) * length;
        const float zd = SinDegrees(turn) * length;
        const float la = CosDegrees(self->shearX) * self->scaleX;
        const float lb = CosDegrees(90.0f + self->shearY) * self->scaleY;
        const float lc = SinDegrees(self->shearX) * self->scaleX;
        const float ld = SinDegrees(90.0f + self->shearY) * self->scaleY;
        self->a = za * la + zb * lc;
        self->b = za * lb + zb * ld;
        self->c = zc * la + zd * lc;
        self->d = zc * lb + zd * ld;
        break;
    }
    }
    // These modes worked without the skeleton's scale, so it is put back: horizontal scale on the
    // x components, vertical on the y components. The world position already includes it.
    self->a *= skeletonScaleX;
    self->b *= skeletonScaleX;
    self->c *= skeletonScaleY;
    self->d *= skeletonScaleY;
}

void spSlot_setToSetupPose(spSlot* self)
{
    self->color = self->data->color;
    // The colour is copied into the slot's existing object, so the slot keeps its own storage.
    if (self->darkColor && self->data->darkColor)
        *self->darkColor = *self->data->darkColor;
    // Uses the attachment cached for the current skin; null leaves the slot showing nothing.
    spSlot_setAttachment(self, self->setupAttachment);
}

void spSlot_setAttachment(spSlot* self, spAttachment* attachment)
{
    // The slot only borrows the attachment, so the previous one is dropped without being disposed.
    self->attachment = attachment;
}

} // namespace Vesk
