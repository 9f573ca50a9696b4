/*
 * Creates, copies, serialises and samples point, line, circle and rectangle origins. Each origin
 * holds a base set (position and attached flag), and the last three add an own set of shape
 * values; both sets share the sub-object named by the kind. Prototypes registered during static
 * initialisation can produce further origins through CreateFromJson, CloneFrom or Clone, which
 * build fresh sets, copy matching values in and then read any JSON over them. WriteJson merges the
 * two sets back into one object. SpawnPosition picks a local point and, except for the circle,
 * leaves the conversion to world space to Place.
 */
#include "render/ParticleOrigin.hpp"

#include <cmath>

#include <glm/vec4.hpp>

#include "core/Transform.hpp"
#include "core/Utilities.hpp"

namespace Vesk
{
namespace
{

constexpr double DegreesToRadians = 3.14159265358979323846 / 180.0;

using FloatPair = PropertyPair<float, float>;

// The base table of one kind: the position's sub-object is named by the kind.
template <const Hash_String& (*Kind)()> const PropertyTable<OriginKey>& BaseTable()
{
    // Kind is a template argument, so every kind gets its own static table, built on first use.
    // The subsection text comes from a function-local static that is complete before the table is,
    // and so is destroyed after it.
    static const PropertyTable<OriginKey> table{
        FieldPair(OriginKey::Position, Kind().c_str(), "X", 0.0f, "Y", 0.0f),
        Field(OriginKey::Attached, "Attached", true),
    };
    return table;
}

// A fresh set of the target's kinds (and subsection names) holding the source's values.
void AssignAll(PropertyVariables& target, const PropertyVariables& source)
{
    // Matching goes by key: source keys the target lacks are skipped, and target properties
    // without a counterpart keep their defaults.
    for (const auto& [key, property] : source.Properties())
    {
        if (PropertyParent* own = target.Find(key))
            own->Assign(*property);
    }
}

PropertySet<OriginKey> MakeBaseFrom(const Hash_String& kind, const ParticleOrigin& other)
{
    // Starts from the target kind's table instead of copying the other set, because the position's
    // sub-object is named by the kind. A circle made from a line at (2, 3) thus keeps (2, 3) but
    // files it under "OriginCircle".
    PropertySet<OriginKey> base(ParticleOrigin::Table(kind));
    AssignAll(base, other.properties);
    return base;
}

PropertySet<OriginKey> MakeBaseRead(const Hash_String& kind, const ParticleOrigin& other, const nlohmann::json* object)
{
    if (!object)
        return MakeBaseFrom(kind, other);
    return PropertySet<OriginKey>(MakeBaseFrom(kind, other), *object);
}

// Members of part added to out where out lacks them; objects under the same key are merged one level down.
void MergeInto(nlohmann::json& out, const nlohmann::json& part)
{
    // A null part leaves out untouched, whereas an empty object still turns a null out into an
    // object.
    if (!part.is_object())
        return;
    if (out.is_null())
        out = nlohmann::json::object();
    for (auto it = part.begin(); it != part.end(); ++it)
    {
        // Merging {"OriginLine": {"EndX": 2}, "Attached": false} into {"OriginLine": {"X": 1}}
        // gives {"OriginLine": {"X": 1, "EndX": 2}, "Attached": false}.
        auto found = out.find(it.key());
        if (found == out.end())
            out.emplace(it.key(), it.value());
        else if (found->is_object() && it.value().is_object())
        {
            // emplace inserts only missing keys, so the value written first wins.
            for (auto member = it.value().begin(); member != it.value().end(); ++member)
                found->emplace(member.key(), member.value());
        }
        else if (found->is_null())
            *found = it.value();
    }
}

// The own set of a shape kind: the source's values (or the defaults), then read from the object when
// there is one.
template <class Key>
PropertySet<Key> MakeOwn(const PropertyTable<Key>& table, const PropertySet<Key>* source, const nlohmann::json* object)
{
    PropertySet<Key> own(table);
    if (source)
        AssignAll(own, *source);
    if (!object)
        return own;
    // Absent members keep the copied values without a trace.
    return PropertySet<Key>(own, *object);
}

// Exists for its initialiser's side effect. The kind names and tables are function-local statics,
// so the constructors called here can use them at this stage without depending on the
// initialisation order of namespace-scope objects.
const bool prototypesFiled = [] {
    ParticleOriginRegistry& registry = ParticleOriginRegistry::Global();
    registry.Register(new ParticleOrigin);
    registry.Register(new ParticleOriginLine);
    registry.Register(new ParticleOriginCircle);
    registry.Register(new ParticleOriginRectangle);
    return true;
}();

} // namespace

// ---- point (base) ----

const PropertyTable<OriginKey>& ParticleOrigin::Table(const Hash_String& kind)
{
    // An unrecognised kind falls through to the point's table, so its position would be filed
    // under "OriginPoint".
    if (kind == LineName())
        return BaseTable<&ParticleOrigin::LineName>();
    if (kind == CircleName())
        return BaseTable<&ParticleOrigin::CircleName>();
    if (kind == RectangleName())
        return BaseTable<&ParticleOrigin::RectangleName>();
    return BaseTable<&ParticleOrigin::PointName>();
}

const Hash_String& ParticleOrigin::PointName()
{
    static const Hash_String name("OriginPoint");
    return name;
}

const Hash_String& ParticleOrigin::LineName()
{
    static const Hash_String name("OriginLine");
    return name;
}

const Hash_String& ParticleOrigin::CircleName()
{
    static const Hash_String name("OriginCircle");
    return name;
}

const Hash_String& ParticleOrigin::RectangleName()
{
    static const Hash_String name("OriginRectangle");
    return name;
}

ParticleOrigin::ParticleOrigin() : ParticleOrigin(PointName()) {}

// properties is declared before x, y and attached, so the set already exists when their default
// initialisers bind to it. Keep that order in the class.
ParticleOrigin::ParticleOrigin(const Hash_String& kind) : properties(Table(kind)), typeName(kind) {}

ParticleOrigin::ParticleOrigin(const Hash_String& kind, const ParticleOrigin& other, const nlohmann::json* object)
    : properties(MakeBaseRead(kind, other, object)), typeName(kind)
{
}

// Absent members fall back to this object's current values, which are the table defaults only as
// long as it is an unmodified prototype.
ParticleOrigin* ParticleOrigin::CreateFromJson(const nlohmann::json& object) const
{
    return new ParticleOrigin(PointName(), *this, &object);
}

// The result is a point whatever kind other is; an end, radius or size held by other is dropped.
ParticleOrigin* ParticleOrigin::CloneFrom(const ParticleOrigin& other) const
{
    return new ParticleOrigin(PointName(), other, nullptr);
}

ParticleOrigin* ParticleOrigin::Clone() const { return new ParticleOrigin(PointName(), *this, nullptr); }

void ParticleOrigin::WriteJson(nlohmann::json& out, const ParticleOrigin* reference) const
{
    MergeInto(out, reference ? properties.SerializeDiff(reference->properties) : properties.SerializeAll());
}

void ParticleOrigin::WriteOwn(nlohmann::json& out, const PropertyVariables& own, const ParticleOrigin* reference,
                              const PropertyVariables* referenceOwn) const
{
    // The base goes first, so the kind's sub-object may already hold "X" and "Y" when the shape
    // values join it.
    ParticleOrigin::WriteJson(out, reference);
    const nlohmann::json written = referenceOwn ? own.SerializeDiff(*referenceOwn) : own.SerializeAll();
    if (written.is_object())
    {
        // Only the section named by the kind is taken from the own set; when the diff leaves no
        // such section, nothing is added.
        auto section = written.find(typeName.str());
        if (section != written.end())
            MergeInto(out, nlohmann::json{{typeName.str(), *section}});
    }
}

glm::vec2 ParticleOrigin::Place(Transform* transform, glm::vec2 local) const
{
    if (!transform)
        return local;
    // With w = 1 the matrix's translation applies as well as its scale and rotation. A matrix
    // scaling by 4 and 2 and moving to (10, 5) takes local (0.5, -0.5) to (12, 4).
    if (*attached)
    {
        transform->UpdateMatrix();
        const glm::vec4 world = transform->matrix * glm::vec4(local, 0.0f, 1.0f);
        return {world.x, world.y};
    }
    // Only the world position is added here, so the object's size and rotation leave the offset
    // unchanged.
    if (transform->dirty)
        transform->UpdateMatrix();
    return local + transform->WorldPosition();
}

glm::vec2 ParticleOrigin::SpawnPosition(Transform* transform) { return Place(transform, {*x, *y}); }

void ParticleOrigin::SetAttached(bool value)
{
    // Passing true resets the position even if the origin was attached already. Passing false
    // keeps the numbers, which Place then reads as world displacements.
    if (value)
        SetPosition(0.0f, 0.0f);
    *attached = value;
}

void ParticleOrigin::SetPosition(float newX, float newY)
{
    *x = newX;
    *y = newY;
}

// ---- line ----

const PropertyTable<OriginLineKey>& ParticleOriginLine::Table()
{
    static const PropertyTable<OriginLineKey> table{
        FieldPair(OriginLineKey::End, LineName().c_str(), "EndX", 0.5f, "EndY", 0.5f),
    };
    return table;
}

ParticleOriginLine::ParticleOriginLine() : ParticleOrigin(LineName()), own(Table()) {}

// Base and own set read the same object: the base takes the position and "Attached", the own set
// the end point. own must stay declared before endX and endY, which bind into it.
ParticleOriginLine::ParticleOriginLine(const ParticleOrigin& base, const PropertySet<OriginLineKey>* ownSource,
                                       const nlohmann::json* object)
    : ParticleOrigin(LineName(), base, object), own(MakeOwn(Table(), ownSource, object))
{
}

ParticleOrigin* ParticleOriginLine::CreateFromJson(const nlohmann::json& object) const
{
    return new ParticleOriginLine(*this, &own, &object);
}

// The null shape source means default end values even when other is itself a line; Clone is the
// call that keeps them.
ParticleOrigin* ParticleOriginLine::CloneFrom(const ParticleOrigin& other) const
{
    return new ParticleOriginLine(other, nullptr, nullptr);
}

ParticleOrigin* ParticleOriginLine::Clone() const { return new ParticleOriginLine(*this, &own, nullptr); }

void ParticleOriginLine::WriteJson(nlohmann::json& out, const ParticleOrigin* reference) const
{
    // The cast yields null both for no reference and for one of another kind, so the end is then
    // written in full, while the base values are still compared with any reference given.
    const auto* same = dynamic_cast<const ParticleOriginLine*>(reference);
    WriteOwn(out, own, reference, same ? &same->own : nullptr);
}

glm::vec2 ParticleOriginLine::SpawnPosition(Transform* transform)
{
    // a = 0 gives the end and a = 1 the position. From (-0.5, -0.5) to (0.5, 0.5), a = 0.25 gives
    // (0.25, 0.25).
    const float a = RandomRange(0.0f, 1.0f, false);
    const glm::vec2 point = (1.0f - a) * glm::vec2(*endX, *endY) + a * glm::vec2(*x, *y);
    return Place(transform, point);
}

void ParticleOriginLine::SetAttached(bool value)
{
    // Spans the unit square's diagonal. The base version is not called, since it would move the
    // position to (0, 0).
    if (value)
    {
        SetPosition(-0.5f, -0.5f);
        SetEnd(0.5f, 0.5f);
    }
    *attached = value;
}

void ParticleOriginLine::SetEnd(float newX, float newY)
{
    *endX = newX;
    *endY = newY;
}

// ---- circle ----

const PropertyTable<OriginCircleKey>& ParticleOriginCircle::Table()
{
    // The one-element array lets the single value sit as a named member beside "X" and "Y"; radius
    // binds directly to its element.
    static const PropertyTable<OriginCircleKey> table{
        FieldArray<float, 1>(OriginCircleKey::Radius, CircleName().c_str(), {"Radius"}, {0.5f}),
    };
    return table;
}

ParticleOriginCircle::ParticleOriginCircle() : ParticleOrigin(CircleName()), own(Table()) {}

ParticleOriginCircle::ParticleOriginCircle(const ParticleOrigin& base, const PropertySet<OriginCircleKey>* ownSource,
                                           const nlohmann::json* object)
    : ParticleOrigin(CircleName(), base, object), own(MakeOwn(Table(), ownSource, object))
{
}

ParticleOrigin* ParticleOriginCircle::CreateFromJson(const nlohmann::json& object) const
{
    return new ParticleOriginCircle(*this, &own, &object);
}

ParticleOrigin* ParticleOriginCircle::CloneFrom(const ParticleOrigin& other) const
{
    return new ParticleOriginCircle(other, nullptr, nullptr);
}

ParticleOrigin* ParticleOriginCircle::Clone() const { return new ParticleOriginCircle(*this, &own, nullptr); }

void ParticleOriginCircle::WriteJson(nlohmann::json& out, const ParticleOrigin* reference) const
{
    const auto* same = dynamic_cast<const ParticleOriginCircle*>(reference);
    WriteOwn(out, own, reference, same ? &same->own : nullptr);
}

glm::vec2 ParticleOriginCircle::SpawnPosition(Transform* transform)
{
    const double theta = RandomRange(0.0f, 360.0f, true) * DegreesToRadians;
    float d = RandomRange(0.0f, *radius - 1.0f, true);
    const glm::vec2 direction(static_cast<float>(std::cos(theta)), static_cast<float>(std::sin(theta)));
    if (!transform)
        return direction * d;
    // Attached, the distance is drawn again and replaces the first draw, with the radius scaled by
    // the matrix's first element: 0.5 with 4 gives a range of 0 to 2. That one factor serves all
    // directions, so the area stays round under unequal scaling.
    if (*attached)
    {
        transform->UpdateMatrix();
        d = RandomRange(0.0f, *radius * transform->matrix[0][0], false);
    }
    else if (transform->dirty)
        transform->UpdateMatrix();
    // The circle's own position is a world displacement even when attached.
    return glm::vec2(*x, *y) + transform->WorldPosition() + direction * d;
}

void ParticleOriginCircle::SetAttached(bool value)
{
    // Radius 0.5 around the centre is the circle that just fits the unit square.
    if (value)
    {
        *radius = 0.5f;
        SetPosition(0.0f, 0.0f);
    }
    *attached = value;
}

// ---- rectangle ----

const PropertyTable<OriginRectangleKey>& ParticleOriginRectangle::Table()
{
    static const PropertyTable<OriginRectangleKey> table{
        FieldPair(OriginRectangleKey::Size, RectangleName().c_str(), "Width", 1.0f, "Height", 1.0f),
    };
    return table;
}

ParticleOriginRectangle::ParticleOriginRectangle() : ParticleOrigin(RectangleName()), own(Table()) {}

ParticleOriginRectangle::ParticleOriginRectangle(const ParticleOrigin& base,
                                                 const PropertySet<OriginRectangleKey>* ownSource,
                                                 const nlohmann::json* object)
    : ParticleOrigin(RectangleName(), base, object), own(MakeOwn(Table(), ownSource, object))
{
}

ParticleOrigin* ParticleOriginRectangle::CreateFromJson(const nlohmann::json& object) const
{
    return new ParticleOriginRectangle(*this, &own, &object);
}

ParticleOrigin* ParticleOriginRectangle::CloneFrom(const ParticleOrigin& other) const
{
    return new ParticleOriginRectangle(other, nullptr, nullptr);
}

ParticleOrigin* ParticleOriginRectangle::Clone() const { return new ParticleOriginRectangle(*this, &own, nullptr); }

void ParticleOriginRectangle::WriteJson(nlohmann::json& out, const ParticleOrigin* reference) const
{
    const auto* same = dynamic_cast<const ParticleOriginRectangle*>(reference);
    WriteOwn(out, own, reference, same ? &same->own : nullptr);
}

glm::vec2 ParticleOriginRectangle::SpawnPosition(Transform* transform)
{
    // Both axes are drawn independently around the centre: x = 2 with width 6 ranges from -1 to 5.
    // The rectangle is axis-aligned in local space; any rotation comes from Place.
    const float px = RandomRange(*x - *width / 2.0f, *x + *width / 2.0f, false);
    const float py = RandomRange(*y - *height / 2.0f, *y + *height / 2.0f, false);
    return Place(transform, {px, py});
}

void ParticleOriginRectangle::SetAttached(bool value)
{
    // Unit size around (0, 0) covers the object's whole unit square, so a matrix scaling by 4 and
    // 2 spawns over a 4 by 2 area.
    if (value)
    {
        SetSize(1.0f, 1.0f);
        SetPosition(0.0f, 0.0f);
    }
    *attached = value;
}

// Writes through the bound references into the own set, so later clones and WriteJson pick up the
// new size.
void ParticleOriginRectangle::SetSize(float newWidth, float newHeight)
{
    *width = newWidth;
    *height = newHeight;
}

} // namespace Vesk
