#include "render/SpineCache.hpp"

#include <iostream>
#include <map>
#include <set>
#include <utility>

#include "core/AssetPaths.hpp"
#include "core/MessageData.hpp"
#include "platform/files/ReadFailure.hpp"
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

// The skeleton files whose failed read (or refused path) has been told on the error stream.
std::set<std::string>& ReportedFailures()
{
    static auto* reported = new std::set<std::string>;
    return *reported;
}

// One line on the error stream: the file and why nothing is drawn from it.
void ReportFile(const std::string& file, const std::string& why)
{
    std::cerr << (file + ": " + why + "\n") << std::flush;
}

// Whether a skeleton or atlas path from data may be read; refusing it is traced and told when `tell`.
// kind: "Atlas" or "Skeleton".
bool AllowedPath(const std::string& path, const std::string& kind, bool tell)
{
    if (InsideAssetFolder(path))
        return true;
    if (!tell)
        return false;
    Trace(kind + " path refused, it leaves the asset folder: " + path, 1);
    std::string lower = kind;
    lower[0] = static_cast<char>(lower[0] - 'A' + 'a');
    ReportFile(path, "refused: " + lower + " paths from data must lie inside " + AssetFoldersText());
    return false;
}

} // namespace

spAtlas* GetAtlas(std::string atlasPath)
{
    auto& cache = SpineAtlasCache();
    const auto found = cache.find(atlasPath);
    if (found != cache.end())
        return found->second;
    spAtlas* atlas = nullptr;
    if (AllowedPath(atlasPath, "Atlas", true))
    {
        InstallSpineHostHooks();
        atlas = spAtlas_createFromFile(atlasPath.c_str(), nullptr);
        if (!atlas)
        {
            const std::string why = Platform::WhyUnreadable(atlasPath);
            ReportFile(atlasPath, "the atlas cannot be read: " + (why.empty() ? std::string("it does not parse") : why));
        }
    }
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

    spSkeletonData* data = nullptr;
    // Every object showing the skeleton reads it again: the file is told about once.
    const bool firstFailure = ReportedFailures().count(skeletonPath) == 0;
    if (AllowedPath(skeletonPath, "Skeleton", firstFailure))
    {
        InstallSpineHostHooks();
        data = spSkeletonJson_readSkeletonDataFile(reader, skeletonPath.c_str());
        if (!data && firstFailure)
        {
            const std::string why = Platform::WhyUnreadable(skeletonPath);
            ReportFile(skeletonPath, "the skeleton cannot be read with the atlas " + atlasPath + ": " +
                                         (!why.empty() ? why : reader->error ? reader->error : "it does not read"));
        }
    }
    if (!data)
    {
        ReportedFailures().insert(skeletonPath);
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
