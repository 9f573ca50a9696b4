#pragma once

#include <map>
#include <string>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "core/Hash_String.hpp"
#include "core/PrototypeRegistry.hpp"
#include "core/PropertyTable.hpp"

namespace Vesk
{

class Transform;

enum class OriginKey
{
    Position,
    Attached
};
enum class OriginLineKey
{
    End
};
enum class OriginCircleKey
{
    Radius
};
enum class OriginRectangleKey
{
    Size
};

// Where a particle manager places its particles: at a point ("OriginPoint", this class), on a segment
// ("OriginLine"), in a disc ("OriginCircle") or in a rectangle ("OriginRectangle"). The coordinates are
// displacements in world units from the emitter's world position, or, when "Attached", coordinates in the
// emitter object's unit space carried through its model matrix (so the shape follows its size and
// rotation). JSON form, inside the manager's object: {"<kind>": {"X", "Y", shape values...}, "Attached"}.
//
// Each manager owns one origin. The four prototypes live in ParticleOriginRegistry until the process
// ends. Built on the loading task, used on the main thread.
class ParticleOrigin
{
public:
    // A point origin at (0, 0), attached.
    ParticleOrigin();
    virtual ~ParticleOrigin() = default;
    ParticleOrigin(const ParticleOrigin&) = delete;
    ParticleOrigin& operator=(const ParticleOrigin&) = delete;

    // The base properties of a kind: the position {"X" 0, "Y" 0} in the sub-object named by the kind,
    // and "Attached" true.
    static const PropertyTable<OriginKey>& Table(const Hash_String& kind);
    // The four kind names (stable texts: the properties name their subsection with them).
    static const Hash_String& PointName();
    static const Hash_String& LineName();
    static const Hash_String& CircleName();
    static const Hash_String& RectangleName();

    // A new origin of this kind: this one's values, then read from the manager's object (absent members
    // keep the copied values). Owned by the caller; a JSON type error propagates.
    virtual ParticleOrigin* CreateFromJson(const nlohmann::json& object) const;
    // A new origin of this kind with the other's position and "Attached" and this kind's default shape.
    virtual ParticleOrigin* CloneFrom(const ParticleOrigin& other) const;
    // A copy of this origin.
    virtual ParticleOrigin* Clone() const;
    // Adds this origin's members to out: all of them without a reference, else only those that differ
    // from the reference's (shape values compared only against a reference of the same kind).
    virtual void WriteJson(nlohmann::json& out, const ParticleOrigin* reference) const;
    virtual glm::vec2 GetEnd() const { return {0.0f, 0.0f}; }
    virtual float GetRadius() const { return 0.0f; }
    virtual glm::vec2 GetSize() const { return {1.0f, 1.0f}; }
    // A random spawn position for an emitter with this transform (null: the local point itself).
    // Changes nothing but the shared random generator.
    virtual glm::vec2 SpawnPosition(Transform* transform);
    // True first resets the shape to the object's unit space, then stores the flag; false only stores it.
    virtual void SetAttached(bool value);
    virtual void SetEnd(float, float) {}
    virtual void SetRadius(float) {}
    virtual void SetSize(float, float) {}

    Hash_String GetName() const { return typeName; }
    void SetPosition(float newX, float newY);
    bool Attached() const { return *attached; }
    float X() const { return *x; }
    float Y() const { return *y; }

    using FloatPair = PropertyPair<float, float>;

    PropertySet<OriginKey> properties;
    Bound<float> x = properties.Bind<float>(OriginKey::Position);
    Bound<float> y = properties.Bind(OriginKey::Position, &FloatPair::second);
    Bound<bool> attached = properties.Bind<bool>(OriginKey::Attached);

protected:
    // Base properties of a kind (the position's subsection named by the kind).
    explicit ParticleOrigin(const Hash_String& kind);
    // This kind's base properties with the other's values, then read from the object when there is one.
    ParticleOrigin(const Hash_String& kind, const ParticleOrigin& other, const nlohmann::json* object);

