/*
 * Draws a cloaked figure's parts on one page, lists their rectangles as an atlas, and writes the
 * skeleton that hangs them on bones and animates them. The region table ties the three together:
 * the drawing functions, the atlas text and the attachments take names and rectangles from it. Art
 * and poses are both made looking left and mirrored as the last step, the page by MirrorRegions
 * and the skeleton by MirrorSkeleton. The two flips belong together, since with one alone the
 * pictures would no longer fit their joints.
 */
#include "PlayerSkeleton.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "SkeletonKit.hpp"

namespace Vesk::AssetGen
{
namespace
{

using ordered_json = OrderedJson;
using Region = SkeletonRegion;

// The page size goes into both the blank image and the atlas text. The rectangles in Regions must
// stay inside it and clear of each other.
constexpr int PageWidth = 128;
constexpr int PageHeight = 128;

// Built on the first call and kept for the whole run, so references that Find hands out stay
// valid.
const std::vector<Region>& Regions()
{
    static const std::vector<Region> regions{
        {"Olvi_Head", 0, 0, 40, 40},  {"Olvi_Body", 40, 0, 40, 54}, {"Olvi_Leg", 80, 0, 18, 44},
        {"Olvi_Arm", 100, 0, 14, 36}, {"Olvi_Lantern", 0, 56, 26, 34},
    };
    return regions;
}

// Searches by name in table order. A name that isn't in the table gives the first region, the
// head, so a misspelt name shows up as wrong art and not as an error.
const Region& Find(const std::string& name)
{
    for (const Region& region : Regions())
        if (name == region.name)
            return region;
    return Regions().front();
}

const Colour Cloak{0.17f, 0.15f, 0.22f, 1.0f};
const Colour Rim{0.85f, 0.55f, 0.30f, 1.0f};
const Colour Eye{1.0f, 0.86f, 0.55f, 1.0f};
const Colour Brass{0.62f, 0.45f, 0.22f, 1.0f};
const Colour Flame{1.0f, 0.80f, 0.45f, 1.0f};

// Gives the cloth parts and limbs the same fill and rim, so they read as one figure. The lantern
// is drawn without it, in brass.
void CloakSilhouette(Image& page, const Region& region, const Field& field)
{
    Silhouette(page, region, field, Cloak, Rim);
}

void DrawHead(Image& page)
{
    const Region& r = Find("Olvi_Head");
    CloakSilhouette(page, r, [](Point p) {
        const float skull = std::hypot(p.x - 19.0f, p.y - 23.0f) - 14.5f;
        // The hood's peak leans up and to the right, behind a face that looks left. Its tip
        // reaches x = 38.5 and y = 1.5, just inside the 40 by 40 region.
        const float hood = Capsule(p, {21.0f, 20.0f}, {34.0f, 6.0f}, 4.5f);
        return std::min(skull, hood);
    });
    // Two glints of eyes on the face, which looks left until the page is mirrored.
    Dot(page, r, {10.5f, 23.0f}, 2.0f, Eye);
    Dot(page, r, {17.0f, 23.0f}, 2.0f, Eye);
}

void DrawBody(Image& page)
{
    const Region& r = Find("Olvi_Body");
    CloakSilhouette(page, r, [](Point p) {
        // A cloak widening from the shoulders to its hem.
        const float t = Clamp01((p.y - 3.0f) / 48.0f);
        // Half the cloak's width: 10 at the shoulders (y = 3) and 18 at the hem (y = 51), so at
        // its widest it runs from x = 2 to 38 of the region's 40.
        const float half = Mix(10.0f, 18.0f, t);
        const float side = std::abs(p.x - 20.0f) - half;
        const float top = 3.0f - p.y, bottom = p.y - 51.0f;
        // The wave moves the lower edge between y = 48.5 and 53.5, which is as deep as the
        // 54-pixel region allows.
        const float hem = bottom + 2.5f * std::sin(p.x * 0.45f); // a ragged hem
        return std::max({side, top, hem});
    });
}

void DrawLeg(Image& page)
{
    const Region& r = Find("Olvi_Leg");
    CloakSilhouette(page, r, [](Point p) {
        const float shin = Capsule(p, {9.0f, 5.0f}, {9.0f, 35.0f}, 5.5f);
        // The toe points left, the way the figure faces before mirroring. Both legs share this one
        // picture, so a change here shows on each.
        const float foot = Capsule(p, {9.0f, 38.0f}, {3.5f, 39.5f}, 3.5f);
        return std::min(shin, foot);
    });
}

void DrawArm(Image& page)
{
    const Region& r = Find("Olvi_Arm");
    CloakSilhouette(page, r, [](Point p) { return Capsule(p, {7.0f, 5.0f}, {7.0f, 31.0f}, 4.5f); });
}

void DrawLantern(Image& page)
{
    const Region& r = Find("Olvi_Lantern");
    // The glass pane, set 3 pixels inside the frame on each side; the loop uses its distance to
    // decide where flame replaces brass.
    const auto glow = [](Point p) { return Box(p, 7.5f, 13.5f, 18.5f, 28.5f, 2.0f); };
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x)
        {
            const Point p{x + 0.5f, y + 0.5f};
            // The ring's lower part reaches y = 13.7, below the frame's top at 10.5, so handle and
            // frame join without a gap.
            const float handle = std::abs(std::hypot(p.x - 13.0f, p.y - 8.0f) - 4.5f) - 1.2f;
            const float frame = Box(p, 4.5f, 10.5f, 21.5f, 31.5f, 2.5f);
            const float metal = std::min(handle, frame);
            // Smooths the edge over one pixel: coverage is 1 from half a pixel inside, 0.5 on the
            // outline and 0 from half a pixel outside.
            const float coverage = Clamp01(0.5f - metal);
            if (coverage <= 0.0f)
                continue;
            Colour c = Brass;
            const float inner = glow(p);
            // The half pixel beyond the pane lets brass and flame blend across its edge. Heat
            // falls to 0 six pixels to the side but about 8.6 up or down, so the flame is taller
            // than it is wide.
            if (inner < 0.5f)
            {
                // The flame: white-hot in the middle, amber at the glass.
                const float heat = Clamp01(1.0f - std::hypot(p.x - 13.0f, (p.y - 22.0f) * 0.7f) / 6.0f);
                c = Mix(Flame, Colour{1.0f, 0.98f, 0.9f, 1.0f}, heat);
                c = Mix(Brass, c, Clamp01(0.5f - inner));
            }
            // Set after the mixing, because the colours mixed above are opaque and would leave the
            // outline hard.
            c.a = coverage;
            page.Put(r.x + x, r.y + y, c);
        }
}

ordered_json Attachment(const char* region, float x, float y) { return RegionAttachment(Find(region), x, y); }

// The figure is drawn looking left; these mirror it to look right, region by region on the page and
// in every x and angle of the skeleton.
void MirrorRegions(Image& page)
{
    // Swaps pixels inside each rectangle and not across the whole page, so the atlas positions
    // still hold. Going to half the width swaps each pair once; going the full width would swap
    // them back.
    for (const Region& r : Regions())
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w / 2; ++x)
            {
                const Rgba left = page.At(r.x + x, r.y + y);
                page.Set(r.x + x, r.y + y, page.At(r.x + r.w - 1 - x, r.y + y));
                page.Set(r.x + r.w - 1 - x, r.y + y, left);
            }
}

