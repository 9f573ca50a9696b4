/*
 * Turns skeleton JSON text into a filled spSkeletonData. The text is parsed into a tree, then read
 * section by section in dependency order, because slots name bones, skins name both, and
 * animations name bones, slots and events. Bad content throws from wherever it is found; the
 * half-built data is disposed on the way out, and ReadData turns the exception into the error
 * string and a null result. Known features that are not supported are counted instead of refused,
 * and a successful read reports them in leftOut. Lengths are multiplied by the scale of the
 * spSkeletonJson; angles, factors and weights are not.
 */
#include "platform/spine/SkeletonJson.hpp"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/json/CheckedJson.hpp"
#include "platform/spine/Animation.hpp"
#include "platform/spine/AttachmentLoader.hpp"
#include "platform/spine/HostHooks.hpp"
#include "platform/spine/RuntimeText.hpp"
#include "platform/spine/SkeletonData.hpp"
#include "platform/spine/Skin.hpp"
#include "platform/spine/Timeline.hpp"

namespace Vesk
{

namespace
{

// Ordered, so animations and events keep the file's order.
using Json = nlohmann::ordered_json;

// Carries a finished message from deep inside the reader to ReadData. It does not derive from
// std::exception, so ReadData can tell it from library errors and show its text without a prefix.
struct ReadFailure
{
    std::string text;
};

// Being noreturn, it can end a function that returns a value, as in TransformMode, and callers can
// use a checked pointer right after the test.
[[noreturn]] void Fail(std::string text)
{
    throw ReadFailure{std::move(text)};
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// expected is put into the message as it stands, so it has to read well after "expected", for
// example "an array".
[[noreturn]] void FailType(const char* key, const std::string& where, const char* expected)
{
    Fail("Invalid " + Quoted(key) + " in " + where + ": expected " + expected);
}

// The accessors' refusals in this reader's words: "Invalid "key" in where: expected a number".
struct SkeletonRules
{
    using Json = nlohmann::ordered_json;
    static constexpr bool nullIsAbsent = true;
    static constexpr double largestFloat = FLT_MAX;

    // Faults other than Missing and OutOfRange are reported as a wrong type.
    [[noreturn]] static void Refuse(CheckedJson::Fault fault, CheckedJson::Expected expected, const char* key,
                                    const std::string& where)
    {
        if (fault == CheckedJson::Fault::Missing)
            Fail("Missing " + Quoted(key) + " in " + where);
        if (fault == CheckedJson::Fault::OutOfRange)
            Fail("Invalid " + Quoted(key) + " in " + where + ": number out of range");
        // Indexed by the value of Expected, so the order of these phrases must follow the order of
        // that enum.
        static constexpr const char* descriptions[] = {"a number", "true or false", "a string", "an array",
                                                       "an object"};
        FailType(key, where, descriptions[static_cast<int>(expected)]);
    }
};

using Checked = CheckedJson::Accessors<SkeletonRules>;

// Called before members are read from a value, so that a wrong shape is reported with its place in
// the file.
void RequireObject(const Json& value, const std::string& where)
{
    if (!value.is_object())
        Fail("Invalid " + where + ": expected an object");
}

// Gives 0 to 15 in either letter case, or -1 for another character. 'b' gives 'b' - 'a' + 10 = 11.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "RRGGBBAA", or "RRGGBB" when withAlpha is false (alpha then stays 1).
spColor ParseColor(const std::string& text, bool withAlpha, const char* key, const std::string& where)
{
    const std::size_t channels = withAlpha ? 4 : 3;
    // The exact length is checked first, because the loop below reads two characters per channel
    // without looking at the size again.
    if (text.size() != channels * 2)
        Fail("Invalid " + Quoted(key) + " in " + where + ": expected a colour " + (withAlpha ? "RRGGBBAA" : "RRGGBB"));
    // Channels that are not read keep 1, which is what makes a colour without alpha opaque.
    float values[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < channels; ++i)
    {
        const int high = HexDigit(text[2 * i]);
        const int low = HexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0)
            Fail("Invalid " + Quoted(key) + " in " + where + ": not a hexadecimal colour");
        // "80" gives 8 * 16 + 0 = 128, and 128 / 255 is about 0.502. "ff" gives exactly 1.
        values[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return {values[0], values[1], values[2], values[3]};
}

// The fallback is for an absent key only. A text that is present but malformed fails the whole
// read.
spColor GetColor(const Json& object, const char* key, spColor fallback, bool withAlpha, const std::string& where)
{
    const std::string* text = Checked::String(object, key, where);
    return text ? ParseColor(*text, withAlpha, key, where) : fallback;
}

// The number has to fill the whole part: from_chars stops at the first character it cannot use, so
// "8-beta" would otherwise pass as 8. An empty part is refused too.
bool ParseVersionPart(std::string_view text, int& out)
{
    const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return result.ec == std::errc() && result.ptr == text.data() + text.size() && !text.empty();
}

// major.minor must be 3.8; "3.8.75" is refused as the 3.8 runtime refuses it.
bool IsSupportedVersion(const std::string& version)
{
    if (version == "3.8.75")
        return false;
    const std::size_t firstDot = version.find('.');
    if (firstDot == std::string::npos)
        return false;
    // The second dot may be missing. In "3.8.99" the dots are at 1 and 3, so the minor part has 3
    // - 1 - 1 = 1 character, "8"; in "3.8" it runs to the end of the text. What follows the second
    // dot is not looked at.
    const std::size_t secondDot = version.find('.', firstDot + 1);
    const std::string_view text(version);
    int major = 0;
    int minor = 0;
    return ParseVersionPart(text.substr(0, firstDot), major) &&
           ParseVersionPart(text.substr(firstDot + 1, secondDot == std::string::npos ? std::string::npos
                                                                                     : secondDot - firstDot - 1),
                            minor) &&
           major == 3 && minor == 8;
}

// What the reader finds and leaves out, in the order the report lists them.
enum class LeftOut
{
    // The values index both the counters of the reader and LeftOutNames. A new kind goes before
    // Count and needs a row at the same position in the table.
    IkConstraint,
    TransformConstraint,
    PathConstraint,
    DeformTimeline,
    LinkedMesh,
    Clipping,
    PathAttachment,
    BoundingBox,
    Count
};

// Singular and plural wording for each kind, in the order of LeftOut.
constexpr struct
{
    const char* one;
    const char* many;
} LeftOutNames[] = {{"IK constraint", "IK constraints"},
                    {"transform constraint", "transform constraints"},
                    {"path constraint", "path constraints"},
                    {"deform timeline", "deform timelines"},
                    {"linked mesh", "linked meshes"},
                    {"clipping attachment", "clipping attachments"},
                    {"path attachment", "path attachments"},
                    {"bounding-box attachment", "bounding-box attachments"}};
// Catches a missing or surplus row at compile time. It cannot catch rows in the wrong order.
static_assert(std::size(LeftOutNames) == static_cast<std::size_t>(LeftOut::Count));

// "2 IK constraints, 1 linked mesh": each kind found, with its count; empty when none was.
std::string LeftOutText(const int (&counts)[static_cast<int>(LeftOut::Count)])
{
    std::string text;
    for (std::size_t kind = 0; kind < std::size(LeftOutNames); ++kind)
    {
        if (counts[kind] == 0)
            continue;
        // The separator is put before each entry but the first, so the text never ends in a comma.
        text += (text.empty() ? "" : ", ") + std::to_string(counts[kind]) + " " +
                (counts[kind] == 1 ? LeftOutNames[kind].one : LeftOutNames[kind].many);
    }
    return text;
}

// Timelines read only for their length: the key arrays `depth` objects below `value`. Raises `end` to
// the latest "time" of their last keys and returns how many arrays there are. Shapes that do not match
// count for nothing.
int MeasureTimelines(const Json& value, int depth, float& end)
{
    // At depth 0 the value should be the key array itself. For {"a": {"b": [{"time": 1.5}]}} with
    // depth 2, the calls go down through "a" and "b", raise end to at least 1.5 and return 1.
    if (depth == 0)
    {
        if (!value.is_array())
            return 0;
        // Looks at the last key alone and relies on the keys being in time order, which is not
        // checked for these arrays.
        if (!value.empty() && value.back().is_object())
        {
            const Json* time = Checked::Member(value.back(), "time");
            if (time && time->is_number())
            {
                const double seconds = time->get<double>();
                // A time that a float cannot hold is ignored here instead of failing the read,
                // since these timelines are not kept.
                if (std::isfinite(seconds) && std::fabs(seconds) <= static_cast<double>(FLT_MAX))
                    end = std::max(end, static_cast<float>(seconds));
            }
        }
        // An array counts as a timeline even when it is empty or its last key has no usable time.
        return 1;
    }
    if (!value.is_object())
        return 0;
    int timelines = 0;
    for (const auto& item : value.items())
        timelines += MeasureTimelines(item.value(), depth - 1, end);
    return timelines;
}

// Does the work of one read. The counters in leftOut start at zero and only go up, so ReadData
// makes a new reader for each text. The Read... methods write straight into data, and each new
// object is hooked into data as soon as it exists, so that disposing data after a failure also
// releases it.
class SkeletonReader
{
public:
    // The scale is copied here, so the whole read uses one value.
    SkeletonReader(spSkeletonJson* json) : json(json), scale(json->scale) {}

    // Returns data that the caller then owns, or throws and leaves nothing behind.
    spSkeletonData* Read(const char* begin, const char* end)
    {
        Json root;
        try
        {
            root = Json::parse(begin, end);
        }
        catch (const Json::parse_error& error)
        {
            Fail(std::string("Invalid skeleton JSON: ") + error.what());
        }
        if (!root.is_object())
            Fail("Invalid skeleton JSON: expected an object at the top level");
        // Created only after the checks on the root, so the failures above have nothing to
        // release. From here on the try block guards it.
        data = spSkeletonData_create();
        try
        {
            // The order matters: each step finds names through data, so the section that defines
            // them has to be read before the one that uses them.
            ReadSkeleton(root);
            ReadBones(root);
            ReadSlots(root);
            ReadSkins(root);
            ReadEvents(root);
            ReadAnimations(root);
            // Top-level constraints are counted by the length of their array. A value of another
            // shape is ignored, because nothing is built from it.
            for (const auto& [key, kind] : {std::pair{"ik", LeftOut::IkConstraint},
                                            {"transform", LeftOut::TransformConstraint},
                                            {"path", LeftOut::PathConstraint}})
                if (const Json* constraints = Checked::Member(root, key); constraints && constraints->is_array())
                    NoteLeftOut(kind, static_cast<int>(constraints->size()));
        }
        catch (...)
        {
            // The data may be only partly filled here. Zeroed arrays and counts that match them
            // keep the disposal correct at whatever point the read stopped. The exception then
            // goes on to ReadData.
            spSkeletonData_dispose(data);
            throw;
        }
        return data;
    }

    // What the last Read left out, as LeftOutText words it.
    std::string LeftOutReport() const
    {
        return LeftOutText(leftOut);
    }

private:
    // A count of 0 changes nothing, so callers can pass on a measured number without testing it.
    void NoteLeftOut(LeftOut kind, int count = 1)
    {
        leftOut[static_cast<int>(kind)] += count;
    }

    // Runs first so that an unsupported version is refused before the other sections are
    // interpreted.
    void ReadSkeleton(const Json& root)
    {
        const std::string where = "skeleton";
        const Json* skeleton = Checked::Object(root, "skeleton", "the skeleton data");
        // A missing skeleton section and a missing version both end in the same message below.
        const std::string* version = skeleton ? Checked::String(*skeleton, "spine", where) : nullptr;
        if (!version)
            Fail("Unsupported skeleton data: no version; export with Spine 3.8.");
        if (!IsSupportedVersion(*version))
            Fail("Unsupported skeleton data version " + Quoted(*version) + ": export with Spine 3.8.");
        data->version = SpineText::Copy(version->c_str());
        if (const std::string* hash = Checked::String(*skeleton, "hash", where))
            data->hash = SpineText::Copy(hash->c_str());
        // The bounds are lengths and take the scale; fps further down does not.
        data->x = Checked::Float(*skeleton, "x", 0, where) * scale;
        data->y = Checked::Float(*skeleton, "y", 0, where) * scale;
        data->width = Checked::Float(*skeleton, "width", 0, where) * scale;
        data->height = Checked::Float(*skeleton, "height", 0, where) * scale;
        data->fps = Checked::Float(*skeleton, "fps", 30, where);
        if (const std::string* images = Checked::String(*skeleton, "images", where))
            data->imagesPath = SpineText::Copy(images->c_str());
        if (const std::string* audio = Checked::String(*skeleton, "audio", where))
            data->audioPath = SpineText::Copy(audio->c_str());
    }

    // An unknown word fails the read instead of falling back to normal. The default applies only
    // when the bone has no "transform" key, because then this is not called.
    static spTransformMode TransformMode(const std::string& text, const std::string& where)
    {
        if (text == "normal")
            return SP_TRANSFORMMODE_NORMAL;
        if (text == "onlyTranslation")
            return SP_TRANSFORMMODE_ONLYTRANSLATION;
        if (text == "noRotationOrReflection")
            return SP_TRANSFORMMODE_NOROTATIONORREFLECTION;
        if (text == "noScale")
            return SP_TRANSFORMMODE_NOSCALE;
        if (text == "noScaleOrReflection")
            return SP_TRANSFORMMODE_NOSCALEORREFLECTION;
        Fail("Unknown transform mode " + Quoted(text) + " in " + where);
    }

    // Works like TransformMode: an absent key keeps the default of the slot, an unknown word
    // fails.
    static spBlendMode BlendMode(const std::string& text, const std::string& where)
    {
        if (text == "normal")
            return SP_BLEND_MODE_NORMAL;
        if (text == "additive")
            return SP_BLEND_MODE_ADDITIVE;
        if (text == "multiply")
            return SP_BLEND_MODE_MULTIPLY;
        if (text == "screen")
            return SP_BLEND_MODE_SCREEN;
        Fail("Unknown blend mode " + Quoted(text) + " in " + where);
    }

    // An absent array counts as empty, so the callers' loops then do nothing.
    static int Count(const Json* array)
    {
        return array ? static_cast<int>(array->size()) : 0;
    }

    // Fills data->bones in file order. The place of a bone in the file becomes its index, which
    // weights, timelines and attachments rely on later.
    void ReadBones(const Json& root)
    {
        const Json* bones = Checked::Array(root, "bones", "the skeleton data");
        const int count = Count(bones);
        // The trailing parentheses set every entry to null. The count is stored before the loop,
        // so a disposal after a failure walks the whole array and must find null where no bone was
        // made.
        data->bones = new spBoneData*[static_cast<std::size_t>(count)]();
        data->bonesCount = count;
        for (int i = 0; i < count; ++i)
        {
            const Json& map = (*bones)[static_cast<std::size_t>(i)];
            // Until the name is known, messages identify the bone by its position, as in "bone 3".
            const std::string place = "bone " + std::to_string(i);
            RequireObject(map, place);
            // Read before the bone is allocated, so that a missing name leaves a null entry rather
            // than a nameless bone.
            const std::string& name = Checked::RequiredString(map, "name", place);
            const std::string where = "bone " + Quoted(name);
            spBoneData* bone = new spBoneData;
            // Stored at once: when a value below fails, the bone is released with data.
            data->bones[i] = bone;
            bone->index = i;
            bone->name = SpineText::Copy(name.c_str());
            if (const std::string* parent = Checked::String(map, "parent", where))
            {
                // Parents come first, so only the bones read so far can be the parent.
                for (int j = 0; j < i && !bone->parent; ++j)
                    if (*parent == data->bones[j]->name)
                        bone->parent = data->bones[j];
                // A parent that is misspelled, listed later, or the bone itself ends here. This
                // keeps the rule that a parent has the smaller index, which lets world transforms
                // be computed in array order.
                if (!bone->parent)
                    Fail("Parent bone not found: " + *parent);
            }
            // length, x and y are distances and take the scale. The rotation, scale and shear
            // values below are angles and factors and stay as written.
            bone->length = Checked::Float(map, "length", 0, where) * scale;
            bone->x = Checked::Float(map, "x", 0, where) * scale;
            bone->y = Checked::Float(map, "y", 0, where) * scale;
            bone->rotation = Checked::Float(map, "rotation", 0, where);
            bone->scaleX = Checked::Float(map, "scaleX", 1, where);
            bone->scaleY = Checked::Float(map, "scaleY", 1, where);
            bone->shearX = Checked::Float(map, "shearX", 0, where);
            bone->shearY = Checked::Float(map, "shearY", 0, where);
            if (const std::string* mode = Checked::String(map, "transform", where))
                bone->transformMode = TransformMode(*mode, where);
            bone->skinRequired = Checked::Bool(map, "skin", false, where) ? 1 : 0;
            // A bone without a colour gets an opaque grey, unlike slots and attachments, which use
            // the default spColor.
            bone->color = GetColor(map, "color", {0.61f, 0.61f, 0.61f, 1.0f}, true, where);
        }
    }

    // Follows the pattern of ReadBones: zeroed array, count first, each slot stored before its
    // values are read. Bones must be complete by now.
    void ReadSlots(const Json& root)
    {
        const Json* slots = Checked::Array(root, "slots", "the skeleton data");
        const int count = Count(slots);
        data->slots = new spSlotData*[static_cast<std::size_t>(count)]();
        data->slotsCount = count;
        for (int i = 0; i < count; ++i)
        {
            const Json& map = (*slots)[static_cast<std::size_t>(i)];
            const std::string place = "slot " + std::to_string(i);
            RequireObject(map, place);
            const std::string& name = Checked::RequiredString(map, "name", place);
            const std::string where = "slot " + Quoted(name);
            spSlotData* slot = new spSlotData;
            data->slots[i] = slot;
            slot->index = i;
            slot->name = SpineText::Copy(name.c_str());
            const std::string& boneName = Checked::RequiredString(map, "bone", where);
            // Duplicate bone names resolve to the first one.
            slot->boneData = spSkeletonData_findBone(data, boneName.c_str());
            if (!slot->boneData)
                Fail("Slot bone not found: " + boneName);
            slot->color = GetColor(map, "color", spColor{}, true, where);
            // The dark colour has six digits and no alpha. It is allocated only when the key is
            // there, because a null pointer is what says that the slot has no two-colour tinting.
            if (const std::string* dark = Checked::String(map, "dark", where))
                slot->darkColor = new spColor(ParseColor(*dark, false, "dark", where));
            if (const std::string* attachment = Checked::String(map, "attachment", where))
                slot->attachmentName = SpineText::Copy(attachment->c_str());
            if (const std::string* blend = Checked::String(map, "blend", where))
                slot->blendMode = BlendMode(*blend, where);
        }
    }

    // Turns the -1 of the look-up into a failure, so callers can use the result as an index
    // without a check. SlotIndex needs the slots to be read, as BoneIndex needs the bones.
    int SlotIndex(const std::string& name)
    {
        const int index = spSkeletonData_findSlotIndex(data, name.c_str());
        if (index < 0)
            Fail("Slot not found: " + name);
        return index;
    }

    int BoneIndex(const std::string& name)
    {
        const int index = spSkeletonData_findBoneIndex(data, name.c_str());
        if (index < 0)
            Fail("Bone not found: " + name);
        return index;
    }

    // Without a "skins" member the data keeps a null array, a count of 0 and no default skin.
    void ReadSkins(const Json& root)
    {
        const Json* skins = Checked::Member(root, "skins");
        if (!skins)
            return;
        // Tested before the general type check so that the object form gets a message that tells
        // the user what to do about it.
        if (skins->is_object())
            Fail("Unsupported skeleton data: \"skins\" is an object (the 3.7 form); export with Spine 3.8.");
        if (!skins->is_array())
            FailType("skins", "the skeleton data", "an array");
        const int count = Count(skins);
        data->skins = new spSkin*[static_cast<std::size_t>(count)]();
        data->skinsCount = count;
        for (int i = 0; i < count; ++i)
        {
            const Json& map = (*skins)[static_cast<std::size_t>(i)];
            const std::string place = "skin " + std::to_string(i);
            RequireObject(map, place);
            const std::string& name = Checked::RequiredString(map, "name", place);
            const std::string where = "skin " + Quoted(name);
            // The skin is created with its name and stored right away, so its bones and
            // attachments are released with data when something below fails.
            spSkin* skin = spSkin_create(name.c_str());
            data->skins[i] = skin;
            if (const Json* bones = Checked::Array(map, "bones", where))
            {
                // Sized for the whole list, while bonesCount grows only as names are resolved. A
                // name that is listed twice is stored twice.
                skin->bones = new spBoneData*[bones->size()]();
                for (const Json& boneName : *bones)
                {
                    if (!boneName.is_string())
                        FailType("bones", where, "bone names");
                    spBoneData* bone = spSkeletonData_findBone(data, boneName.get_ref<const std::string&>().c_str());
                    if (!bone)
                        Fail("Skin bone not found: " + boneName.get<std::string>());
                    skin->bones[skin->bonesCount++] = bone;
                }
            }
            if (const Json* attachments = Checked::Object(map, "attachments", where))
                for (const auto& slotItem : attachments->items())
                {
                    // Attachments are kept by slot index and key, so the slot name is resolved
                    // once for the whole group.
                    const int slotIndex = SlotIndex(slotItem.key());
                    const std::string slotWhere = where + ", slot " + Quoted(slotItem.key());
                    RequireObject(slotItem.value(), slotWhere);
                    for (const auto& item : slotItem.value().items())
                        ReadAttachment(item.value(), item.key(), skin, slotIndex, slotWhere);
                }
            // The first skin with this name wins. The pointer is a second reference to an entry of
            // data->skins, not another owner.
            if (name == "default" && !data->defaultSkin)
                data->defaultSkin = skin;
        }
    }

    // Each text falls back on the one before it: name on the key, path on the name, and the type
    // on region. With key "head" and name "head2" but no path, the loader is asked for name
    // "head2" and path "head2", while the skin still stores the result under "head".
    void ReadAttachment(const Json& map, const std::string& key, spSkin* skin, int slotIndex,
                        const std::string& slotWhere)
    {
        const std::string where = "attachment " + Quoted(key) + " (" + slotWhere + ")";
        RequireObject(map, where);
        const std::string* nameText = Checked::String(map, "name", where);
        const std::string name = nameText ? *nameText : key;
        const std::string* pathText = Checked::String(map, "path", where);
        const std::string path = pathText ? *pathText : name;
        const std::string* typeText = Checked::String(map, "type", where);
        const std::string type = typeText ? *typeText : "region";
        // Only region and mesh set a kind and go on. The other known types return before the
        // loader is called, so nothing is created for them; except for points, they are counted
        // for the report.
        spAttachmentType kind;
        if (type == "region")
            kind = SP_ATTACHMENT_REGION;
        else if (type == "mesh")
            kind = SP_ATTACHMENT_MESH;
        else if (type == "point")
            return; // nothing draws or poses by it
        else if (type == "linkedmesh")
            return NoteLeftOut(LeftOut::LinkedMesh);
        else if (type == "clipping")
            return NoteLeftOut(LeftOut::Clipping);
        else if (type == "path")
            return NoteLeftOut(LeftOut::PathAttachment);
        else if (type == "boundingbox")
            return NoteLeftOut(LeftOut::BoundingBox);
        else
            Fail("Unknown attachment type: " + type);

        spAttachmentLoader* loader = json->attachmentLoader;
        spAttachment* attachment =
            spAttachmentLoader_createAttachment(loader, skin, kind, name.c_str(), path.c_str());
        // The loader's error text decides what null means. With error1 set the read fails; without
        // it the attachment is left out and the read goes on, and this case is not counted in the
        // report.
        if (!attachment)
        {
            // error1 is the message and error2 an optional detail that is appended without a
            // separator.
            if (loader && loader->error1)
                Fail(std::string(loader->error1) + (loader->error2 ? loader->error2 : ""));
            return;
        }
        // The skin owns it from here, also when a value below fails.
        spSkin_setAttachment(skin, slotIndex, key.c_str(), attachment);
        // The casts rely on the loader having made the kind it was asked for. A custom loader that
        // returns another kind would have its memory read through the wrong type.
        if (kind == SP_ATTACHMENT_REGION)
            ReadRegion(map, reinterpret_cast<spRegionAttachment*>(attachment), path, where);
        else
            ReadMesh(map, reinterpret_cast<spMeshAttachment*>(attachment), path, where);
    }

    // Only x, y, width and height take the scale. The default size of 32 is scaled as well, so
    // with a scale of 0.5 a region without a size becomes 16 by 16.
    void ReadRegion(const Json& map, spRegionAttachment* region, const std::string& path, const std::string& where)
    {
        region->path = SpineText::Copy(path.c_str());
        region->x = Checked::Float(map, "x", 0, where) * scale;
        region->y = Checked::Float(map, "y", 0, where) * scale;
        region->scaleX = Checked::Float(map, "scaleX", 1, where);
        region->scaleY = Checked::Float(map, "scaleY", 1, where);
        region->rotation = Checked::Float(map, "rotation", 0, where);
        region->width = Checked::Float(map, "width", 32, where) * scale;
        region->height = Checked::Float(map, "height", 32, where) * scale;
        region->color = GetColor(map, "color", spColor{}, true, where);
        // Kept last, when position, scale, rotation and size all have their final values.
        spRegionAttachment_updateOffset(region);
    }

    // Converts the array before anything is stored, so that a bad element is reported under the
    // key of its array. The result has exactly one float per element.
    std::vector<float> Numbers(const Json& array, const char* key, const std::string& where)
    {
        std::vector<float> values;
        values.reserve(array.size());
        for (const Json& value : array)
            values.push_back(Checked::FloatOf(value, key, where));
        return values;
    }

    // The uvs come first because they fix the number of vertices; the triangles and the vertex
    // data are then checked against that number.
    void ReadMesh(const Json& map, spMeshAttachment* mesh, const std::string& path, const std::string& where)
    {
        mesh->path = SpineText::Copy(path.c_str());
        mesh->color = GetColor(map, "color", spColor{}, true, where);
        mesh->width = Checked::Float(map, "width", 32, where) * scale;
        mesh->height = Checked::Float(map, "height", 32, where) * scale;
        mesh->hullLength = Checked::Int(map, "hull", 0, where);
        if (mesh->hullLength < 0)
            Fail("Invalid \"hull\" in " + where);

        const Json* uvsJson = Checked::Array(map, "uvs", where);
        const Json* trianglesJson = Checked::Array(map, "triangles", where);
        const Json* verticesJson = Checked::Array(map, "vertices", where);
        // Absent arrays are refused, but empty ones pass. A mesh with three empty arrays has no
        // vertices and no triangles.
        if (!uvsJson || !trianglesJson || !verticesJson)
            Fail("Incomplete mesh in " + where + ": it needs uvs, triangles and vertices");
        const std::vector<float> uvs = Numbers(*uvsJson, "uvs", where);
        if (uvs.size() % 2 != 0)
            Fail("Invalid \"uvs\" in " + where + ": an odd number of values");
        const std::size_t vertexCount = uvs.size() / 2;
        // Triangle indices are stored as unsigned short, whose largest value is 65535, so 65536
        // vertices are the most that can be addressed.
        if (vertexCount > 65536)
            Fail("Invalid mesh in " + where + ": more than 65536 vertices");
        // Counts floats, not vertices: a mesh with 4 vertices has a length of 8.
        VertexAttachmentOf(mesh).worldVerticesLength = static_cast<int>(uvs.size());
        mesh->regionUVs = new float[uvs.empty() ? 1 : uvs.size()];
        std::copy(uvs.begin(), uvs.end(), mesh->regionUVs);

        if (trianglesJson->size() % 3 != 0)
            Fail("Invalid \"triangles\" in " + where + ": not a whole number of triangles");
        // Holds the indices one after another. trianglesCount starts from the fresh attachment and
        // goes up per index, so two triangles give 6.
        mesh->triangles = new unsigned short[trianglesJson->empty() ? 1 : trianglesJson->size()];
        for (const Json& value : *trianglesJson)
        {
            // This range check, together with the vertex limit above, is what makes the cast to
            // unsigned short lossless.
            const int index = Checked::IntOf(value, "triangles", where);
            if (index < 0 || static_cast<std::size_t>(index) >= vertexCount)
                Fail("Invalid \"triangles\" in " + where + ": index " + std::to_string(index) + " has no vertex");
            mesh->triangles[mesh->trianglesCount++] = static_cast<unsigned short>(index);
        }

        const std::vector<float> vertices = Numbers(*verticesJson, "vertices", where);
        spVertexAttachment& base = VertexAttachmentOf(mesh);
        // The length alone tells the two formats apart. Two numbers per vertex are plain x, y
        // pairs. Another length is read as weights: 4 vertices with one bone each take 4 * 5 = 20
        // numbers against 8 for the plain form.
        if (vertices.size() == uvs.size())
        {
            base.vertices = new float[vertices.empty() ? 1 : vertices.size()];
            for (std::size_t i = 0; i < vertices.size(); ++i)
                base.vertices[i] = vertices[i] * scale;
            base.verticesCount = static_cast<int>(vertices.size());
        }
        else
            ReadWeights(vertices, vertexCount, base, where);
        // Runs once the region UVs and the world vertex length are in place.
        spMeshAttachment_updateUVs(mesh);
    }

    // Returns a reference to the base part inside the mesh, so writes through it change the mesh
    // itself.
    static spVertexAttachment& VertexAttachmentOf(spMeshAttachment* mesh)
    {
        return mesh->super;
    }

    // Per vertex: a bone count n, then n records of bone index, bind x, bind y, weight.
    void ReadWeights(const std::vector<float>& values, std::size_t vertexCount, spVertexAttachment& base,
                     const std::string& where)
    {
        // Splits the mixed stream into two arrays. For one vertex with the values 2, 0, 10, 0,
        // 0.75, 1, 4, 0, 0.25 and a scale of 0.5, bones becomes 2, 0, 1 and weights becomes 5, 0,
        // 0.75, 2, 0, 0.25.
        std::vector<int> bones;
        std::vector<float> weights;
        std::size_t vertices = 0;
        std::size_t i = 0;
        while (i < values.size())
        {
            const float countValue = values[i++];
            // The count must be a whole number of at least 0, and its records must fit in what is
            // left, since the inner loop reads four values per bone without a further check. With
            // 7 values left, a count of 2 needs 8 and is refused.
            if (countValue < 0 || countValue != std::floor(countValue) ||
                countValue * 4 > static_cast<float>(values.size() - i))
                Fail("Invalid \"vertices\" in " + where + ": the weights do not match the uvs");
            const int count = static_cast<int>(countValue);
            bones.push_back(count);
            for (int j = 0; j < count; ++j, i += 4)
            {
                // Bone indices arrive as floats. They must be whole and below the bone count,
                // because they are kept as plain indices into the bones of the skeleton.
                const float boneValue = values[i];
                if (boneValue < 0 || boneValue >= static_cast<float>(data->bonesCount) ||
                    boneValue != std::floor(boneValue))
                    Fail("Invalid \"vertices\" in " + where + ": a weight names a missing bone");
                bones.push_back(static_cast<int>(boneValue));
                // The bind position is a length and takes the scale. The weight is a share and
                // does not.
                weights.push_back(values[i + 1] * scale);
                weights.push_back(values[i + 2] * scale);
                weights.push_back(values[i + 3]);
            }
            ++vertices;
        }
        // Each pass of the outer loop is one vertex. The number of passes must agree with the uvs,
        // which have already set the world vertex length.
        if (vertices != vertexCount)
            Fail("Invalid \"vertices\" in " + where + ": the weights do not match the uvs");
        // Allocated only after the checks have passed. Up to here the values live in vectors,
        // which clean up after themselves when a check throws.
        base.bones = new int[bones.empty() ? 1 : bones.size()];
        std::copy(bones.begin(), bones.end(), base.bones);
        // Counts every integer in the array, the per-vertex counts included, so it is not the
        // number of bones. In the same way, verticesCount below counts floats, three per record.
        base.bonesCount = static_cast<int>(bones.size());
        base.vertices = new float[weights.empty() ? 1 : weights.size()];
        std::copy(weights.begin(), weights.end(), base.vertices);
        base.verticesCount = static_cast<int>(weights.size());
    }

    // The events are an object whose keys are the event names. They must be read before the
    // animations, whose event keys refer to them.
    void ReadEvents(const Json& root)
    {
        const Json* events = Checked::Object(root, "events", "the skeleton data");
        if (!events)
            return;
        data->events = new spEventData*[events->size()]();
        for (const auto& item : events->items())
        {
            const std::string where = "event " + Quoted(item.key());
            RequireObject(item.value(), where);
            spEventData* event = new spEventData;
            // Here the count grows with each entry, so it never covers an entry that is still
            // null.
            data->events[data->eventsCount++] = event;
            event->name = SpineText::Copy(item.key().c_str());
            event->intValue = Checked::Int(item.value(), "int", 0, where);
            event->floatValue = Checked::Float(item.value(), "float", 0, where);
            if (const std::string* text = Checked::String(item.value(), "string", where))
                event->stringValue = SpineText::Copy(text->c_str());
            if (const std::string* audio = Checked::String(item.value(), "audio", where))
                event->audioPath = SpineText::Copy(audio->c_str());
            // Read whether or not the event has an audio path.
            event->volume = Checked::Float(item.value(), "volume", 1, where);
            event->balance = Checked::Float(item.value(), "balance", 0, where);
        }
    }

    // Each animation is stored before its content is read, so a failure inside ReadAnimation
    // releases it along with data.
    void ReadAnimations(const Json& root)
    {
        const Json* animations = Checked::Object(root, "animations", "the skeleton data");
        if (!animations)
            return;
        data->animations = new spAnimation*[animations->size()]();
        for (const auto& item : animations->items())
        {
            spAnimation* animation = new spAnimation;
            data->animations[data->animationsCount++] = animation;
            animation->name = SpineText::Copy(item.key().c_str());
            ReadAnimation(item.value(), animation, "animation " + Quoted(item.key()));
        }
    }

    // The keys of a timeline: objects in ascending time order.
    const Json& Keys(const Json& keys, const std::string& where)
    {
        if (!keys.is_array())
            Fail("Invalid " + where + ": expected an array of keys");
        // The lowest float, so the first key passes with whatever time it has, a negative one
        // included.
        float previous = -FLT_MAX;
        for (const Json& key : keys)
        {
            RequireObject(key, "key in " + where);
            const float time = Checked::Float(key, "time", 0, where);
            // Equal times are allowed: 0, 0.5, 0.5 passes, while 0.5, 0.2 fails. A key without a
            // time counts as 0, so it is refused after a later key.
            if (time < previous)
                Fail("Invalid " + where + ": keys out of time order");
            previous = time;
        }
        return keys;
    }

    // Applies the interpolation of one key. It must follow the AddKey call for the same index. A
    // key without "curve" is left as AddKey made it.
    void ReadCurve(const Json& key, CurveTimeline& timeline, int index, const std::string& where)
    {
        const Json* curve = Checked::Member(key, "curve");
        if (!curve)
            return;
        if (curve->is_string())
        {
            if (curve->get_ref<const std::string&>() != "stepped")
                Fail("Invalid \"curve\" in " + where);
            timeline.SetStepped(index);
            return;
        }
        if (!curve->is_number())
            FailType("curve", where, "\"stepped\" or a number");
        // "curve" holds the first of four control values and c2 to c4 the rest. A key with only
        // "curve": 0.25 gives 0.25, 0, 1, 1.
        timeline.SetBezier(index, Checked::FloatOf(*curve, "curve", where), Checked::Float(key, "c2", 0, where),
                           Checked::Float(key, "c3", 1, where), Checked::Float(key, "c4", 1, where));
    }

    // Adds the slot and bone timelines, then draw order and events, and measures the parts that
    // are left out. Names of slots, bones and events that data does not have fail the read.
    void ReadAnimation(const Json& map, spAnimation* animation, const std::string& where)
    {
        RequireObject(map, where);
        if (const Json* slots = Checked::Object(map, "slots", where))
            for (const auto& slotItem : slots->items())
            {
                // Resolved once per slot, then shared by all timelines listed under it.
                const int slotIndex = SlotIndex(slotItem.key());
                const std::string slotWhere = where + ", slot " + Quoted(slotItem.key());
                RequireObject(slotItem.value(), slotWhere);
                for (const auto& timelineItem : slotItem.value().items())
                    ReadSlotTimeline(animation, slotIndex, timelineItem.key(), timelineItem.value(),
                                     timelineItem.key() + " timeline of " + slotWhere);
            }
        if (const Json* bones = Checked::Object(map, "bones", where))
            for (const auto& boneItem : bones->items())
            {
                const int boneIndex = BoneIndex(boneItem.key());
                const std::string boneWhere = where + ", bone " + Quoted(boneItem.key());
                RequireObject(boneItem.value(), boneWhere);
                for (const auto& timelineItem : boneItem.value().items())
                    ReadBoneTimeline(animation, boneIndex, timelineItem.key(), timelineItem.value(),
                                     timelineItem.key() + " timeline of " + boneWhere);
            }
        // Constraint and deform keys are left out but still give the animation its length. Exports key
        // path-constraint timelines "path"; "paths" is read as well.
        float ignoredEnd = 0;
        // The depth is the number of names above the key array: one for ik and transform, two for
        // path. The returned count is dropped here, because Read reports constraints by their
        // top-level lists.
        for (const auto& [key, depth] : {std::pair<const char*, int>{"ik", 1}, {"transform", 1}, {"path", 2},
                                         {"paths", 2}})
            if (const Json* timelines = Checked::Member(map, key))
                MeasureTimelines(*timelines, depth, ignoredEnd);
        if (const Json* deform = Checked::Member(map, "deform"))
            NoteLeftOut(LeftOut::DeformTimeline, MeasureTimelines(*deform, 3, ignoredEnd));
        // Both spellings are accepted; "drawOrder" wins when a file has both.
        const Json* drawOrder = Checked::Member(map, "drawOrder");
        if (!drawOrder)
            drawOrder = Checked::Member(map, "draworder");
        if (drawOrder)
            ReadDrawOrder(animation, *drawOrder, "draw order of " + where);
        if (const Json* events = Checked::Member(map, "events"))
            ReadEventKeys(animation, *events, "events of " + where);
        // Called after the last timeline has been added.
        _spAnimation_finish(animation, data->bonesCount, data->slotsCount);
        // If the kept timelines end at 1.0 and a left-out deform timeline at 1.5, the animation
        // lasts 1.5.
        animation->duration = std::max(animation->duration, ignoredEnd);
    }

    // Attachment keys switch at a moment and have no curve, so they get their own timeline type.
    // The two colour kinds share one path and differ in the number of values per key.
    void ReadSlotTimeline(spAnimation* animation, int slotIndex, const std::string& name, const Json& keysJson,
                          const std::string& where)
    {
        if (name == "attachment")
        {
            const Json& keys = Keys(keysJson, where);
            auto timeline = std::make_unique<AttachmentTimeline>(slotIndex);
            for (const Json& key : keys)
            {
                const std::string* attachment = Checked::String(key, "name", where);
                // A key without a name passes nullptr, which means that the slot shows nothing
                // from that time on.
                timeline->AddKey(Checked::Float(key, "time", 0, where), attachment ? attachment->c_str() : nullptr);
            }
            // The timeline is handed over only when complete. If a key fails before this, the
            // unique_ptr releases it.
            _spAnimation_addTimeline(animation, std::move(timeline));
            return;
        }
        const bool twoColor = name == "twoColor";
        if (name != "color" && !twoColor)
            Fail("Invalid timeline type for a slot: " + name + " (" + where + ")");
        const Json& keys = Keys(keysJson, where);
        auto timeline = std::make_unique<CurveTimeline>(twoColor ? TimelineKind::TwoColor : TimelineKind::Color,
                                                        slotIndex);
        int index = 0;
        for (const Json& key : keys)
        {
            // Room for the larger case: four values for the light colour and three for the dark
            // one. A plain colour timeline sets only the first four.
            float values[7];
            const spColor light = GetColor(key, twoColor ? "light" : "color", spColor{}, true, where);
            values[0] = light.r, values[1] = light.g, values[2] = light.b, values[3] = light.a;
            if (twoColor)
            {
                // A missing dark colour is black. Its alpha has no place in the values and is
                // dropped.
                const spColor dark = GetColor(key, "dark", spColor{0, 0, 0, 1}, false, where);
                values[4] = dark.r, values[5] = dark.g, values[6] = dark.b;
            }
            timeline->AddKey(Checked::Float(key, "time", 0, where), values);
            // The index goes up here, once per key, so it stays in step with the keys added.
            ReadCurve(key, *timeline, index++, where);
        }
        _spAnimation_addTimeline(animation, std::move(timeline));
    }

    // The four kinds differ only in the names of their values, the fallback and whether the scale
    // applies. Another name fails the read.
    void ReadBoneTimeline(spAnimation* animation, int boneIndex, const std::string& name, const Json& keysJson,
                          const std::string& where)
    {
        TimelineKind kind;
        if (name == "rotate")
            kind = TimelineKind::Rotate;
        else if (name == "translate")
            kind = TimelineKind::Translate;
        else if (name == "scale")
            kind = TimelineKind::Scale;
        else if (name == "shear")
            kind = TimelineKind::Shear;
        else
            Fail("Invalid timeline type for a bone: " + name + " (" + where + ")");
        const Json& keys = Keys(keysJson, where);
        auto timeline = std::make_unique<CurveTimeline>(kind, boneIndex);
        // A missing scale component means 1, a missing movement or shear means 0.
        const float fallback = kind == TimelineKind::Scale ? 1.0f : 0.0f;
        // Only translations are lengths. With a reader scale of 0.5, a translate x of 10 becomes
        // 5, while a scale x of 10 stays 10.
        const float factor = kind == TimelineKind::Translate ? scale : 1.0f;
        int index = 0;
        for (const Json& key : keys)
        {
            // A rotation sets only the first value; the other kinds set both.
            float values[2];
            if (kind == TimelineKind::Rotate)
                values[0] = Checked::Float(key, "angle", 0, where);
            else
            {
                values[0] = Checked::Float(key, "x", fallback, where) * factor;
                values[1] = Checked::Float(key, "y", fallback, where) * factor;
            }
            timeline->AddKey(Checked::Float(key, "time", 0, where), values);
            ReadCurve(key, *timeline, index++, where);
        }
        _spAnimation_addTimeline(animation, std::move(timeline));
    }

    // Turns the offsets of each key into a complete list: entry p of an order is the setup index
    // of the slot drawn at place p.
    void ReadDrawOrder(spAnimation* animation, const Json& keysJson, const std::string& where)
    {
        const Json& keys = Keys(keysJson, where);
        auto timeline = std::make_unique<DrawOrderTimeline>();
        const int slotCount = data->slotsCount;
        for (const Json& key : keys)
        {
            // times and orders grow together, one entry each per key. An order that stays empty
            // stands for the setup order.
            timeline->times.push_back(Checked::Float(key, "time", 0, where));
            std::vector<int>& order = timeline->orders.emplace_back();
            const Json* offsets = Checked::Array(key, "offsets", where);
            if (!offsets)
                continue; // the setup order
            // Listed slots move by their offset from the setup index; the others keep their relative
            // order and fill the places left.
            order.assign(static_cast<std::size_t>(slotCount), -1);
            // Marks the slots that have a place of their own, so the filling loop below can pass
            // over them. In order, -1 marks a place that is still free.
            std::vector<bool> listed(static_cast<std::size_t>(slotCount), false);
            for (const Json& offsetMap : *offsets)
            {
                RequireObject(offsetMap, "offset in " + where);
                const int slot = SlotIndex(Checked::RequiredString(offsetMap, "slot", where));
                // Added as long long, because an offset near the limits of int would overflow an
                // int sum before it could be checked.
                const long long target = static_cast<long long>(slot) + Checked::Int(offsetMap, "offset", 0, where);
                // Refuses a slot that is listed twice, a place outside the list and a place that
                // is already taken. The filling loop depends on this.
                if (listed[static_cast<std::size_t>(slot)] || target < 0 || target >= slotCount ||
                    order[static_cast<std::size_t>(target)] != -1)
                    Fail("Invalid offsets in " + where + ": slots collide or leave the draw order");
                order[static_cast<std::size_t>(target)] = slot;
                listed[static_cast<std::size_t>(slot)] = true;
            }
            // With four slots and slot 0 moved by 2, order starts as -1, -1, 0, -1. The free
            // places then take slots 1, 2 and 3 in turn, which gives 1, 2, 0, 3.
            int unlisted = 0;
            for (int& place : order)
            {
                if (place != -1)
                    continue;
                // Cannot run past the end: each listed slot took exactly one place, so there are
                // as many free places as slots left over.
                while (listed[static_cast<std::size_t>(unlisted)])
                    ++unlisted;
                place = unlisted++;
            }
        }
        _spAnimation_addTimeline(animation, std::move(timeline));
    }

    // Each key makes an event of its own. Values that the key leaves out come from the definition:
    // if that has an int of 3, a key without "int" fires with 3.
    void ReadEventKeys(spAnimation* animation, const Json& keysJson, const std::string& where)
    {
        const Json& keys = Keys(keysJson, where);
        auto timeline = std::make_unique<EventTimeline>();
        for (const Json& key : keys)
        {
            const std::string& name = Checked::RequiredString(key, "name", where);
            // Points into data->events, so the definitions must live as long as the animation uses
            // them.
            spEventData* eventData = spSkeletonData_findEvent(data, name.c_str());
            if (!eventData)
                Fail("Event not found: " + name);
            spEvent* event = new spEvent;
            // events and times are parallel lists; the time is stored in the event and again in
            // times.
            timeline->events.push_back(event);
            event->data = eventData;
            event->time = Checked::Float(key, "time", 0, where);
            timeline->times.push_back(event->time);
            event->intValue = Checked::Int(key, "int", eventData->intValue, where);
            event->floatValue = Checked::Float(key, "float", eventData->floatValue, where);
            const std::string* text = Checked::String(key, "string", where);
            // The text is copied even when it comes from the definition, so the key and the
            // definition do not share one string.
            event->stringValue = SpineText::Copy(text ? text->c_str() : eventData->stringValue);
            event->volume = Checked::Float(key, "volume", eventData->volume, where);
            event->balance = Checked::Float(key, "balance", eventData->balance, where);
        }
        _spAnimation_addTimeline(animation, std::move(timeline));
    }

    // Borrowed from the caller; the reader uses it for the attachment loader.
    spSkeletonJson* json;
    float scale;
    // Set by Read and filled by the other methods. The reader has no destructor for it: Read
    // either returns it to the caller or disposes it.
    spSkeletonData* data = nullptr;
    // One counter per LeftOut value, all starting at zero.
    int leftOut[static_cast<int>(LeftOut::Count)] = {};
};

// Frees the previous text before it is replaced. Passing nullptr just clears the error.
void SetError(spSkeletonJson* self, const std::string* text)
{
    SpineText::Free(self->error);
    self->error = text ? SpineText::Copy(text->c_str()) : nullptr;
}

// An empty report is stored as nullptr, so callers can test the pointer to see whether something
// was left out.
void SetLeftOut(spSkeletonJson* self, const std::string& text)
{
    SpineText::Free(self->leftOut);
    self->leftOut = text.empty() ? nullptr : SpineText::Copy(text.c_str());
}

// The border between exceptions and the error string: ReadFailure and standard exceptions stop
// here and become a null result with error set.
spSkeletonData* ReadData(spSkeletonJson* self, const char* begin, const char* end)
{
    // Both texts are cleared first, so a pointer to a message from an earlier read must not be
    // kept across this call.
    SetError(self, nullptr);
    SetLeftOut(self, "");
    try
    {
        SkeletonReader reader(self);
        spSkeletonData* data = reader.Read(begin, end);
        // Reached only on success. After a failed read leftOut stays null, however much was
        // counted before the failure.
        SetLeftOut(self, reader.LeftOutReport());
        return data;
    }
    catch (const ReadFailure& failure)
    {
        // The text is already complete and is shown as it is.
        SetError(self, &failure.text);
    }
    catch (const std::exception& error)
    {
        // Covers what the reader does not word itself, such as running out of memory, so it gets a
        // prefix that says where it happened.
        const std::string text = std::string("Error reading skeleton data: ") + error.what();
        SetError(self, &text);
    }
    return nullptr;
}

} // namespace

// The loader is made here, out of the caller's reach, so the flag tells the dispose function to
// release it.
spSkeletonJson* spSkeletonJson_create(spAtlas* atlas)
{
    spSkeletonJson* self = spSkeletonJson_createWithLoader(&spAtlasAttachmentLoader_create(atlas)->super);
    self->ownsLoader = 1;
    return self;
}

// The loader stays with the caller, who must keep it alive for as long as this object reads with
// it.
spSkeletonJson* spSkeletonJson_createWithLoader(spAttachmentLoader* attachmentLoader)
{
    spSkeletonJson* self = new spSkeletonJson;
    self->attachmentLoader = attachmentLoader;
    return self;
}

// Frees the texts together with the object, so error and leftOut must be copied before this if
// they are still needed. Skeleton data that was read earlier is not touched.
void spSkeletonJson_dispose(spSkeletonJson* self)
{
    if (!self)
        return;
    if (self->ownsLoader)
        spAttachmentLoader_dispose(self->attachmentLoader);
    SpineText::Free(self->error);
    SpineText::Free(self->leftOut);
    delete self;
}

spSkeletonData* spSkeletonJson_readSkeletonData(spSkeletonJson* self, const char* json)
{
    if (!self)
        return nullptr;
    // A null text is read as an empty one. That is not valid JSON, so the caller gets a parse
    // error in error instead of a crash.
    const char* text = json ? json : "";
    return ReadData(self, text, text + std::strlen(text));
}

spSkeletonData* spSkeletonJson_readSkeletonDataFile(spSkeletonJson* self, const char* path)
{
    if (!self)
        return nullptr;
    int length = 0;
    char* text = path ? _spUtil_readFile(path, &length) : nullptr;
    // A null path, an unreadable file and an empty file all give the same error.
    if (!text || length <= 0)
    {
        _spFree(text);
        const std::string error = std::string("Unable to read skeleton file: ") + (path ? path : "");
        SetError(self, &error);
        // ReadData is not reached on this path, so the report of an earlier read has to be cleared
        // here.
        SetLeftOut(self, "");
        return nullptr;
    }
    // The length is passed on, so the buffer does not need a terminator.
    spSkeletonData* data = ReadData(self, text, text + length);
    // The parsed tree holds its own strings, so the buffer is no longer needed once ReadData has
    // returned, whether it succeeded or not.
    _spFree(text);
    return data;
}

} // namespace Vesk
