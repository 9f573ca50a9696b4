#include "SpiderSkeleton.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "RigKit.hpp"

// Spider (Art_Assets/Spider.json), world units at Scalar 1, facing right, origin at the centre of a
// 240 x 160 collider (feet on y = -80, the body about 250 long with the legs):
//
//   bone                     parent    setup (x, y)  what it carries
//   root                     -         (0, 0)
//   body                     root      (0, -10)      everything; the walk's bob and the attack's lunge
//   abdomen                  body      (-48, 22)     the round back body with ember markings
//   thorax                   body      (42, 8)       the front body
//   head                     thorax    (38, 6)       eyes and fangs
//   fangs, eyes              head
//   leg_n1_upper .. leg_n4_upper, leg_f1_upper .. leg_f4_upper   body   the thighs, near (n) and far (f)
//                                                                       side, 1 the front pair
//   leg_n1_lower .. leg_f4_lower   their thigh   the shins, the foot at the bone's end
//
//   clip                   length  loop  events                         what it shows
//   S1_Anim_Idle_01        1.6 s   yes   -                              breathing, a front foot tapping
//   S1_Anim_Walk_01        0.5 s   yes   S1_Event_Footstep 0.1, 0.35    alternating four-leg gait, about
//                                                                       300 units/s of ground covered
//   S1_Anim_Attack_03      1.0 s   no    S1_Event_Attack 0.45           rears up, front legs slam down
//                                                                       about 250 ahead of the origin
//   S1_Anim_Dig_01         1.2 s   no    -                              noses down and sinks 170 into the
//                                                                       ground, fading out (empty at the end)
//   S1_Anim_Resurface_01   1.0 s   no    -                              rises out of the ground, fading in,
//                                                                       and lands in the idle stance