// Flips the sign of a number in place. A missing key is left missing, since an absent x or
// rotation stands for 0 and mirrors to itself; the contains test comes first because object[key]
// would add the key.
void Negate(ordered_json& object, const char* key)
{
    if (!object.contains(key) || !object[key].is_number())
        return;
    ordered_json& value = object[key];
    // Whole numbers stay whole in the written text, so 3 becomes -3 and not -3.0. Zero is left
    // alone, which keeps a decimal 0 from turning into -0.0.
    if (value.is_number_integer())
        value = value.get<long long>() == 0 ? value : ordered_json(-value.get<long long>());
    else if (value.get<double>() != 0.0)
        value = -value.get<double>();
}

// Reflects the skeleton across the vertical axis: x positions and angles change sign, y values
// stay. It changes the object in place, so a second call would turn the figure back to the left.
void MirrorSkeleton(ordered_json& skeleton)
{
    ordered_json& box = skeleton["skeleton"];
    // The old right edge, negated, becomes the new left edge: x = -22 with width 46 ends at 24, so
    // the new x is -24 and the box runs from -24 to 22.
    box["x"] = -(box["x"].get<int>() + box["width"].get<int>());
    for (ordered_json& bone : skeleton["bones"])
    {
        Negate(bone, "x");
        Negate(bone, "rotation");
    }
    for (ordered_json& skin : skeleton["skins"])
        for (auto& [slot, attachments] : skin["attachments"].items())
            for (auto& [name, attachment] : attachments.items())
            {
                Negate(attachment, "x");
                Negate(attachment, "rotation");
            }
    for (auto& [name, animation] : skeleton["animations"].items())
    {
        if (!animation.contains("bones"))
            continue;
        for (auto& [bone, timelines] : animation["bones"].items())
        {
            // Rotate and translate are the bone timelines the clips here use. Another kind with a
            // sideways direction would need its own flip in this loop.
            if (timelines.contains("rotate"))
                for (ordered_json& key : timelines["rotate"])
                    Negate(key, "angle");
            if (timelines.contains("translate"))
                for (ordered_json& key : timelines["translate"])
                    Negate(key, "x");
        }
    }
}

} // namespace

