#include "behaviours/OnOffPlatformBehavior.hpp"

#include <glm/geometric.hpp>

#include "behaviours/FlameBehavior.hpp"
#include "behaviours/SpineClip.hpp"
#include "core/AudioCommand.hpp"
#include "core/MessageData.hpp"
#include "core/PrototypeRegistry.hpp"
#include "core/SceneBuffer.hpp"
#include "core/Transform.hpp"
#include "physics/Collider.hpp"
#include "render/AnimationSpine.hpp"
#include "render/SpriteSpine.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Component, OnOffPlatformBehavior> onOffPrototype;

// The lantern the light comes from: "Flame" riding on a live "Olvi" that has a Transform.
bool IsCarriedLantern(const GameObject& candidate)
{
    static const Hash_String player("Olvi");
    const auto* transform = candidate.GetComponent<Transform>();
    if (!transform || *transform->parentName != player)
        return false;
    const GameObject* parent = transform->LiveParent();
    return parent && parent->GetComponent<Transform>();
}

} // namespace

const Hash_String& OnOffPlatformBehavior::TypeName()
{
    static const Hash_String name("OnOffPlatformBehavior");
    return name;
}

const PropertyTable<OnOffPlatformKey>& OnOffPlatformBehavior::Table()
{
    static const PropertyTable<OnOffPlatformKey> table{Field(OnOffPlatformKey::On, "On", true)};
    return table;
}

void OnOffPlatformBehavior::Start()
{
    if (owner && owner->sceneBuffer)
    {
        for (GameObject* candidate : owner->sceneBuffer->FindAllByName(Hash_String("Flame")))
        {
            if (!IsCarriedLantern(*candidate))
                continue;
            flame.Reset(candidate);
            lantern = dynamic_cast<FlameBehavior*>(candidate->FindComponent(Behavior::Family()));
            break;
        }
    }
    collider = owner ? owner->FindComponent(Collider::Family()) : nullptr;
    animation = GetComponent<AnimationSpine>();
    PlayClip(animation, *on ? "OOPlat_Anim_IdleOpen_01" : "OOPlat_Anim_IdleClosed_01", false);
}

Transform* OnOffPlatformBehavior::LanternTransform() const
{
    GameObject* object = flame.Get();
    return object ? object->GetComponent<Transform>() : nullptr;
}

void OnOffPlatformBehavior::Update(float)
{
    if (!LanternTransform())
        Start();
    Transform* light = LanternTransform();
    auto* own = GetComponent<Transform>();
    // A "Flame" whose first behaviour is no lantern gives no light to follow.
    if (!light || !lantern || !own)
        return;
    own->UpdateMatrix();
    light->UpdateMatrix();
    const bool inside = glm::length(own->WorldPosition() - light->WorldPosition()) < *lantern->lightRadius;
    const bool lit = lantern->machine.IsIn(FlameStates::On::GetInstance());
    const bool dark = lantern->machine.IsIn(FlameStates::Off::GetInstance());

    // Where the burning lantern shines, an "On" platform opens and an "Off" one closes.
    const int whereLit = *on ? Open : Closed;
    const int elsewhere = *on ? Closed : Open;
    if (inside)
    {
        if (lit && state != whereLit)
            SetOpen(whereLit);
        else if (dark && state != elsewhere)
            SetOpen(elsewhere);
    }
    else if (state != elsewhere)
    {
        SetOpen(elsewhere);
    }
    // Outside the light the platform settles into the state it has there.
    const int settled = inside ? state : elsewhere;
    if (settled == Open)
        SettleOpen();
    else
        SettleClosed();
}

void OnOffPlatformBehavior::SetOpen(int target)
{
    if (target != Open && target != Closed)
        return;
    const bool open = target == Open;
    PlayClip(animation, open ? "OOPlat_Anim_Open_01" : "OOPlat_Anim_Close_01", false);
    if (collider)
        collider->SetEnabled(open);
    SetActionLogicsActive(open);
    if (SpriteSpine* skeleton = Skeleton())
        *skeleton->objectLight = open ? 1.0f : 0.0f;
    state = target;
    SendAudio(AudioCommand::PlayEvent, open ? "event:/Soundscapes/Platform_open" : "event:/Soundscapes/Platforms_close");
}

void OnOffPlatformBehavior::SetActionLogicsActive(bool active)
{
    for (Component* logic : GetComponentsByName(Hash_String("ActionLogic")))
        logic->SetEnabled(active);
}

SpriteSpine* OnOffPlatformBehavior::Skeleton() const { return animation ? animation->sprite : nullptr; }

void OnOffPlatformBehavior::SettleOpen()
{
    // A transition clip still playing is left to finish; a looping idle clip ends a play at each loop's
    // end, so the idle clip is set again there and shows as one continuous loop.
    if (!animation || (Skeleton() && animation->IsPlaying()))
        return;
    PlayClip(animation, "OOPlat_Anim_IdleOpen_01", true);
    state = Open;
}

void OnOffPlatformBehavior::SettleClosed()
{
    if (!animation || (Skeleton() && animation->IsPlaying()))
        return;
    if (SpriteSpine* skeleton = Skeleton())
        skeleton->SetFlipY(false);
    PlayClip(animation, "OOPlat_Anim_IdleClosed_01", true);
    state = Closed;
}

} // namespace Vesk
