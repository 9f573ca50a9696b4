/*
 * Fires on nearness, optionally only while a lantern is lit. Start fills the kept references and
 * Update repairs them, spending that update on the lookup. The lantern gate runs before the target
 * is touched, so an unlit or absent flame also holds back the target's lookup.
 */
#include "triggers/CauseEnterDistance.hpp"

#include "behaviours/FlameBehavior.hpp"
#include "core/GameObject.hpp"
#include "render/Sprite.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Cause, CauseEnterDistance> distanceEnterPrototype;

} // namespace

const Hash_String& CauseEnterDistance::TypeName()
{
    static const Hash_String type("DistanceEnter");
    return type;
}

const PropertyTable<EnterDistanceKey>& CauseEnterDistance::Table()
{
    static const PropertyTable<EnterDistanceKey> table{
        Field(EnterDistanceKey::Distance, "Distance", 0.0f),
        Field(EnterDistanceKey::Name, "Name", Hash_String("")),
        Field(EnterDistanceKey::FuelNeeded, "FuelNeeded", false),
    };
    return table;
}

void CauseEnterDistance::FindTarget() { target.Reset(FindInOwnerScene(*this, *targetName)); }

void CauseEnterDistance::FindFlame()
{
    static const Hash_String flameName("Flame");
    GameObject* found = FindInOwnerScene(*this, flameName);
    flame.Reset(found);
    // Null when the object is missing, has no such component, or its component is not a
    // FlameBehavior. Update then searches again next time.
    flameBehavior = found ? dynamic_cast<FlameBehavior*>(found->FindComponent(Behavior::Family())) : nullptr;
}

void CauseEnterDistance::Start()
{
    if (!target)
        FindTarget();
    if (*fuelNeeded)
        FindFlame();
}

void CauseEnterDistance::Update(float dt)
{
    if (*fuelNeeded)
    {
        FlameBehavior* lantern = Flame();
        if (!lantern)
        {
            FindFlame();
            return;
        }
        if (!lantern->IsLit())
        {
            // Hides the sprite at every update spent unlit, so enabling it elsewhere lasts only
            // until the next one.
            if (Component* sprite = owner ? owner->FindComponent(Sprite::Family()) : nullptr)
                sprite->SetEnabled(false);
            return;
        }
    }
    GameObject* other = target.Get();
    if (!other)
    {
        FindTarget();
        return;
    }
    float d = 0.0f;
    // The order matters: MeasureDistance must succeed before d is compared. With "Distance" 6, a d
    // of 6 does not fire and 5.9 does.
    if (owner && MeasureDistance(*owner, *other, d) && d < *distance && !firing.latch)
        firing.Fire(*this, dt);
}

} // namespace Vesk
