/*
 * Runs a torch that goes out after the player refuels from it and lights again after a cooldown.
 * The player's report only sets a flag; Update acts on it, moving the machine to Closing and, when
 * the countdown has run out, to Opening. The Closing and Opening states move on by themselves to
 * Closed and Open when their clips end. Each state's Enter sets the skeleton's clip, and all but
 * Closed also set the flame's sequence.
 */
#include "behaviours/TorchBehavior.hpp"

#include "behaviours/SpineClip.hpp"
#include "core/AudioCommand.hpp"
#include "core/MessageData.hpp"
#include "core/PrototypeRegistry.hpp"
#include "core/SceneBuffer.hpp"
#include "render/AnimationSequence.hpp"
#include "render/AnimationSpine.hpp"
#include "render/Emitter.hpp"
#include "render/Light.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Component, TorchBehavior> torchPrototype;

TorchBehavior& Torch(Behavior& owner) { return static_cast<TorchBehavior&>(owner); }

// Plays the named sequence on the flame (nothing without one).
void ShowFlame(AnimationSequence* sequence, const char* name)
{
    if (!sequence)
        return;
    sequence->SetSequence(Hash_String(name));
    sequence->Play();
}

void SetFlameLight(const TorchBehavior& torch, bool lit)
{
    if (Light* light = torch.FlameLight())
        light->SetEnabled(lit);
}

// Once "Alight" has reached its last frame the flame flickers on.
void FlickerAfterAlight(const TorchBehavior& torch)
{
    // Called on every update of Opening, so it must do nothing until the last frame; restarting
    // the sequence earlier would cut "Alight" short.
    AnimationSequence* sequence = torch.FlameSequence();
    if (sequence && sequence->IsAtLastFrame())
        ShowFlame(sequence, "Flicker");
}

} // namespace

const Hash_String& TorchBehavior::TypeName()
{
    static const Hash_String name("TorchBehavior");
    return name;
}

const PropertyTable<TorchKey>& TorchBehavior::Table()
{
    static const PropertyTable<TorchKey> table{
        Field(TorchKey::RefuelCooldown, "RefuelCooldown", 4.0f),
        Field(TorchKey::FlameName, "FlameName", Hash_String("")),
    };
    return table;
}

GameObject* TorchBehavior::FindFlame() const
{
    return owner && owner->sceneBuffer ? owner->sceneBuffer->FindByName(*flameName) : nullptr;
}

void TorchBehavior::Start()
{
    if (GameObject* found = FindFlame())
        flame.Reset(found);
    // Open::Enter starts the flame's sequence, so the flame has to be looked up before this.
    machine.SetInitial(TorchStates::Open::GetInstance());
    listeners.ListenObject(MessageType::PlayerEvent, &TorchBehavior::OnPlayerEvent);
}

void TorchBehavior::OnPlayerEvent(MessageData* message, void* owner)
{
    if (message->type != MessageType::PlayerEvent)
        return;
    auto* torch = static_cast<TorchBehavior*>(owner);
    const auto* report = static_cast<PlayerEventData*>(message);
    // Reports about other torches are ignored. A repeated report while the torch is dark only sets
    // the flag again and does not restart the countdown.
    if (report->torchLit && !torch->reopen && report->litTorch == torch->GetOwner())
        torch->used = true;
}

void TorchBehavior::Update(float dt)
{
    if (used && !reopen)
    {
        // The countdown sits at its full value until the torch has gone out, so this is the first update
        // after the refuel.
        if (countdown == *refuelCooldown)
            machine.ChangeState(TorchStates::Closing::GetInstance());
        // With a cooldown of 4 and steps of 0.5, the first update puts the torch out and leaves
        // 3.5, the eighth reaches 0, and the ninth sets reopen and lights the torch below.
        if (countdown <= 0.0f)
            reopen = true;
        else
            countdown -= dt;
    }
    // Works from whatever state is current, so a cooldown shorter than the closing clip cuts
    // Closing off. Clearing the flags and refilling the countdown prepares the torch for the next
    // refuel.
    if (reopen)
    {
        machine.ChangeState(TorchStates::Opening::GetInstance());
        used = false;
        reopen = false;
        countdown = *refuelCooldown;
    }
    // Runs last, so a state entered above also gets its first Execute in this update.
    machine.Update();
}

bool TorchBehavior::IsOpen() const { return machine.IsIn(TorchStates::Open::GetInstance()); }

AnimationSequence* TorchBehavior::FlameSequence() const
{
    GameObject* object = flame.Get();
    return object ? object->GetComponent<AnimationSequence>() : nullptr;
}

Light* TorchBehavior::FlameLight() const
{
    // The light belongs to the flame only while the flame has its sequence.
    GameObject* object = flame.Get();
    return object && FlameSequence() ? object->GetComponent<Light>() : nullptr;
}

AnimationSpine* TorchBehavior::Animation() const { return GetComponent<AnimationSpine>(); }

namespace TorchStates
{

void Open::Enter(Behavior& owner)
{
    TorchBehavior& torch = Torch(owner);
    ShowFlame(torch.FlameSequence(), "Flicker");
    PlayClip(torch.Animation(), "La1_Anim_IdleOpen_01", true);
}

void Closing::Enter(Behavior& owner)
{
    TorchBehavior& torch = Torch(owner);
    SendAudio(AudioCommand::PlayEvent, "event:/SFX/enemy/torch_extinguish");
    ShowFlame(torch.FlameSequence(), "Extinguish");
    SetFlameLight(torch, false);
    PlayClip(torch.Animation(), "La1_Anim_Close_01", false);
    if (auto* burst = torch.GetComponent<Emitter>())
        burst->Emit();
}

void Closing::Execute(Behavior& owner)
{
    TorchBehavior& torch = Torch(owner);
    // ClipFinished answers true without an AnimationSpine, hence the separate test. A torch
    // without one stays in Closing until Update moves it to Opening.
    if (torch.Animation() && ClipFinished(torch.Animation()))
        torch.machine.ChangeState(Closed::GetInstance());
}

void Closed::Enter(Behavior& owner) { PlayClip(Torch(owner).Animation(), "La1_Anim_IdleClosed_01", true); }

void Opening::Enter(Behavior& owner)
{
    TorchBehavior& torch = Torch(owner);
    if (!torch.Animation())
        return;
    ShowFlame(torch.FlameSequence(), "Alight");
    SetFlameLight(torch, true);
    PlayClip(torch.Animation(), "La1_Anim_Open_1", false);
}

void Opening::Execute(Behavior& owner)
{
    TorchBehavior& torch = Torch(owner);
    FlickerAfterAlight(torch);
    if (torch.Animation() && ClipFinished(torch.Animation()))
        torch.machine.ChangeState(Open::GetInstance());
}

// Exit runs before the next state's Enter, which then sets its own flame sequence.
void Opening::Exit(Behavior& owner) { FlickerAfterAlight(Torch(owner)); }

} // namespace TorchStates

} // namespace Vesk
