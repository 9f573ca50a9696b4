#pragma once

// Loading Spine skeletons for the renderer: a process-wide cache of atlases by file path and one of
// skeleton readers by (atlas path, skeleton path). Both fill on first use and are never emptied, so
// atlases, their page textures and the readers live until the process ends. Main thread only (page
// textures need the GL context when there is one).

#include <string>

namespace Vesk
{

struct spAnimationState;
struct spAtlas;
struct spSkeleton;

// The atlas read from the file at path, from the cache or newly read (its pages get their textures
// through the host hooks). A file that cannot be read or parsed, or a path outside the asset folder
// (InsideAssetFolder; not read at all, with the level-1 trace "Atlas path refused, it leaves the asset
// folder: <path>"), gives null, is cached as null and is reported once, by the level-1 trace
// "Could not create atlas, possibly bad name: " + path and one line on the error stream naming the
// file and why; later calls for it answer null silently.
spAtlas* GetAtlas(std::string atlasPath);

// Reads the skeleton file anew, at the given scale, through the cached reader for the pair (made over
// GetAtlas of atlasPath on first use), and makes an animation state (default mix time `defaultMix`
// seconds) and a skeleton in the setup pose. On success writes state, then skeleton; the caller owns
// both together with their data (spAnimationStateData, spSkeletonData) and disposes all four. On
// failure leaves both out-parameters as they were and sends one level-1 trace:
// "Could not find atlas for skeleton, possibly bad filepath: " + atlas path (nothing is cached for the
// pair), "Could not create data from atlas: " + atlas path + ", " + skeleton path (unreadable or invalid
// skeleton file, or a skeleton path outside the asset folder, which is not read and also traced as
// "Skeleton path refused, it leaves the asset folder: <path>"; the reader stays cached), or
// "Could not derive data from atlas data: " + the same. A skeleton file that cannot be read, or is refused,
// is also told once per file on the error stream, with the reader's reason.
// The first read of a skeleton file that uses features the runtime leaves out (its reader's leftOut)
// reports them, once per file for the whole process, as the level-2 trace and the stderr line
// "Skeleton " + skeleton path + " uses what the skeletal runtime leaves out: " + the list, e.g.
// "1 IK constraint, 2 linked meshes"; a file that uses none prints nothing.
void LoadSkeleton(std::string atlasPath, std::string skeletonPath, spAnimationState*& state, spSkeleton*& skeleton,
                  float scale, float defaultMix);

// How many skeleton readers the cache holds (for tests and tools).
std::size_t SpineReaderCount();

} // namespace Vesk
