/*
 * Runs a wind zone as a two-state machine fed by a countdown. Update lets the current state act
 * first, then moves the looping sound and, only in Wait, counts down; at the end it raises
 * gustRequest, which Wait::Execute takes up in the next update. Gust::Enter clears the request and
 * refills the countdown, and Gust::Execute goes back to Wait at the sequence's last frame. Start
 * has to run before Update, since it sets the first state and names the sound instance.
 */
#include "behaviours/WindBehavior.hpp"

#include "behaviours/GameplayFacts.hpp"
#include "core/AudioCommand.hpp"
#include "core/GameObject.hpp"
#include "core/MessageData.hpp"
#include "core/PrototypeRegistry.hpp"
#include "core/SceneBuffer.hpp"
#include "core/Transform.hpp"
#include "physics/RectangleCollider.hpp"
#include "render/AnimationSequence.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Component, WindBehavior> windPrototype;

const char* const WindSound = "event:/Soundscapes/Wind";
constexpr unsigned CalmLayer = 1; // the player's layer: the zone and the player never meet
constexpr unsigned GustLayer = 2;
constexpr float GustHearing = 600.0f;

// The states are shared objects without fields, so they reach their zone through the owner passed
// in; the cast is unchecked, so that owner must be a WindBehavior.
WindBehavior& Wind(Behavior& owner) { return static_cast<WindBehavior&>(owner); }

} // namespace

const Hash_String& WindBehavior::TypeName()
{
    static const Hash_String name("WindBehavior");
    return name;
}

const PropertyTable<WindKey>& WindBehavior::Table()
{
    static const PropertyTable<WindKey> table{Field(WindKey::WaitTimer, "WaitTimer", 4.0f)};
    return table;
}

void WindBehavior::Start()
{
    machine.SetInitial(WindStates::Wait::GetInstance());
    instanceName = NumberedSoundInstance(WindSound);
    // A named instance starts playing as it is made.
    SendAudio(AudioCommand::CreateNamedInstance, WindSound, -1.0f, 0, "", nullptr, glm::vec3(0.0f), instanceName);
}

void WindBehavior::Update(float dt)
{
    machine.Update();
    glm::vec2 at(0.0f);
    // Without a Transform the sound is placed at the origin.
    if (auto* transform = GetComponent<Transform>())
    {
        transform->UpdateMatrix();
        at = transform->WorldPosition();
    }
    SendAudio(AudioCommand::SetEvent3D, instanceName, -1.0f, 0, "", nullptr, glm::vec3(at, 0.0f));
    // The countdown stands still during a gust, so the wait is measured from the gust's end.
    if (!machine.IsIn(WindStates::Wait::GetInstance()))
        return;
    // With a countdown of 4 and a dt of 0.5, eight updates reach 0, the ninth raises the request
    // and the tenth acts on it.
    if (countdown <= 0.0f)
        gustRequest = true;
    else
        countdown -= dt;
}

RectangleCollider* WindBehavior::Zone() const { return GetComponent<RectangleCollider>(); }

AnimationSequence* WindBehavior::Gust() const { return GetComponent<AnimationSequence>(); }

namespace WindStates
{

void Wait::Enter(Behavior& owner)
{
    if (RectangleCollider* zone = Wind(owner).Zone())
        zone->SetLayer(CalmLayer);
}

void Wait::Execute(Behavior& owner)
{
    WindBehavior& wind = Wind(owner);
    if (wind.gustRequest)
        wind.machine.ChangeState(Gust::GetInstance());
}

void Gust::Enter(Behavior& owner)
{
    WindBehavior& wind = Wind(owner);
    AnimationSequence* gust = wind.Gust();
    RectangleCollider* zone = wind.Zone();
    if (gust && zone)
    {
        wind.gustRequest = false;
        wind.countdown = *wind.waitTimer;
        zone->SetLayer(GustLayer);
        gust->Play();
    }
    GameObject* object = wind.GetOwner();
    GameObject* player = object && object->sceneBuffer ? object->sceneBuffer->FindByName(Hash_String("Olvi")) : nullptr;
    // A distance of -1 (either side without a Transform) counts as near.
    if (player && wind.DistanceTo(player) <= GustHearing)
        SendAudio(AudioCommand::PlayEvent, "event:/Soundscapes/Wind_gust");
}

void Gust::Execute(Behavior& owner)
{
    WindBehavior& wind = Wind(owner);
    AnimationSequence* gust = wind.Gust();
    if (gust && gust->IsAtLastFrame())
    {
        gust->Stop();
        wind.machine.ChangeState(Wait::GetInstance());
    }
}

} // namespace WindStates

} // namespace Vesk