    // The local point through the transform: the model matrix when attached, else the world position added.
    glm::vec2 Place(Transform* transform, glm::vec2 local) const;
    // The own properties' members merged into out's kind object (members already there stay).
    void WriteOwn(nlohmann::json& out, const PropertyVariables& own, const ParticleOrigin* reference,
                  const PropertyVariables* referenceOwn) const;

    Hash_String typeName;
};

// A segment from the end point (EndX, EndY) to the position.
class ParticleOriginLine : public ParticleOrigin
{
public:
    ParticleOriginLine();
    // The end {"EndX" 0.5, "EndY" 0.5} in the "OriginLine" sub-object.
    static const PropertyTable<OriginLineKey>& Table();

    ParticleOrigin* CreateFromJson(const nlohmann::json& object) const override;
    ParticleOrigin* CloneFrom(const ParticleOrigin& other) const override;
    ParticleOrigin* Clone() const override;
    void WriteJson(nlohmann::json& out, const ParticleOrigin* reference) const override;
    glm::vec2 GetEnd() const override { return {*endX, *endY}; }
    glm::vec2 SpawnPosition(Transform* transform) override;
    void SetAttached(bool value) override;
    void SetEnd(float newX, float newY) override;

    PropertySet<OriginLineKey> own;
    Bound<float> endX = own.Bind<float>(OriginLineKey::End);
    Bound<float> endY = own.Bind(OriginLineKey::End, &FloatPair::second);

private:
    ParticleOriginLine(const ParticleOrigin& base, const PropertySet<OriginLineKey>* ownSource,
                       const nlohmann::json* object);
};

// A disc of "Radius" around the position.
class ParticleOriginCircle : public ParticleOrigin
{
public:
    ParticleOriginCircle();
    // {"Radius" 0.5} in the "OriginCircle" sub-object.
    static const PropertyTable<OriginCircleKey>& Table();

    ParticleOrigin* CreateFromJson(const nlohmann::json& object) const override;
    ParticleOrigin* CloneFrom(const ParticleOrigin& other) const override;
    ParticleOrigin* Clone() const override;
    void WriteJson(nlohmann::json& out, const ParticleOrigin* reference) const override;
    float GetRadius() const override { return *radius; }
    glm::vec2 SpawnPosition(Transform* transform) override;
    void SetAttached(bool value) override;
    void SetRadius(float value) override { *radius = value; }

    PropertySet<OriginCircleKey> own;
    Bound<float> radius{&own.Get<PropertyArray<float, 1>>(OriginCircleKey::Radius)->values[0]};

private:
    ParticleOriginCircle(const ParticleOrigin& base, const PropertySet<OriginCircleKey>* ownSource,
                         const nlohmann::json* object);
};

// A Width by Height rectangle centred on the position.
class ParticleOriginRectangle : public ParticleOrigin
{
public:
    ParticleOriginRectangle();
    // The size {"Width" 1, "Height" 1} in the "OriginRectangle" sub-object.
    static const PropertyTable<OriginRectangleKey>& Table();

    ParticleOrigin* CreateFromJson(const nlohmann::json& object) const override;
    ParticleOrigin* CloneFrom(const ParticleOrigin& other) const override;
    ParticleOrigin* Clone() const override;
    void WriteJson(nlohmann::json& out, const ParticleOrigin* reference) const override;
    glm::vec2 GetSize() const override { return {*width, *height}; }
    glm::vec2 SpawnPosition(Transform* transform) override;
    void SetAttached(bool value) override;
    void SetSize(float newWidth, float newHeight) override;

    PropertySet<OriginRectangleKey> own;
    Bound<float> width = own.Bind<float>(OriginRectangleKey::Size);
    Bound<float> height = own.Bind(OriginRectangleKey::Size, &FloatPair::second);

private:
    ParticleOriginRectangle(const ParticleOrigin& base, const PropertySet<OriginRectangleKey>* ownSource,
                            const nlohmann::json* object);
};

// The prototype origin of every kind by its name, walked in ascending hash order ("OriginRectangle",
// "OriginCircle", "OriginLine", "OriginPoint"). Filled before main, only read afterwards.
using ParticleOriginRegistry = PrototypeRegistry<ParticleOrigin, ByName>;

} // namespace Vesk
