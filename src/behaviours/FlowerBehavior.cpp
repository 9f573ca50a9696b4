/*
 * Runs a checkpoint flower as a state machine that moves one way: Closed, Opening, Open. Contact
 * and animation are kept apart: OnCollision records the touch in a flag, and Closed reads that
 * flag when the machine next updates. Opening then polls its clip until it ends. The state objects
 * hold no data, so whatever differs between flowers lives in the FlowerBehavior passed in as
 * owner.
 */
#include "behaviours/FlowerBehavior.hpp"

#include "behaviours/RespawnBehavior.hpp"
#include "behaviours/SpineClip.hpp"
#include "core/AudioCommand.hpp"
#include "core/GameObject.hpp"
#include "core/MessageData.hpp"
#include "core/PrototypeRegistry.hpp"
#include "render/AnimationSpine.hpp"
#include "render/Emitter.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Component, FlowerBehavior> flowerPrototype;

// The cast is unchecked, so the states below may run only on a machine whose owner is a
// FlowerBehavior.
FlowerBehavior& Flower(Behavior& owner) { return static_cast<FlowerBehavior&>(owner); }

} // namespace

const Hash_String& FlowerBehavior::TypeName()
{
    static const Hash_String name("FlowerBehavior");
    return name;
}

const PropertyTable<FlowerKey>& FlowerBehavior::Table()
{
    static const PropertyTable<FlowerKey> table{Field(FlowerKey::LeftFacing, "LeftFacing", false)};
    return table;
}

void FlowerBehavior::Start() { machine.SetInitial(FlowerStates::Closed::GetInstance()); }

void FlowerBehavior::Update(float) { machine.Update(); }

void FlowerBehavior::OnCollision(ContactInfo contact)
{
    static const Hash_String player("Olvi");
    // OtherAlive has to come first, because the name test dereferences contact.other.
    if (!contact.OtherAlive() || contact.other->Name() != player)
        return;
    touched = true;
    for (Component* component : contact.other->GetComponentsByName(Behavior::Family()))
    {
        // The lookup is by family, so other behaviours of the player can turn up here; the type
        // name picks out the respawn one.
        if (component->GetTypeName() != RespawnBehavior::TypeName())
            continue;
        if (auto* respawn = dynamic_cast<RespawnBehavior*>(component))
            respawn->respawnFacingLeft = *leftFacing;
    }
}

AnimationSpine* FlowerBehavior::Animation() const { return GetComponent<AnimationSpine>(); }

namespace FlowerStates
{

void Closed::Enter(Behavior& owner) { PlayClip(Flower(owner).Animation(), "Anim_C1_Closed_Idle_01", true); }

void Closed::Execute(Behavior& owner)
{
    FlowerBehavior& flower = Flower(owner);
    if (flower.touched)
        flower.machine.ChangeState(Opening::GetInstance());
}

void Opening::Enter(Behavior& owner)
{
    FlowerBehavior& flower = Flower(owner);
    if (AnimationSpine* animation = flower.Animation())
    {
        SendAudio(AudioCommand::PlayEvent, "event:/SFX/player/Checkpoint");
        PlayClip(animation, "Anim_C1_Opening_01", false);
    }
    if (auto* burst = flower.GetComponent<Emitter>())
        burst->Emit();
}

void Opening::Execute(Behavior& owner)
{
    FlowerBehavior& flower = Flower(owner);
    // The clip is polled each update, and the null test keeps a flower without a skeleton from
    // asking about one.
    if (flower.Animation() && ClipFinished(flower.Animation()))
        flower.machine.ChangeState(Open::GetInstance());
}

void Open::Enter(Behavior& owner) { PlayClip(Flower(owner).Animation(), "Anim_C1_Open_Idle_01", true); }

} // namespace FlowerStates

} // namespace Vesk
