#pragma once

#include "core/Cause.hpp"

namespace Vesk
{

enum class CollisionKey
{
    Name,
    Tag,
    OncePer
};

// "Collision": fires when the owner's collider (its first "Collider" component) touched an object named
// "Name" or tagged "Tag" in the last physics step it took part in; an empty "Name" or "Tag" matches
// nothing. It reads the collider's contact list at each update, in list order, up to the first match;
// contacts whose other object is gone match nothing. Without "OncePer" it fires at every update with a
// matching contact; with "OncePer" once per stretch of contact, a stretch ending only at an update in
// which the collider has no contact at all. "DoOnce" stops it for good after the first update with a
// match. The contact side is not looked at, and "Timer" is not used. Its panel is empty. Main thread only
// (built on the loading task).
class CollisionCause : public ComponentBase<CollisionCause, Cause, CollisionKey>
{
public:
    CollisionCause() : ComponentBase(TypeName()) {}
    // The latch clear.
    CollisionCause(const CollisionCause& other) : ComponentBase(other) {}
    CollisionCause(const CollisionCause& prototype, const nlohmann::json& object) : ComponentBase(prototype, object) {}

    static const Hash_String& TypeName();
    // "Name" "", "Tag" "", "OncePer" false.
    static const PropertyTable<CollisionKey>& Table();

    void Update(float dt) override;
    void EditorWindow(unsigned) override {}

    Bound<Hash_String> otherName = Bind<Hash_String>(CollisionKey::Name);
    Bound<Hash_String> otherTag = Bind<Hash_String>(CollisionKey::Tag);
    Bound<bool> oncePer = Bind<bool>(CollisionKey::OncePer);
    bool latch = false;
};

} // namespace Vesk