// The mirroring comes last, as a part drawn after it would still look left.
Image MakePlayerPage()
{
    Image page(PageWidth, PageHeight, Rgba{0, 0, 0, 0});
    DrawHead(page);
    DrawBody(page);
    DrawLeg(page);
    DrawArm(page);
    DrawLantern(page);
    MirrorRegions(page);
    return page;
}

// Needs no mirroring of its own, because the flip leaves each rectangle where it was.
std::string MakePlayerAtlas() { return AtlasText("Olvi.png", PageWidth, PageHeight, Regions()); }

// Builds the document section by section, with the figure looking left, then mirrors the whole and
// turns it into text. Slot, bone and attachment names link the sections, so a rename must be made
// in each section that uses the name.
std::string MakePlayerSkeleton()
{
    ordered_json skeleton;
    skeleton["skeleton"] = {{"hash", "olvi-generated"}, {"spine", "3.8.99"}, {"x", -22},
                            {"y", -64},                {"width", 46},       {"height", 128}};
    // Bones in skeleton pixels, y up; the root lowers the feet 62 below the origin, so the figure's middle
    // is there. Every setup rotation is 0, so animated angles read as degrees from hanging straight
    // (limbs) or standing straight (torso, head).
    skeleton["bones"] = ordered_json::array({
        {{"name", "root"}, {"y", -62}},
        {{"name", "hip"}, {"parent", "root"}, {"y", 40}},
        {{"name", "torso"}, {"parent", "hip"}, {"length", 46}},
        {{"name", "head"}, {"parent", "torso"}, {"y", 46}},
        {{"name", "arm_back"}, {"parent", "torso"}, {"x", 3}, {"y", 42}},
        {{"name", "arm_front"}, {"parent", "torso"}, {"x", -3}, {"y", 42}},
        {{"name", "lantern"}, {"parent", "arm_front"}, {"y", -28}},
        {{"name", "flame"}, {"parent", "lantern"}, {"y", -16}},
        {{"name", "leg_back"}, {"parent", "hip"}, {"x", 4}, {"y", 2}},
        {{"name", "leg_front"}, {"parent", "hip"}, {"x", -4}, {"y", 2}},
    });
    // Back to front.
    const std::vector<std::array<const char*, 3>> slots{
        {"arm_back", "arm_back", "Olvi_Arm"},    {"leg_back", "leg_back", "Olvi_Leg"},
        {"body", "torso", "Olvi_Body"},          {"leg_front", "leg_front", "Olvi_Leg"},
        {"head", "head", "Olvi_Head"},           {"arm_front", "arm_front", "Olvi_Arm"},
        {"lantern", "lantern", "Olvi_Lantern"},
    };
    // The order of this array is the drawing order, the first slot furthest back. The attachment
    // named for a slot must also be listed under that slot in the skin below.
    skeleton["slots"] = ordered_json::array();
    for (const auto& [slot, bone, region] : slots)
        skeleton["slots"].push_back({{"name", slot}, {"bone", bone}, {"attachment", region}});

    ordered_json attachments;
    attachments["arm_back"]["Olvi_Arm"] = Attachment("Olvi_Arm", 0, -13);
    attachments["arm_front"]["Olvi_Arm"] = Attachment("Olvi_Arm", 0, -13);
    // Offsets place the picture's centre relative to its bone. The leg bone sits at -62 + 40 + 2 =
    // -20, so the centre is at -40 and the 44-pixel picture ends at -62, level with the root.
    attachments["leg_back"]["Olvi_Leg"] = Attachment("Olvi_Leg", 0, -20);
    attachments["leg_front"]["Olvi_Leg"] = Attachment("Olvi_Leg", 0, -20);
    attachments["body"]["Olvi_Body"] = Attachment("Olvi_Body", 0, 22);
    attachments["head"]["Olvi_Head"] = Attachment("Olvi_Head", 2, 14);
    // Puts the bone 5 pixels below the picture's top (17 - 12), close under the handle's upper
    // arc, so the lantern swings from its handle.
    attachments["lantern"]["Olvi_Lantern"] = Attachment("Olvi_Lantern", 0, -12);
    skeleton["skins"] = ordered_json::array({{{"name", "default"}, {"attachments", attachments}}});
    // Declares the event that the run clip fires by name; the two spellings must match.
    skeleton["events"] = {{"G1_Event_Footstep_01", ordered_json::object()}};

    ordered_json animations;
    // Breathing on the spot, the lantern swaying a little.
    animations["G1_Anim_IdleL_01"]["bones"] = {
        {"hip", {{"translate", TranslateKeys({{0, 0, 0}, {0.8f, 0, -1.5f}, {1.6f, 0, 0}})}}},
        {"head", {{"rotate", RotateKeys({{0, 0}, {0.8f, 3}, {1.6f, 0}})}}},
        {"arm_front", {{"rotate", RotateKeys({{0, -4}, {0.8f, 4}, {1.6f, -4}})}}},
        {"lantern", {{"rotate", RotateKeys({{0, 5}, {0.8f, -5}, {1.6f, 5}})}}},
    };
    // A run to the left: legs and arms swing against each other, a foot falls at 0.15 s and 0.45 s.
    animations["G1_Anim_RunL_01"]["bones"] = {
        {"hip", {{"translate", TranslateKeys({{0, 0, 0}, {0.15f, 0, -4}, {0.3f, 0, 0}, {0.45f, 0, -4}, {0.6f, 0, 0}})}}},
        {"torso", {{"rotate", RotateKeys({{0, 10}, {0.6f, 10}})}}},
        {"leg_front", {{"rotate", RotateKeys({{0, -35}, {0.3f, 35}, {0.6f, -35}})}}},
        {"leg_back", {{"rotate", RotateKeys({{0, 35}, {0.3f, -35}, {0.6f, 35}})}}},
        {"arm_front", {{"rotate", RotateKeys({{0, 30}, {0.3f, -30}, {0.6f, 30}})}}},
        {"arm_back", {{"rotate", RotateKeys({{0, -30}, {0.3f, 30}, {0.6f, -30}})}}},
        {"lantern", {{"rotate", RotateKeys({{0, -20}, {0.3f, 20}, {0.6f, -20}})}}},
    };
    // The times are those of the hip's two lowest points in the run, so a change to the stride's
    // timing has to move them too.
    animations["G1_Anim_RunL_01"]["events"] =
        ordered_json::array({{{"time", 0.15}, {"name", "G1_Event_Footstep_01"}},
                             {{"time", 0.45}, {"name", "G1_Event_Footstep_01"}}});
    // Take-off: knees tuck, arms rise.
    animations["G1_Anim_JumpL_01"]["bones"] = {
        {"hip", {{"translate", TranslateKeys({{0, 0, -5}, {0.15f, 0, 2}, {0.4f, 0, 0}})}}},
        {"leg_front", {{"rotate", RotateKeys({{0, 0}, {0.2f, -40}, {0.4f, -30}})}}},
        {"leg_back", {{"rotate", RotateKeys({{0, 0}, {0.2f, 25}, {0.4f, 20}})}}},
        {"arm_front", {{"rotate", RotateKeys({{0, 0}, {0.2f, -120}, {0.4f, -110}})}}},
        {"arm_back", {{"rotate", RotateKeys({{0, 0}, {0.2f, 110}, {0.4f, 100}})}}},
    };
    // Falling: limbs spread and flutter.
    animations["G1_Anim_FallL_01"]["bones"] = {
        {"leg_front", {{"rotate", RotateKeys({{0, -20}, {0.25f, -28}, {0.5f, -20}})}}},
        {"leg_back", {{"rotate", RotateKeys({{0, 15}, {0.25f, 22}, {0.5f, 15}})}}},
        {"arm_front", {{"rotate", RotateKeys({{0, -140}, {0.25f, -125}, {0.5f, -140}})}}},
        {"arm_back", {{"rotate", RotateKeys({{0, 140}, {0.25f, 125}, {0.5f, 140}})}}},
    };
    // Landing: a crouch and back up.
    animations["G1_Anim_LandL_01"]["bones"] = {
        {"hip", {{"translate", TranslateKeys({{0, 0, 0}, {0.1f, 0, -8}, {0.3f, 0, 0}})}}},
        {"torso", {{"rotate", RotateKeys({{0, 0}, {0.1f, 12}, {0.3f, 0}})}}},
        {"arm_front", {{"rotate", RotateKeys({{0, -30}, {0.1f, 20}, {0.3f, 0}})}}},
    };
    // The lantern swung forward in an arc and back.
    animations["G1_Anim_SwingL_01"]["bones"] = {
        {"arm_front", {{"rotate", RotateKeys({{0, 20}, {0.2f, -110}, {0.5f, 0}})}}},
        {"lantern", {{"rotate", RotateKeys({{0, 0}, {0.2f, 60}, {0.5f, 0}})}}},
        {"torso", {{"rotate", RotateKeys({{0, -4}, {0.2f, 8}, {0.5f, 0}})}}},
    };
    // Collapse: the body folds forward onto the ground and fades.
    animations["G1_Anim_DeathL_01"]["bones"] = {
        {"hip", {{"translate", TranslateKeys({{0, 0, 0}, {0.5f, 0, -24}, {1.0f, 0, -30}})}}},
        {"torso", {{"rotate", RotateKeys({{0, 0}, {0.5f, 45}, {1.0f, 80}})}}},
        {"head", {{"rotate", RotateKeys({{0, 0}, {1.0f, 20}})}}},
        {"arm_front", {{"rotate", RotateKeys({{0, 0}, {1.0f, -60}})}}},
        {"leg_front", {{"rotate", RotateKeys({{0, 0}, {1.0f, -70}})}}},
        {"leg_back", {{"rotate", RotateKeys({{0, 0}, {1.0f, -50}})}}},
    };
    // Colour is keyed slot by slot, so the fade is built from the slot list and a slot added there
    // fades as well. The parts stay opaque until 0.4 s, then sink to alpha 55 in hexadecimal, a
    // third, by 1.0 s.
    ordered_json fade;
    for (const auto& slot : slots)
        fade[slot[0]]["color"] = ColorKeys({{0.4f, "FFFFFFFF"}, {1.0f, "FFFFFF55"}});
    animations["G1_Anim_DeathL_01"]["slots"] = fade;
    // This stores a copy, so a clip added to animations after this line would be lost.
    skeleton["animations"] = animations;
    // Must follow the bones, skins and clips, or whatever is added later would keep its
    // left-facing signs.
    MirrorSkeleton(skeleton);
    return SkeletonText(skeleton);
}

} // namespace Vesk::AssetGen
