#pragma once

// The skeletal-animation runtime: Spine 3.8 JSON skeletons and text atlases, posed and animated on the
// CPU, with no GL. Everything is in namespace Vesk under the C-style names of the format's reference
// runtime (spAtlas_createFromFile, spSkeletonJson_readSkeletonDataFile, spAnimationState_setAnimation,
// spTrackEntry::trackTime, spBone::worldX, ...), so engine code reads one to one against them.
//
// Typical use:
//     spAtlas* atlas = spAtlas_createFromFile("dir/hero.atlas", nullptr);
//     spSkeletonJson* json = spSkeletonJson_create(atlas);
//     spSkeletonData* data = spSkeletonJson_readSkeletonDataFile(json, "dir/hero.json"); // json->error
//     spAnimationStateData* mixes = spAnimationStateData_create(data);
//     spAnimationState* state = spAnimationState_create(mixes);
//     spSkeleton* skeleton = spSkeleton_create(data);
//     spAnimationState_setAnimationByName(state, 0, "run", 1);
//     every frame: spAnimationState_update(state, dt); spAnimationState_apply(state, skeleton);
//                  spSkeleton_updateWorldTransform(skeleton); then the attachments' world vertices.
//
// Files and page textures go through the host hooks of HostHooks.hpp.

#include "platform/spine/Animation.hpp"
#include "platform/spine/AnimationState.hpp"
#include "platform/spine/Atlas.hpp"
#include "platform/spine/Attachment.hpp"
#include "platform/spine/AttachmentLoader.hpp"
#include "platform/spine/Color.hpp"
#include "platform/spine/HostHooks.hpp"
#include "platform/spine/Skeleton.hpp"
#include "platform/spine/SkeletonData.hpp"
#include "platform/spine/SkeletonJson.hpp"
#include "platform/spine/Skin.hpp"
