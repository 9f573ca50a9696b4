#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "core/ComponentBase.hpp"
#include "core/ContactInfo.hpp"
#include "physics/CollisionData.hpp"
#include "physics/CollisionResolution.hpp"

namespace Vesk
{

class RigidBody;
class Transform;

enum class ColliderKey
{
    Layer
};

// The family of collision shapes: family "Collider", with the shape's text as the type name ("Circle",
// "Rectangle", "TileMap"), which is also its prototype's registry key and its member name in object JSON.
// Every collider has a "Layer" (colliders of one layer never meet). While its object is started and
// visible it registers with the physics system every frame, filed under its object's body Type.
//
// Contacts: the physics step empties the list of every collider registered for it, fills it with the
// step's contacts and then hands them to the owner's behaviours (DispatchContacts). The list then stays
// readable (CollisionCause reads it) until the next step the collider is registered for; a collider that
// stops registering keeps its last list, so readers skip contacts whose other object is gone.
//
// Main thread only, except that the level-loading task builds colliders of the level it loads.
class Collider : public PropertyLevel<Collider, Component, ColliderKey>
{
public:
    // The prototypes' form: Layer 0, the given shape (value and text), no contacts.
    explicit Collider(const ColliderShapeConversion& shape);
    // Copies Layer, shape and the contact list; the physics bookkeeping starts afresh.
    Collider(const Collider& other);
    // As the copy of the prototype, then the base properties and Layer read from the object.
    Collider(const Collider& prototype, const nlohmann::json& object);

    static const Hash_String& Family();
    // "Layer" 0. The written forms of the shapes hold it (and the base properties) under their type name.
    static const PropertyTable<ColliderKey>& Table();

    const Hash_String& GetTypeName() const override { return shapeName; }
    void Start() override {}
    // Registers the collider for the next frame's physics step (posted) when the owner is visible.
    void Update(float dt) override;
    void Draw() override {}
    void SpareHook() override {}
    // "<index>. <type name>" with a line saying the shape has no editor functionality yet.
    void EditorWindow(unsigned index) override;

    // A resolving test of a moving collider (its body and Transform given) against this one: self is this
    // collider's owner, other the mover's. Null arguments give no hit.
    virtual CollisionData Collide(Collider* mover, RigidBody* moverBody, Transform* moverTransform) = 0;
    // A detect-only test of a moving collider against this one; only the hit flag is meaningful.
    virtual CollisionData Detect(Collider* mover, RigidBody* moverBody) = 0;
    // Writes the shape name.
    virtual void WriteName(std::ostream& out) const;
    // Calls OnCollision of every enabled ContactReceiver component of the owner (its behaviours), in the
    // owner's order, with a copy of each contact of the list whose other object is alive, in list order. The list
    // is left as it is.
    virtual void DispatchContacts();
    virtual const ColliderShapeConversion& GetShape() const { return shape; }

    unsigned Layer() const { return *layer; }
    void SetLayer(unsigned value) { *layer = value; }

    Bound<unsigned> layer = Bind<unsigned>(ColliderKey::Layer);
    ColliderShapeConversion shape;
    Hash_String shapeName;
    std::vector<ContactInfo> contacts;

    // Bookkeeping of the physics system (not copied): the filing the collider was last registered in.
    std::uint64_t physicsFiling = 0;
};

} // namespace Vesk
