// Fuzzes the skeletal runtime's two readers of outside data: the text atlas and the 3.8 skeleton JSON.
// An input that starts with '{' (after white space) is read as skeleton JSON over a fixed atlas, and
// whatever reads is then posed and animated for a few frames (every animation, mixed, with world
// vertices of every attachment), since a file that reads must also play safely. Any other input is
// read as an atlas. The files in tests/fixtures/spine seed both:
//     fuzz_SpineReadersFuzz -max_total_time=60 corpus/ tests/fixtures/spine
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/spine/Spine.hpp"

namespace
{

using namespace Vesk;

// The regions the fixtures name, one of them stored turned.
constexpr char AtlasText[] = "fuzz.png\n"
                             "size: 256,128\n"
                             "filter: Linear,Linear\n"
                             "body\n  xy: 0, 0\n  size: 64, 32\n"
                             "head\n  rotate: true\n  xy: 64, 0\n  size: 32, 48\n  orig: 40, 60\n  offset: 4, 6\n"
                             "cape\n  xy: 128, 64\n  size: 64, 64\n"
                             "a\n  xy: 0, 64\n  size: 16, 16\n"
                             "b\n  xy: 16, 64\n  size: 16, 16\n";

spAtlas* FixedAtlas()
{
    static spAtlas* atlas = spAtlas_create(AtlasText, static_cast<int>(sizeof(AtlasText) - 1), "", nullptr);
    return atlas;
}

void CountNotification(spAnimationState* state, spEventType, spTrackEntry*, spEvent*)
{
    ++*static_cast<int*>(state->userData);
}

void Play(spSkeletonData* data)
{
    spAnimationStateData* mixes = spAnimationStateData_create(data);
    mixes->defaultMix = 0.1f;
    spAnimationState* state = spAnimationState_create(mixes);
    int notifications = 0;
    state->userData = &notifications;
    state->listener = &CountNotification;
    spSkeleton* skeleton = spSkeleton_create(data);
    std::vector<float> vertices;
    const int animations = data->animationsCount < 8 ? data->animationsCount : 8;
    for (int i = 0; i < animations; ++i)
    {
        spAnimationState_setAnimation(state, 0, data->animations[i], i % 2);
        for (int frame = 0; frame < 4; ++frame)
        {
            spAnimationState_update(state, 0.07f);
            spAnimationState_apply(state, skeleton);
            spSkeleton_updateWorldTransform(skeleton);
            for (int s = 0; s < skeleton->slotsCount; ++s)
            {
                spSlot* slot = skeleton->drawOrder[s];
                if (!slot->attachment)
                    continue;
                if (slot->attachment->type == SP_ATTACHMENT_REGION)
                {
                    vertices.resize(8);
                    spRegionAttachment_computeWorldVertices(reinterpret_cast<spRegionAttachment*>(slot->attachment),
                                                            slot->bone, vertices.data(), 0, 2);
                }
                else if (slot->attachment->type == SP_ATTACHMENT_MESH)
                {
                    spMeshAttachment* mesh = reinterpret_cast<spMeshAttachment*>(slot->attachment);
                    vertices.resize(static_cast<std::size_t>(mesh->super.worldVerticesLength) + 2);
                    spVertexAttachment_computeWorldVertices(&mesh->super, slot, 0, mesh->super.worldVerticesLength,
                                                            vertices.data(), 0, 2);
                    // The renderer reads a position and a UV per triangle index.
                    float sum = 0;
                    for (int t = 0; t < mesh->trianglesCount; ++t)
                        sum += vertices[2u * mesh->triangles[t]] + mesh->uvs[2u * mesh->triangles[t] + 1];
                    vertices[0] = sum;
                }
            }
        }
    }
    spSkeleton_setSkinByName(skeleton, "default");
    spAnimationState_clearTracks(state);
    spSkeleton_dispose(skeleton);
    spAnimationState_dispose(state);
    spAnimationStateData_dispose(mixes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return 0;
    const char* text = reinterpret_cast<const char*>(data);
    std::size_t first = 0;
    while (first < size && (text[first] == ' ' || text[first] == '\t' || text[first] == '\r' || text[first] == '\n'))
        ++first;
    if (first < size && text[first] == '{')
    {
        const std::string json(text, size);
        spSkeletonJson* reader = spSkeletonJson_create(FixedAtlas());
        if (spSkeletonData* skeletonData = spSkeletonJson_readSkeletonData(reader, json.c_str()))
        {
            Play(skeletonData);
            spSkeletonData_dispose(skeletonData);
        }
        spSkeletonJson_dispose(reader);
        return 0;
    }
    if (spAtlas* atlas = spAtlas_create(text, static_cast<int>(size), "fuzz", nullptr))
    {
        float sum = 0;
        for (const spAtlasRegion* region = atlas->regions; region; region = region->next)
            sum += region->u + region->v2 + static_cast<float>(region->page->width);
        (void)sum;
        spAtlas_dispose(atlas);
    }
    return 0;
}
