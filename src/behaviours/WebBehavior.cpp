/*
 * Burns a web away when the player, close enough and in the Burn state, carries a lit lantern.
 * Start remembers the player; each update checks the distance, then the player's behaviour and its
 * lantern, and posts a WebEventData whether or not the web burnt. The web's collider doubles as
 * the record of whether it is still whole.
 */
#include "behaviours/WebBehavior.hpp"

#include "behaviours/FlameBehavior.hpp"
#include "behaviours/PlayerBehavior.hpp"
#include "behaviours/PlayerStates.hpp"
#include "core/MessageData.hpp"
#include "core/PrototypeRegistry.hpp"
#include "physics/RectangleCollider.hpp"
#include "render/AnimationSequence.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Component, WebBehavior> webPrototype;

// The object's first "Behavior" component of class T, or null.
template <class T> T* FirstBehaviorOf(const GameObject* object)
{
    if (!object)
        return nullptr;
    for (Component* component : object->GetComponentsByName(Behavior::Family()))
    {
        // An object can hold several behaviours of this family, so each is tried until one has the
        // wanted class.
        if (auto* found = dynamic_cast<T*>(component))
            return found;
    }
    return nullptr;
}

} // namespace

const Hash_String& WebBehavior::TypeName()
{
    static const Hash_String name("WebBehavior");
    return name;
}

const PropertyTable<WebKey>& WebBehavior::Table()
{
    static const PropertyTable<WebKey> table{Field(WebKey::BurnDistance, "BurnDistance", 200.0f)};
    return table;
}

void WebBehavior::Start() { player.Reset(FindPlayer()); }

PlayerBehavior* WebBehavior::FindPlayerBehavior() const { return FirstBehaviorOf<PlayerBehavior>(player.Get()); }

void WebBehavior::Update(float)
{
    GameObject* swinger = player.Get();
    if (swinger && DistanceTo(swinger) <= *burnDistance)
    {
        PlayerBehavior* controller = FindPlayerBehavior();
        const auto* lantern = controller ? FirstBehaviorOf<FlameBehavior>(controller->flame.Get()) : nullptr;
        if (controller && controller->machine.IsIn(PlayerStates::Burn::GetInstance()) && lantern && lantern->IsLit())
        {
            if (auto* blocker = GetComponent<RectangleCollider>())
            {
                // Tested before the collider is disabled below, so the burning sequence starts
                // once; later updates find it disabled and leave burnt false.
                if (blocker->IsEnabled())
                {
                    burnt = true;
                    if (auto* burning = GetComponent<AnimationSequence>())
                        burning->Play();
                }
                blocker->SetEnabled(false);
            }
        }
    }
    (new WebEventData(burnt))->Post();
    // Cleared after posting, so a burn is reported for one update only.
    burnt = false;
}

} // namespace Vesk
