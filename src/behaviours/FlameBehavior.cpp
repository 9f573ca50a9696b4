/*
 * Runs the player's lantern: a machine of two states, On and Off, over a fuel gauge that drains
 * while the lantern is lit. Messages do not touch the lantern directly; OnMessage notes burnt webs
 * and torch reports in the shared LanternRequests facts, and the next Update turns them into a
 * fuel cost or a refuel. The states handle the on/off key, the sprite, the light, the bar's embers
 * and the sounds. Start must find the player object, since the key binding is read from its
 * PlayerBehavior.
 */
#include "behaviours/FlameBehavior.hpp"

#include <algorithm>
#include <sstream>

#include "core/AudioCommand.hpp"
#include "behaviours/GameplayFacts.hpp"
#include "behaviours/PlayerBehavior.hpp"
#include "core/InputSystem.hpp"
#include "core/PrototypeRegistry.hpp"
#include "core/SceneBuffer.hpp"
#include "core/Transform.hpp"
#include "render/AnimationSequence.hpp"
#include "render/Emitter.hpp"
#include "render/Light.hpp"
#include "render/ParticleManager.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Component, FlameBehavior> flamePrototype;

constexpr float DefaultBarWidth = 50.0f;

FlameBehavior& Flame(Behavior& owner) { return static_cast<FlameBehavior&>(owner); }

// The object of that name in the lantern's own scene buffer, or null.
GameObject* FindInScene(const FlameBehavior& flame, const char* name)
{
    GameObject* owner = flame.GetOwner();
    return owner && owner->sceneBuffer ? owner->sceneBuffer->FindByName(Hash_String(name)) : nullptr;
}

// Plays the named sequence of the lantern's sheet and switches its light (lighting also enables the
// animation, which the extinguished flame rests); nothing unless the lantern has both.
void ShowFlame(FlameBehavior& flame, const char* sequenceName, bool lit)
{
    auto* sequence = flame.GetComponent<AnimationSequence>();
    auto* light = flame.GetComponent<Light>();
    if (!sequence || !light)
        return;
    sequence->SetSequence(Hash_String(sequenceName));
    sequence->Play();
    if (lit)
        sequence->SetEnabled(true);
    light->SetEnabled(lit);
}

Emitter* BarEmitter(const FlameBehavior& flame)
{
    // Looked up by name at each call, so it does not depend on gauge.bottomBar, which Start fills
    // in only after setting the initial state.
    GameObject* bar = FindInScene(flame, "FuelBarBottom");
    return bar ? bar->GetComponent<Emitter>() : nullptr;
}

} // namespace

const Hash_String& FlameBehavior::TypeName()
{
    static const Hash_String name("FlameBehavior");
    return name;
}

const PropertyTable<FlameKey>& FlameBehavior::Table()
{
    static const PropertyTable<FlameKey> table{
        Field(FlameKey::MaxFuel, "MaxFuel", 100.0f),
        Field(FlameKey::DrainRate, "DrainRate", 1.0f),
        Field(FlameKey::TurnOnCost, "TurnOnCost", 20.0f),
        Field(FlameKey::BurnCost, "BurnCost", 10.0f),
        Field(FlameKey::RefuelPercent, "RefuelPercent", 30.0f),
        Field(FlameKey::LightRadius, "LightRadius", 200.0f),
        Field(FlameKey::RespawnPercent, "RespawnPercent", 35.0f),
    };
    return table;
}

void FlameBehavior::Start()
{
    machine.SetInitial(FlameStates::On::GetInstance());
    if (!gauge.HoldsFuel())
    {
        std::ostringstream text;
        text << "Lantern \"MaxFuel\" is " << gauge.maximum
             << ": the fuel gauge holds no fuel, shows empty bars and drains nothing.";
        Trace(text.str(), 2);
    }
    if (owner && owner->sceneBuffer)
    {
        const SceneBuffer& scene = *owner->sceneBuffer;
        player.Reset(scene.FindByName(Hash_String("Olvi")));
        gauge.bottomBar.Reset(scene.FindByName(Hash_String("FuelBarBottom")));
        if (GameObject* top = scene.FindByName(Hash_String("FuelBarTop")))
        {
            gauge.topBar.Reset(top);
            if (top->GetComponent<Transform>())
            {
                gauge.fullWidth = DefaultBarWidth;
                // The bar's full width comes from the first archetype with the bar's archetype
                // name. If none matches, or the match has no Transform, DefaultBarWidth stays.
                for (GameObject* archetype : scene.archetypes)
                {
                    if (archetype->Name() != top->ArchetypeName())
                        continue;
                    if (auto* shape = archetype->GetComponent<Transform>())
                        gauge.fullWidth = *shape->width;
                    break;
                }
            }
        }
        // Fills the gauge whether or not the bars were found, but only for a lantern that is in a
        // scene buffer.
        gauge.Fill();
    }
    listeners.ListenObject(MessageType::WebEvent, &FlameBehavior::OnMessage);
    listeners.ListenObject(MessageType::PlayerEvent, &FlameBehavior::OnMessage);
}