namespace Vesk::AssetGen
{
namespace
{

constexpr float Ground = -80.0f;
constexpr float Pi = 3.14159265f;
constexpr float Degrees = 180.0f / Pi;

const Point BodyAt{0.0f, -10.0f};

struct Leg
{
    std::string name; // "n1": near side, front pair
    bool near;
    int pair;   // 0 the front pair .. 3 the back pair
    Point hip;  // in the body bone's space
    Point rest; // the foot at rest, skeleton space
    float upper, lower;
};

const std::array<Leg, 8>& Legs()
{
    static const std::array<Leg, 8> legs = [] {
        const float upper[4] = {115.0f, 100.0f, 95.0f, 110.0f}, lower[4] = {130.0f, 112.0f, 108.0f, 125.0f};
        const Point nearHip[4] = {{48, -2}, {36, -4}, {22, -4}, {8, -2}};
        const Point nearFoot[4] = {{185, Ground}, {115, Ground}, {-45, Ground}, {-140, Ground}};
        std::array<Leg, 8> list;
        for (int i = 0; i < 4; ++i)
        {
            const std::string number = std::to_string(i + 1);
            list[static_cast<std::size_t>(i)] = {
                std::string("n").append(number), true, i, nearHip[i], nearFoot[i], upper[i], lower[i]};
            list[static_cast<std::size_t>(i) + 4] = {std::string("f").append(number), false, i,
                                                     {nearHip[i].x + 4.0f, nearHip[i].y + 6.0f},
                                                     {nearFoot[i].x - 25.0f, Ground}, upper[i], lower[i]};
        }
        return list;
    }();
    return legs;
}

// "leg_n1_upper" and the like. (Names are appended piece by piece in this file: GCC 12 warns falsely
// about overlapping copies on "a" + b here.)
std::string LegBone(const Leg& leg, const char* part)
{
    std::string name = "leg_";
    name.append(leg.name).append("_").append(part);
    return name;
}

std::string UpperRegion(int pair) { return "Spider_Upper" + std::to_string(pair + 1); }
std::string LowerRegion(int pair) { return "Spider_Lower" + std::to_string(pair + 1); }

const PageLayout& Page()
{
    static const PageLayout page = [] {
        std::vector<std::string> names; // the layout copies them
        std::vector<SkeletonRegion> list{
            {"Spider_Abdomen", 0, 0, 150, 120},
            {"Spider_Thorax", 0, 0, 104, 76},
            {"Spider_Fangs", 0, 0, 30, 42},
            {"Spider_Eyes", 0, 0, 44, 28},
        };
        names.reserve(8);
        for (int pair = 0; pair < 4; ++pair)
        {
            const Leg& leg = Legs()[static_cast<std::size_t>(pair)];
            names.push_back(UpperRegion(pair));
            list.push_back({names.back().c_str(), 0, 0, static_cast<int>(leg.upper) + 20, 26});
            names.push_back(LowerRegion(pair));
            list.push_back(
                {names.back().c_str(), 0, 0, static_cast<int>(leg.lower) + 16, pair == 0 ? 26 : 20});
        }
        return PageLayout("Spider.png", 512, list);
    }();
    return page;
}

const SkeletonRegion& Region(const std::string& name) { return Page()[name]; }

// Dark violet chitin with a sheen along the upper side and fine bristles in the grain.
Colour Chitin(Point p, float depth, float sheenRow)
{
    const float grain = Fbm(p.x / 5.0f, p.y / 5.0f, 41.0f, 3);
    const float sheen = std::exp(-std::pow((p.y - sheenRow) / 4.0f, 2.0f)) * SmoothStep(1.0f, 4.0f, depth);
    const float tone = 0.85f + 0.25f * grain;
    const Colour base{0.10f * tone, 0.08f * tone, 0.12f * tone, 1.0f};
    return Mix(base, Colour{0.30f, 0.25f, 0.33f, 1.0f}, sheen * 0.6f);
}

const Lighting ChitinLight{{-0.5f, -0.85f}, {0.88f, 0.56f, 0.32f, 1.0f}, 2.5f, 0.75f, 0.4f};

void DrawLegs(Image& page)
{
    for (int pair = 0; pair < 4; ++pair)
    {
        const Leg& leg = Legs()[static_cast<std::size_t>(pair)];
        const SkeletonRegion& u = Region(UpperRegion(pair));
        const float mid = u.h * 0.5f, a = leg.upper;
        Paint(page, u, [=](Point p) {
            const float t = Clamp01((p.x - 10.0f) / a);
            const float shaft = SegmentDistance(p, {10.0f, mid}, {10.0f + a, mid}) - Mix(7.5f, 5.5f, t);
            const float knee = std::hypot(p.x - 10.0f - a, p.y - mid) - 6.5f;
            // Bristles along the top edge.
            float bristle = 1e9f;
            for (float x = 18.0f; x < a; x += 11.0f)
                bristle = std::min(bristle, Capsule(p, {x, mid - 5.0f}, {x + 5.0f, mid - 10.5f}, 0.9f));
            return std::min({shaft, knee, bristle});
        }, [=](Point p, float depth) { return Chitin(p, depth, mid - 2.5f); }, ChitinLight);

        const SkeletonRegion& l = Region(LowerRegion(pair));
        const float lm = l.h * 0.5f, b = leg.lower;
        const bool front = pair == 0;
        Paint(page, l, [=](Point p) {
            const float t = Clamp01((p.x - 7.0f) / b);
            const float shaft =
                SegmentDistance(p, {7.0f, lm}, {7.0f + b, lm}) - Mix(front ? 7.0f : 5.5f, 1.6f, t);
            // A hooked claw at the foot, bent downwards.
            const float claw = Capsule(p, {6.0f + b, lm}, {9.0f + b, lm + 5.0f}, 1.4f);
            float teeth = 1e9f;
            if (front) // the striking legs are serrated along their underside
                for (float x = 20.0f; x < b - 15.0f; x += 9.0f)
                    teeth = std::min(teeth,
                                     Capsule(p, {x, lm + 3.0f}, {x + 4.0f, lm + 8.5f - 3.0f * x / b}, 1.0f));
            return std::min({shaft, claw, teeth});
        }, [=](Point p, float depth) { return Chitin(p, depth, lm - 2.0f); }, ChitinLight);
    }
}

void DrawBody(Image& page)
{
    // The back body: an egg, fuller behind (left), narrowing to the waist on the right.
    const SkeletonRegion& ab = Region("Spider_Abdomen");
    Paint(page, ab, [](Point p) {
        const float rx = p.x < 80.0f ? 70.0f : 58.0f;
        const float egg = std::hypot((p.x - 78.0f) / rx, (p.y - 62.0f) / 52.0f) - 1.0f;
        const float waist = Capsule(p, {120.0f, 68.0f}, {146.0f, 70.0f}, 9.0f);
        return std::min(egg * 52.0f, waist);
    }, [](Point p, float depth) {
        Colour c = Chitin(p, depth, 24.0f);
        // Ember chevrons down the back: they glow like coals through cracks in the shell.
        float mark = 0.0f;
        for (int i = 0; i < 4; ++i)
        {
            const float cx = 38.0f + 22.0f * static_cast<float>(i), cy = 30.0f + 2.0f * static_cast<float>(i);
            const float chevron = std::fabs(p.y - cy - 0.55f * std::fabs(p.x - cx)) - 2.2f;
            const float inside = std::fabs(p.x - cx) < 11.0f - 1.5f * static_cast<float>(i) ? 1.0f : 0.0f;
            mark = std::max(mark, inside * Clamp01(1.0f - chevron / 2.0f));
        }
        const float spots = SmoothStep(0.72f, 0.85f, Fbm(p.x / 7.0f, p.y / 7.0f, 77.0f, 2)) *
                            SmoothStep(70.0f, 96.0f, p.y) * 0.6f;
        const Colour ember{1.0f, 0.48f, 0.14f, 1.0f};
        return Mix(c, ember, Clamp01(mark * 0.9f + spots * 0.5f));
    }, ChitinLight);

    const SkeletonRegion& th = Region("Spider_Thorax");
    Paint(page, th, [](Point p) {
        const float shell = std::hypot((p.x - 50.0f) / 46.0f, (p.y - 40.0f) / 28.0f) - 1.0f;
        const float brow = std::hypot((p.x - 84.0f) / 18.0f, (p.y - 30.0f) / 17.0f) - 1.0f;
        return std::min(shell * 28.0f, brow * 17.0f);
    }, [](Point p, float depth) {
        Colour c = Chitin(p, depth, 18.0f);
        // A groove across the shell behind the eyes.
        const float groove = std::exp(-std::pow((p.x - 60.0f + 0.2f * (p.y - 40.0f)) / 1.6f, 2.0f)) *
                             SmoothStep(2.0f, 10.0f, depth);
        return Mix(c, Colour{0.03f, 0.02f, 0.04f, 1.0f}, groove * 0.7f);
    }, ChitinLight);

    Paint(page, Region("Spider_Fangs"), [](Point p) {
        // Two stubby jaws, each ending in a curved fang hooking back (left).
        const float jaws = std::min(Capsule(p, {10.0f, 6.0f}, {11.0f, 20.0f}, 5.5f),
                                    Capsule(p, {20.0f, 6.0f}, {21.0f, 20.0f}, 5.5f));
        const float fang1 = Capsule(p, {11.0f, 22.0f}, {7.0f, 36.0f}, 2.0f);
        const float fang2 = Capsule(p, {21.0f, 22.0f}, {17.0f, 37.0f}, 2.0f);
        return std::min({jaws, fang1, fang2});
    }, [](Point p, float depth) {
        Colour c = Chitin(p, depth, 8.0f);
        // The fang tips catch a warm glint.
        return Mix(c, Colour{0.85f, 0.55f, 0.35f, 1.0f}, SmoothStep(28.0f, 38.0f, p.y) * 0.6f);
    }, ChitinLight);

    const SkeletonRegion& eyes = Region("Spider_Eyes");
    const Point at[4] = {{12.0f, 15.0f}, {25.0f, 12.0f}, {34.0f, 15.0f}, {20.0f, 21.0f}};
    const float size[4] = {4.0f, 5.0f, 3.5f, 3.0f};
    for (int i = 0; i < 4; ++i)
    {
        Glow(page, eyes, at[i], size[i] * 2.6f, {1.0f, 0.45f, 0.12f, 0.75f}, 2.5f);
        Dot(page, eyes, at[i], size[i], {1.0f, 0.62f, 0.2f, 1.0f});
        Dot(page, eyes, {at[i].x - size[i] * 0.3f, at[i].y - size[i] * 0.3f}, size[i] * 0.45f,
            {1.0f, 0.95f, 0.8f, 1.0f});
    }
}

// A pose of the whole spider.
struct Pose
{
    Point body{};      // offset of the body from its setup place
    float turn = 0.0f; // the body's tilt, degrees (positive: front up)
    std::array<Point, 8> feet{};
    float abdomenTurn = 0.0f;
    float abdomenScale = 1.0f;
    float fangs = 0.0f; // jaw opening, degrees
    float eyes = 0.8f;  // eye brightness
    float alpha = 1.0f;
};

Pose Rest()
{
    Pose pose;
    for (std::size_t i = 0; i < 8; ++i)
        pose.feet[i] = Legs()[i].rest;
    return pose;
}

// World angles (degrees) of a thigh and shin reaching from the hip to the foot, the knee up.
std::pair<float, float> Reach(Point hip, Point foot, float a, float b)
{
    const float dx = foot.x - hip.x, dy = foot.y - hip.y;
    const float d = std::clamp(std::hypot(dx, dy), std::fabs(a - b) + 0.5f, a + b - 0.5f);
    const float theta = std::atan2(dy, dx);
    const float bend = std::acos(std::clamp((a * a + d * d - b * b) / (2.0f * a * d), -1.0f, 1.0f));
    const float first = theta + bend, second = theta - bend;
    const float thigh = std::sin(first) >= std::sin(second) ? first : second;
    const Point knee{hip.x + a * std::cos(thigh), hip.y + a * std::sin(thigh)};
    return {thigh * Degrees, std::atan2(foot.y - knee.y, foot.x - knee.x) * Degrees};
}

float Wrap(float degrees)
{
    while (degrees > 180.0f)
        degrees -= 360.0f;
    while (degrees < -180.0f)
        degrees += 360.0f;
    return degrees;
}

// The local rotations (thigh, shin) of leg i in a pose.
std::pair<float, float> LegRotations(const Pose& pose, std::size_t i)
{
    const Leg& leg = Legs()[i];
    const float r = pose.turn / Degrees;
    const Point body{BodyAt.x + pose.body.x, BodyAt.y + pose.body.y};
    const Point hip{body.x + leg.hip.x * std::cos(r) - leg.hip.y * std::sin(r),
                    body.y + leg.hip.x * std::sin(r) + leg.hip.y * std::cos(r)};
    const auto [thigh, shin] = Reach(hip, pose.feet[i], leg.upper, leg.lower);
    return {thigh - pose.turn, shin - thigh};
}

const Colour FarSide{0.55f, 0.5f, 0.6f, 1.0f};

void Keys(Rig& rig, const char* clip, float duration, int steps, const std::function<Pose(float)>& pose)
{
    const Pose rest = Rest();
    rig.BoneTimelines(clip, "body")["translate"] =
        SampledTranslate(duration, steps, [&](float t) { return pose(t).body; });
    rig.BoneTimelines(clip, "body")["rotate"] =
        SampledRotate(duration, steps, [&](float t) { return pose(t).turn; });
    rig.BoneTimelines(clip, "abdomen")["rotate"] =
        SampledRotate(duration, steps, [&](float t) { return pose(t).abdomenTurn; });
    rig.BoneTimelines(clip, "abdomen")["scale"] = SampledScale(duration, steps, [&](float t) {
        const float s = pose(t).abdomenScale;
        return Point{s, s};
    });
    rig.BoneTimelines(clip, "fangs")["rotate"] =
        SampledRotate(duration, steps, [&](float t) { return pose(t).fangs; });
    for (std::size_t i = 0; i < 8; ++i)
    {
        const Leg& leg = Legs()[i];
        const auto setup = LegRotations(rest, i);
        rig.BoneTimelines(clip, LegBone(leg, "upper"))["rotate"] = SampledRotate(
            duration, steps, [&, i](float t) { return Wrap(LegRotations(pose(t), i).first - setup.first); });
        rig.BoneTimelines(clip, LegBone(leg, "lower"))["rotate"] =
            SampledRotate(duration, steps,
                          [&, i](float t) { return Wrap(LegRotations(pose(t), i).second - setup.second); });
    }
    for (const std::string& slot : rig.SlotNames())
    {
        const bool far = slot.rfind("leg_f", 0) == 0;
        const bool eyes = slot == "eyes";
        rig.SlotTimelines(clip, slot)["color"] = SampledColor(duration, steps, [&, far, eyes](float t) {
            const Pose p = pose(t);
            Colour c = far ? FarSide : Colour{1.0f, 1.0f, 1.0f, 1.0f};
            if (eyes)
                c = {p.eyes, p.eyes, p.eyes, 1.0f};
            c.a = Clamp01(p.alpha);
            return c;
        });
    }
}

Pose Idle(float t)
{
    Pose p = Rest();
    p.body = {0.0f, 2.5f * Wave(t, 1.6f)};
    p.turn = 1.0f * Wave(t, 1.6f, 0.25f);
    p.abdomenScale = 1.0f + 0.025f * Wave(t, 0.8f);
    p.abdomenTurn = 1.5f * Wave(t, 1.6f, 0.1f);
    p.fangs = 6.0f * std::max(0.0f, Wave(t, 0.8f));
    // The near front foot taps the ground once.
    p.feet[0].y += 14.0f * std::sin(Pi * Ramp(t, 0.4f, 0.7f));
    p.feet[0].x += 6.0f * std::sin(Pi * Ramp(t, 0.4f, 0.7f));
    p.eyes = 0.8f - 0.6f * std::sin(Pi * Ramp(t, 1.2f, 1.32f));
    return p;
}

constexpr float WalkCycle = 0.5f;
constexpr float FirstStep = 0.1f; // the first pair of feet plants here; the other half a cycle later

Pose Walk(float t)
{
    Pose p = Rest();
    const float stride = 80.0f, lift = 28.0f;
    for (std::size_t i = 0; i < 8; ++i)
    {
        const Leg& leg = Legs()[i];
        // Near 1 and 3 step with far 2 and 4, and the other four half a cycle later.
        const int group = (leg.pair + (leg.near ? 0 : 1)) % 2;
        const float phase = (t - FirstStep) / WalkCycle + 0.5f * static_cast<float>(group) + 1.0f;
        const float u = phase - std::floor(phase);
        Point foot = leg.rest;
        if (u < 0.5f)
            foot.x += stride * 0.5f - stride * (u / 0.5f); // planted: the body moves over it
        else
        {
            const float v = (u - 0.5f) / 0.5f; // lifted: swung forward
            foot.x += -stride * 0.5f + stride * Ease(v);
            foot.y += lift * std::sin(Pi * v);
        }
        p.feet[i] = foot;
    }
    const float step = 2.0f * Pi * 2.0f * (t - FirstStep) / WalkCycle;
    p.body = {0.0f, -3.0f * std::cos(step)};
    p.turn = 1.5f * std::sin(step);
    p.abdomenTurn = 3.0f * std::sin(2.0f * Pi * t / WalkCycle);
    return p;
}

constexpr float StrikeAt = 0.45f;

Pose Attack(float t)
{
    Pose p = Rest();
    const float rear = Ease(Ramp(t, 0.0f, 0.35f)), strike = Ease(Ramp(t, 0.35f, 0.46f)),
                recover = Ease(Ramp(t, 0.55f, 1.0f));
    const float hold = 1.0f - recover;
    p.body = {(-15.0f * rear + 40.0f * strike) * hold, (25.0f * rear - 30.0f * strike) * hold};
    p.turn = (14.0f * rear - 24.0f * strike) * hold;
    const Point raised[2] = {{200.0f, 170.0f}, {180.0f, 150.0f}};
    const Point struck[2] = {{255.0f, Ground + 10.0f}, {235.0f, Ground + 5.0f}};
    for (int k = 0; k < 2; ++k)
    {
        const std::size_t i = k == 0 ? 0 : 4; // the near and far front legs
        const Point rest = Legs()[i].rest;
        Point foot{Mix(rest.x, raised[k].x, rear), Mix(rest.y, raised[k].y, rear)};
        foot = {Mix(foot.x, struck[k].x, strike), Mix(foot.y, struck[k].y, strike)};
        p.feet[i] = {Mix(foot.x, rest.x, recover), Mix(foot.y, rest.y, recover)};
    }
    p.fangs = 22.0f * rear * hold;
    p.abdomenTurn = -6.0f * rear * hold;
    p.eyes = 0.8f + 0.2f * rear * hold;
    return p;
}

Pose Dig(float t)
{
    Pose p = Rest();
    const float tilt = Ease(Ramp(t, 0.0f, 0.3f)), sink = Ease(Ramp(t, 0.2f, 1.1f));
    p.body = {10.0f * tilt, -8.0f * tilt - 170.0f * sink};
    p.turn = -22.0f * tilt;
    for (std::size_t i = 0; i < 8; ++i)
    {
        const Leg& leg = Legs()[i];
        Point foot = leg.rest;
        if (leg.pair < 2) // the front legs shovel at the ground
        {
            const float stroke = 2.0f * Pi * 5.0f * t + static_cast<float>(i) * 1.7f;
            foot.x += (30.0f * std::sin(stroke) - 25.0f) * tilt;
            foot.y += std::max(0.0f, 18.0f * std::sin(stroke)) * tilt;
        }
        // The feet follow the body down but stay at the surface: what goes under is hidden in the dirt.
        foot.y = std::max(foot.y - 150.0f * sink, Ground - 10.0f);
        p.feet[i] = foot;
    }
    p.abdomenTurn = 8.0f * tilt;
    p.alpha = 1.0f - Ramp(t, 0.35f, 0.9f);
    return p;
}

Pose Resurface(float t)
{
    Pose p = Rest();
    const float rise = Ease(Ramp(t, 0.0f, 0.6f)), settle = Ramp(t, 0.6f, 1.0f);
    p.body = {0.0f, -170.0f * (1.0f - rise) + 12.0f * std::sin(Pi * settle)};
    p.turn = 18.0f * (1.0f - Ease(Ramp(t, 0.2f, 0.9f)));
    for (std::size_t i = 0; i < 8; ++i)
    {
        // The legs claw out of the hole one pair after another and plant themselves.
        const Leg& leg = Legs()[i];
        const float start = 0.1f + 0.05f * static_cast<float>(leg.pair);
        const float k = Ease(Ramp(t, start, start + 0.6f));
        const Point tucked{leg.rest.x * 0.4f, Ground - 10.0f};
        p.feet[i] = {Mix(tucked.x, leg.rest.x, k), Mix(tucked.y, leg.rest.y, k) + 30.0f * std::sin(Pi * k)};
    }
    p.alpha = Ease(Ramp(t, 0.05f, 0.5f));
    return p;
}

} // namespace

Image MakeSpiderPage()
{
    Image page = Page().Blank();
    DrawLegs(page);
    DrawBody(page);
    return page;
}

std::string MakeSpiderAtlas() { return Page().Atlas(); }

std::string MakeSpiderSkeleton()
{
    Rig rig("spider-generated", -140.0f, -80.0f, 320.0f, 190.0f);
    rig.Bone("root", "")
        .Bone("body", "root", BodyAt.x, BodyAt.y)
        .Bone("abdomen", "body", -48.0f, 22.0f)
        .Bone("thorax", "body", 42.0f, 8.0f)
        .Bone("head", "thorax", 38.0f, 6.0f)
        .Bone("fangs", "head", 6.0f, -20.0f)
        .Bone("eyes", "head", -2.0f, 10.0f);
    const Pose rest = Rest();
    for (std::size_t i = 0; i < 8; ++i)
    {
        const Leg& leg = Legs()[i];
        const auto [thigh, shin] = LegRotations(rest, i);
        rig.Bone(LegBone(leg, "upper"), "body", leg.hip.x, leg.hip.y, thigh);
        rig.Bone(LegBone(leg, "lower"), LegBone(leg, "upper"), leg.upper, 0.0f, shin);
    }
    // Far legs behind the body, back pair first; near legs in front of it.
    auto slots = [&](bool near) {
        for (int pair = 3; pair >= 0; --pair)
        {
            const Leg& leg = Legs()[static_cast<std::size_t>(pair) + (near ? 0 : 4)];
            const std::string colour = near ? "" : Hex(FarSide);
            rig.Slot(LegBone(leg, "upper"), LegBone(leg, "upper"), Region(UpperRegion(pair)),
                     leg.upper * 0.5f, 0.0f, 0.0f, 1.0f, colour);
            rig.Slot(LegBone(leg, "lower"), LegBone(leg, "lower"), Region(LowerRegion(pair)),
                     leg.lower * 0.5f, 0.0f, 0.0f, 1.0f, colour);
        }
    };
    slots(false);
    rig.Slot("abdomen", "abdomen", Region("Spider_Abdomen"), -14.0f, 4.0f)
        .Slot("thorax", "thorax", Region("Spider_Thorax"), 0.0f, 0.0f)
        .Slot("fangs", "fangs", Region("Spider_Fangs"), 0.0f, -14.0f)
        .Slot("eyes", "eyes", Region("Spider_Eyes"), 0.0f, 0.0f, 0.0f, 1.0f, "CCCCCCFF");
    slots(true);
    rig.Event("S1_Event_Attack").Event("S1_Event_Footstep");

    Keys(rig, "S1_Anim_Idle_01", 1.6f, 24, Idle);
    Keys(rig, "S1_Anim_Walk_01", WalkCycle, 20, Walk);
    rig.Events("S1_Anim_Walk_01", "S1_Event_Footstep", {FirstStep, FirstStep + WalkCycle * 0.5f});
    Keys(rig, "S1_Anim_Attack_03", 1.0f, 30, Attack);
    rig.Events("S1_Anim_Attack_03", "S1_Event_Attack", {StrikeAt});
    Keys(rig, "S1_Anim_Dig_01", 1.2f, 24, Dig);
    Keys(rig, "S1_Anim_Resurface_01", 1.0f, 20, Resurface);
    return rig.Text();
}

} // namespace Vesk::AssetGen
