// Skeleton posing: one frame of 50 animated skeletons of 30 bones each, as the renderer runs it:
// advance the animation state, apply it (some skeletons mid-mix), update world transforms and build the
// textured vertices of every slot (26 regions and 4 meshes, two of them weighted, per skeleton). The
// target is under 1 ms per frame (the Time column is the mean; best_ms_per_frame the least disturbed of
// several blocks). Also reported: the ratio to posing the same skeletons in the setup pose without
// animation (world transforms and vertices only), measured interleaved in the same run.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "platform/spine/Spine.hpp"

namespace
{

using namespace Vesk;
using Json = nlohmann::json;

constexpr int Skeletons = 50;
constexpr int Bones = 30;
// AnimatedFrame counts 30 frames to a second because of this step; a different step needs its
// modulus of 30 changed too.
constexpr float FrameTime = 1.0f / 30.0f;

// prefix + i. Appended rather than added: GCC 12 warns of an overlap that cannot happen in
// `"S" + std::to_string(i)`.
std::string Numbered(const char* prefix, int i)
{
    std::string name(prefix);
    name += std::to_string(i);
    return name;
}

// "turned" is stored rotated, so its 32 by 64 region covers 64 by 32 on the page, and vertices are
// built from both upright and rotated texture coordinates.
const char* AtlasText()
{
    return "bench.png\nsize: 512,512\nfilter: Linear,Linear\n"
           "part\n  xy: 0, 0\n  size: 32, 64\n"
           "turned\n  rotate: true\n  xy: 64, 0\n  size: 32, 64\n"
           "skin\n  xy: 0, 128\n  size: 128, 128\n";
}

// Returns count + 1 keys, both ends included: count 4 over 1 s gives 0, 0.25, 0.5, 0.75 and 1 s.
// The values follow one full sine turn, so the last key equals the first and a looping clip does
// not jump. count must be above zero, as it divides.
Json Keys(int count, float duration, const char* field, float amplitude, float phase, bool bezier)
{
    Json keys = Json::array();
    for (int k = 0; k <= count; ++k)
    {
        const float time = duration * static_cast<float>(k) / static_cast<float>(count);
        Json key = {{"time", time}, {field, amplitude * std::sin(phase + 6.2831853f * static_cast<float>(k) / count)}};
        // The last key has no following key to ease towards, so it gets no curve. The omitted c2
        // and c4 default to 0 and 1, which makes a symmetric ease in and out.
        if (bezier && k < count)
        {
            key["curve"] = 0.25;
            key["c3"] = 0.75;
        }
        keys.push_back(key);
    }
    return keys;
}

// The reader takes a mesh as weighted when its vertices array differs in length from uvs. A
// weighted vertex is a bone count followed by index, x, y and weight for each bone: here bones 3
// and 4, with weights 0.6 and 0.4 that add up to 1.
Json Mesh(bool weighted)
{
    // A 4 x 4 grid of vertices, weighted to two bones each when asked.
    Json uvs = Json::array(), vertices = Json::array(), triangles = Json::array();
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
        {
            uvs.push_back(column / 3.0);
            uvs.push_back(row / 3.0);
            const double x = column * 10.0, y = row * 10.0;
            if (weighted)
                vertices.insert(vertices.end(), {2, 3, x, y, 0.6, 4, x - 5, y, 0.4});
            else
                vertices.insert(vertices.end(), {x, y});
            if (row < 3 && column < 3)
            {
                // i is the cell's first corner and i + 4 the one a row further: cell 0 gives
                // triangles 0, 1, 5 and 5, 4, 0. Nine cells make 54 indices.
                const int i = row * 4 + column;
                triangles.insert(triangles.end(), {i, i + 1, i + 5, i + 5, i + 4, i});
            }
        }
    return {{"type", "mesh"}, {"path", "skin"}, {"uvs", uvs}, {"triangles", triangles}, {"vertices", vertices},
            {"hull", 12}};
}

std::string SkeletonJson()
{
    Json bones = Json::array({{{"name", "b0"}}});
    // Bones 1, 4, 7 and so on form the spine, and the next two hang off each: 5 has parent 4, 6
    // has parent 5, 7 has parent 4 again. A parent's index is always the lower one, which the
    // reader needs, since it looks parents up among the bones already read.
    for (int i = 1; i < Bones; ++i)
    {
        // Chains of three hanging off a spine of bones.
        const int parent = i % 3 == 1 ? (i > 3 ? i - 3 : 0) : i - 1;
        bones.push_back({{"name", Numbered("b", i)},
                         {"parent", Numbered("b", parent)},
                         {"x", 20.0},
                         {"rotation", 15.0 * (i % 5)},
                         {"length", 20.0}});
    }
    Json slots = Json::array();
    Json attachments = Json::object();
    for (int i = 0; i < Bones; ++i)
    {
        const std::string slot = Numbered("s", i);
        slots.push_back({{"name", slot}, {"bone", Numbered("b", i)}, {"attachment", "a"}});
        // Slots 0 to 25 hold regions, 26 and 27 weighted meshes, 28 and 29 plain ones. All
        // attachments are called "a"; the path picks the atlas region.
        if (i < 26)
            attachments[slot] = {{"a", {{"path", i % 2 ? "part" : "turned"}, {"width", 32}, {"height", 64},
                                        {"rotation", 90 * (i % 3)}}}};
        else
            attachments[slot] = {{"a", Mesh(i < 28)}};
    }
    Json run = {{"bones", Json::object()}, {"slots", Json::object()}};
    Json idle = {{"bones", Json::object()}};
    for (int i = 1; i < Bones; ++i)
    {
        const std::string bone = Numbered("b", i);
        run["bones"][bone]["rotate"] = Keys(4, 1.0f, "angle", 30.0f, 0.3f * i, true);
        idle["bones"][bone]["rotate"] = Keys(2, 2.0f, "angle", 10.0f, 0.2f * i, false);
        if (i % 3 == 0)
            run["bones"][bone]["translate"] = Keys(4, 1.0f, "x", 5.0f, 0.1f * i, true);
        if (i % 6 == 0)
            run["bones"][bone]["scale"] = Keys(2, 1.0f, "x", 0.2f, 0.0f, false);
    }
    for (int i = 0; i < 5; ++i)
        run["slots"][Numbered("s", i)]["color"] = {{{"time", 0}, {"color", "FFFFFFFF"}},
                                                          {{"time", 1}, {"color", "FF8080C0"}}};
    // The name must also stand in the skeleton's "events" below, or the reader rejects the
    // animation.
    run["events"] = {{{"time", 0.25}, {"name", "step"}}, {{"time", 0.75}, {"name", "step"}}};
    const Json skeleton = {{"skeleton", {{"spine", "3.8.99"}}},
                           {"bones", bones},
                           {"slots", slots},
                           {"skins", {{{"name", "default"}, {"attachments", attachments}}}},
                           {"events", {{"step", Json::object()}}},
                           {"animations", {{"run", run}, {"idle", idle}}}};
    return skeleton.dump();
}

// What the renderer appends per drawn vertex.
struct Vertex
{
    float x, y, u, v, r, g, b, a;
};

// Owns the shared skeleton data and the instances posed from it; skeletons[i] is always driven by
// states[i]. Construction can fail, which shows as a null data, so check that before running a
// frame.
struct Scene
{
    Scene()
    {
        const std::string atlasText = AtlasText();
        atlas = spAtlas_create(atlasText.data(), static_cast<int>(atlasText.size()), "", nullptr);
        json = spSkeletonJson_create(atlas);
        data = spSkeletonJson_readSkeletonData(json, SkeletonJson().c_str());
        // The reader stays alive here because its error text is what the benchmark reports.
        if (!data)
            return;
        mixes = spAnimationStateData_create(data);
        // 0.2 s is six frames. With each of the 50 skeletons setting a clip every 30 frames,
        // around ten are mixing at a time.
        mixes->defaultMix = 0.2f;
        for (int i = 0; i < Skeletons; ++i)
        {
            skeletons.push_back(spSkeleton_create(data));
            states.push_back(spAnimationState_create(mixes));
            spTrackEntry* entry = spAnimationState_setAnimationByName(states.back(), 0, i % 2 ? "run" : "idle", 1);
            // Spreads the starting points, so the skeletons do not all sample the same keys:
            // number 10 starts at 0.37 s.
            entry->trackTime = 0.037f * static_cast<float>(i);
        }
    }
    // Users go before what they point into: skeletons and states before the data, the data before
    // the reader and the atlas its attachments came from.
    ~Scene()
    {
        for (spSkeleton* skeleton : skeletons)
            spSkeleton_dispose(skeleton);
        for (spAnimationState* state : states)
            spAnimationState_dispose(state);
        spAnimationStateData_dispose(mixes);
        spSkeletonData_dispose(data);
        spSkeletonJson_dispose(json);
        spAtlas_dispose(atlas);
    }