void FlameBehavior::OnMessage(MessageData* message, void*)
{
    LanternFacts& facts = LanternRequests();
    if (message->type == MessageType::WebEvent)
    {
        if (static_cast<WebEventData*>(message)->webBurnt)
            facts.webBurnt = true;
        return;
    }
    if (message->type != MessageType::PlayerEvent)
        return;
    // If a report without the torch and one with it both arrive before the next update, refuelDone
    // is still set, so the request stays clear. That update then resets refuelDone, and the
    // following torch report can ask for a new refuel.
    if (!static_cast<PlayerEventData*>(message)->torchLit)
        facts.refuelRequested = false;
    else if (!facts.refuelDone)
        facts.refuelRequested = true;
}

void FlameBehavior::Update(float dt)
{
    machine.Update();
    gauge.Update(dt);
    // Set after the gauge's own update, so lighting or extinguishing the lantern reaches the gauge
    // one update later.
    gauge.draining = IsLit();

    LanternFacts& facts = LanternRequests();
    // The fact is a single flag, so several webs burnt between two updates cost one "BurnCost". It
    // is cleared at the end of Update even when the lantern is dark, so a web burnt then is not
    // charged once the lantern is lit again.
    if (facts.webBurnt && IsLit())
    {
        gauge.Pay(*burnCost);
        SendAudio(AudioCommand::PlayEvent, "event:/SFX/player/web_destroy");
    }
    // One refuel per torch-lit report: the request stays set while the player keeps reporting the torch,
    // and the next refuel needs a frame without the report.
    if (!facts.refuelRequested)
        facts.refuelDone = false;
    else if (!facts.refuelDone)
    {
        // Only a dark lantern changes state; entering On while lit would replay "Alight" and the
        // lighting sound. Relighting this way also goes through Off::Exit and so costs
        // "TurnOnCost".
        if (machine.IsIn(FlameStates::Off::GetInstance()))
            machine.ChangeState(FlameStates::On::GetInstance());
        facts.refuelDone = true;
        // With a maximum of 100 and 30 percent, a level of 20 rises to 50, while 85 would reach
        // 115 and is capped at 100.
        gauge.level = std::min(gauge.maximum, gauge.level + *refuelPercent / 100.0f * gauge.maximum);
    }
    facts.webBurnt = false;
}

bool FlameBehavior::IsLit() const { return machine.IsIn(FlameStates::On::GetInstance()); }

PlayerBehavior* FlameBehavior::Player() const
{
    GameObject* object = player.Get();
    if (!object)
        return nullptr;
    // The object may carry several behaviours of the family, so each is tested by its class and
    // the first PlayerBehavior wins.
    for (Component* component : object->GetComponentsByName(Behavior::Family()))
    {
        if (auto* controller = dynamic_cast<PlayerBehavior*>(component))
            return controller;
    }
    return nullptr;
}

namespace FlameStates
{

void On::Enter(Behavior& owner)
{
    FlameBehavior& flame = Flame(owner);
    ShowFlame(flame, "Alight", true);
    if (Emitter* embers = BarEmitter(flame))
    {
        // The manager may be missing; the particles are then not moved, but the emitter is still
        // started.
        if (embers->manager)
            embers->manager->PlaceAtOrigin();
        embers->Emit();
    }
    SendAudio(AudioCommand::PlayEvent, "event:/SFX/player/Lantern_Light");
}

void On::Execute(Behavior& owner)
{
    FlameBehavior& flame = Flame(owner);
    // "Alight" plays once, then "Flicker" starts over each time it ends.
    auto* sequence = flame.GetComponent<AnimationSequence>();
    if (sequence && sequence->IsAtLastFrame())
    {
        sequence->SetSequence(Hash_String("Flicker"));
        sequence->Play();
    }
    // Without a player this returns before both tests below, so neither the key nor an empty gauge
    // puts the lantern out.
    PlayerBehavior* player = flame.Player();
    if (!player)
        return;
    if (InputSystem::IsKeyTriggered(*player->onOffKey) || flame.gauge.level <= 0.0f)
        flame.machine.ChangeState(Off::GetInstance());
}

void Off::Enter(Behavior& owner)
{
    FlameBehavior& flame = Flame(owner);
    ShowFlame(flame, "Extinguish", false);
    Emitter* embers = BarEmitter(flame);
    if (embers && embers->IsEnabled() && embers->manager)
        embers->manager->SetFinished(true);
    SendAudio(AudioCommand::PlayEvent, "event:/SFX/player/Lantern_Extinguish");
}

void Off::Execute(Behavior& owner)
{
    FlameBehavior& flame = Flame(owner);
    // The sprite keeps the last frame of "Extinguish".
    auto* sequence = flame.GetComponent<AnimationSequence>();
    if (sequence && sequence->IsAtLastFrame())
        sequence->SetEnabled(false);
    PlayerBehavior* player = flame.Player();
    if (!player || !InputSystem::IsKeyTriggered(*player->onOffKey))
        return;
    // Any level above 0 is enough, even one below "TurnOnCost": with 5 left and a cost of 20 the
    // lantern still lights and Off::Exit charges the cost. If that leaves nothing, On::Execute
    // puts it out again.
    if (flame.gauge.level > 0.0f)
        flame.machine.ChangeState(On::GetInstance());
    else
        SendAudio(AudioCommand::PlayEvent, "event:/SFX/player/Out_of_Juice");
}

// Charged on leaving Off rather than on entering On, so the key and a refuel both pay for
// relighting, while the lantern that Start sets alight pays nothing.
void Off::Exit(Behavior& owner) { Flame(owner).gauge.Pay(*Flame(owner).turnOnCost); }

} // namespace FlameStates

} // namespace Vesk
