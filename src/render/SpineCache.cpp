#include "render/SpineCache.hpp"

#include <iostream>
#include <map>
#include <set>
#include <utility>

#include "core/MessageData.hpp"
#include "platform/spine/Spine.hpp"
#include "render/SpineHost.hpp"

namespace Vesk
{
namespace
{

using ReaderKey = std::pair<std::string, std::string>;

// Never destroyed: atlases and readers stay valid for every skeleton made from them, to the very end.
std::map<std::string, spAtlas*>& SpineAtlasCache()
{
    static auto* cache = new std::map<std::string, spAtlas*>;
    return *cache;
}

std::map<ReaderKey, spSkeletonJson*>& SpineSkeletonJsonCache()
{
    static auto* cache = new std::map<ReaderKey, spSkeletonJson*>;
    return *cache;
}

// The skeleton files whose left-out features have been reported.
std::set<std::string>& ReportedSkeletons()
{
    static auto* reported = new std::set<std::string>;
    return *reported;
}

// Every skeleton is read anew for each object that shows it, but the person who made the art needs to
// hear only once why a part of it stands still or draws nothing.
void ReportLeftOut(const std::string& skeletonPath, const char* leftOut)
{
    if (!leftOut || !ReportedSkeletons().insert(skeletonPath).second)
        return;
    const std::string text = "Skeleton " + skeletonPath + " uses what the skeletal runtime leaves out: " + leftOut;
    Trace(text, 2);
    std::cerr << text << std::endl;
}

} // namespace

spAtlas* GetAtlas(std::string atlasPath)
{
    auto& cache = SpineAtlasCache();
    const auto found = cache.find(atlasPath);
    if (found != cache.end())
        return found->second;
    InstallSpineHostHooks();
    spAtlas* atlas = spAtlas_createFromFile(atlasPath.c_str(), nullptr);
    cache.emplace(atlasPath, atlas);
    if (!atlas)
        Trace("Could not create atlas, possibly bad name: " + atlasPath, 1);
    return atlas;
}

void LoadSkeleton(std::string atlasPath, std::string skeletonPath, spAnimationState*& state, spSkeleton*& skeleton,
                  float scale, float defaultMix)
{
    auto& readers = SpineSkeletonJsonCache();
    const ReaderKey key{atlasPath, skeletonPath};
    auto found = readers.find(key);
    if (found == readers.end())
    {
        spAtlas* atlas = GetAtlas(atlasPath);
        if (!atlas)
        {
            Trace("Could not find atlas for skeleton, possibly bad filepath: " + atlasPath, 1);
            return;
        }
        found = readers.emplace(key, spSkeletonJson_create(atlas)).first;
    }
    spSkeletonJson* reader = found->second;
    reader->scale = scale;

    InstallSpineHostHooks();
    spSkeletonData* data = spSkeletonJson_readSkeletonDataFile(reader, skeletonPath.c_str());
    if (!data)
    {
        Trace("Could not create data from atlas: " + atlasPath + ", " + skeletonPath, 1);
        return;
    }
    ReportLeftOut(skeletonPath, reader->leftOut);
    spAnimationStateData* mixes = spAnimationStateData_create(data);
    if (mixes)
        mixes->defaultMix = defaultMix;
    spAnimationState* newState = mixes ? spAnimationState_create(mixes) : nullptr;
    spSkeleton* newSkeleton = spSkeleton_create(data);
    if (!newState || !newSkeleton)
    {
        Trace("Could not derive data from atlas data: " + atlasPath + ", " + skeletonPath, 1);
        spAnimationState_dispose(newState);
        spSkeleton_dispose(newSkeleton);
        spAnimationStateData_dispose(mixes);
        spSkeletonData_dispose(data);
        return;
    }
    state = newState;
    skeleton = newSkeleton;
}

std::size_t SpineReaderCount() { return SpineSkeletonJsonCache().size(); }

} // namespace Vesk