    // Builds every skeleton's vertices from its current world transforms.
    void BuildVertices()
    {
        // clear keeps the capacity, so once the vector has grown, later frames measure the filling
        // and not the allocation.
        out.clear();
        for (spSkeleton* skeleton : skeletons)
            for (int s = 0; s < skeleton->slotsCount; ++s)
            {
                spSlot* slot = skeleton->drawOrder[s];
                if (!slot->attachment)
                    continue;
                const spColor color{skeleton->color.r * slot->color.r, skeleton->color.g * slot->color.g,
                                    skeleton->color.b * slot->color.b, skeleton->color.a * slot->color.a};
                if (slot->attachment->type == SP_ATTACHMENT_REGION)
                {
                    // The cast holds because the Spine struct begins with its spAttachment base;
                    // the type check above must come first.
                    spRegionAttachment* region = reinterpret_cast<spRegionAttachment*>(slot->attachment);
                    spRegionAttachment_computeWorldVertices(region, slot->bone, scratch, 0, 2);
                    // Four corners become two triangles, so a region adds six vertices.
                    for (int corner : {0, 1, 2, 2, 3, 0})
                        out.push_back({scratch[2 * corner], scratch[2 * corner + 1], region->uvs[2 * corner],
                                       region->uvs[2 * corner + 1], color.r, color.g, color.b, color.a});
                }
                else if (slot->attachment->type == SP_ATTACHMENT_MESH)
                {
                    spMeshAttachment* mesh = reinterpret_cast<spMeshAttachment*>(slot->attachment);
                    // The length counts floats, not vertices: 32 for the 16 grid points, weighted
                    // or not.
                    spVertexAttachment_computeWorldVertices(&mesh->super, slot, 0, mesh->super.worldVerticesLength,
                                                            scratch, 0, 2);
                    // trianglesCount is the number of indices, so each pass adds one vertex and a
                    // mesh adds 54.
                    for (int t = 0; t < mesh->trianglesCount; ++t)
                    {
                        const int i = mesh->triangles[t];
                        out.push_back({scratch[2 * i], scratch[2 * i + 1], mesh->uvs[2 * i], mesh->uvs[2 * i + 1],
                                       color.r, color.g, color.b, color.a});
                    }
                }
            }
    }

    void AnimatedFrame()
    {
        // Counted up before use, so the first frame is 1 and skeleton 29 is the first to set a
        // clip. At frame 30 skeleton 0 gets 30 / 30 + 0 = 1, which is odd, and goes from "idle" to
        // "run".
        ++frame;
        for (int i = 0; i < Skeletons; ++i)
        {
            // Each skeleton switches clips once a second, staggered, so a few are always mixing.
            if ((frame + i) % 30 == 0)
                spAnimationState_setAnimationByName(states[i], 0, (frame / 30 + i) % 2 ? "run" : "idle", 1);
            // The order matters: update moves the track times on, apply writes local bone values
            // and slot colours from them, and the world transforms are computed from those locals.
            // Swapping steps would draw an older pose.
            spAnimationState_update(states[i], FrameTime);
            spAnimationState_apply(states[i], skeletons[i]);
            spSkeleton_updateWorldTransform(skeletons[i]);
        }
        BuildVertices();
    }

    // Leaves the animation states and the frame count alone, so blocks of this kind do not shift
    // the clips of the animated blocks between them.
    void SetupPoseFrame()
    {
        for (spSkeleton* skeleton : skeletons)
        {
            spSkeleton_setToSetupPose(skeleton);
            spSkeleton_updateWorldTransform(skeleton);
        }
        BuildVertices();
    }

    spAtlas* atlas = nullptr;
    spSkeletonJson* json = nullptr;
    spSkeletonData* data = nullptr;
    spAnimationStateData* mixes = nullptr;
    std::vector<spSkeleton*> skeletons;
    std::vector<spAnimationState*> states;
    std::vector<Vertex> out;
    // Room for 32 x, y pairs, filled without a bounds check; a mesh with more vertices needs a
    // larger array.
    float scratch[64];
    int frame = 0;
};

// Mean over one block, with frames above zero. Both kinds of frame go through the same member
// pointer call, so its cost weighs on both alike.
double SecondsPerFrame(Scene& scene, void (Scene::*frame)(), int frames)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i)
        (scene.*frame)();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

// The best of several interleaved blocks of each kind of frame: the machine is shared, and the best block
// is the least disturbed one.
struct Timings
{
    // Far above any real time, so the first block always replaces it.
    double animated = 1e9;
    double setupPose = 1e9;
};

Timings MeasureInterleaved(Scene& scene)
{
    Timings best;
    // Alternating the kinds lets a slow spell of the machine touch both. Fifty frames exceed the
    // 30 between clip changes, so every animated block includes a change for each skeleton.
    for (int block = 0; block < 10; ++block)
    {
        best.setupPose = std::min(best.setupPose, SecondsPerFrame(scene, &Scene::SetupPoseFrame, 50));
        best.animated = std::min(best.animated, SecondsPerFrame(scene, &Scene::AnimatedFrame, 50));
    }
    return best;
}

void PoseFiftySkeletons(benchmark::State& state)
{
    Scene scene;
    if (!scene.data)
    {
        state.SkipWithError(scene.json->error ? scene.json->error : "the skeleton did not read");
        return;
    }
    for (auto _ : state)
    {
        scene.AnimatedFrame();
        // Keeps the compiler from dropping vertices that nothing reads.
        benchmark::DoNotOptimize(scene.out.data());
    }
    // Runs after the timed loop, so it adds nothing to the Time column.
    const Timings best = MeasureInterleaved(scene);
    state.counters["best_ms_per_frame"] = 1000.0 * best.animated;
    state.counters["ratio_to_setup_pose"] = best.animated / best.setupPose;
    // One frame's worth, as each frame refills the vector: 50 * (26 * 6 + 4 * 54) = 18600.
    state.counters["vertices"] = static_cast<double>(scene.out.size());
}
// Time is shown in microseconds, so the 1 ms target reads as 1000 there.
BENCHMARK(PoseFiftySkeletons)->Unit(benchmark::kMicrosecond);

} // namespace
