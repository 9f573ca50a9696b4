#pragma once

#include "behaviours/Behavior.hpp"
#include "behaviours/ObjectRef.hpp"
#include "core/ComponentBase.hpp"

namespace Vesk
{

class PlayerBehavior;

enum class WebKey
{
    BurnDistance
};

// A spider web that blocks the way until the player burns it: the player, within "BurnDistance" of the
// web, swings (PlayerStates::Burn) with the lantern lit. Then the web's collider is switched off for good
// and its burning sequence plays. Every update posts a WebEventData, whose burnt flag is set exactly once
// per web (in the update it burnt), which is how the lantern pays its burn cost. The object carries a
// Transform, a RectangleCollider, a sprite with an AnimationSequence whose current sequence is the
// burning, and this. Webs are not restored after a respawn. Main thread only.
class WebBehavior : public ComponentBase<WebBehavior, Behavior, WebKey>
{
public:
    // The defaults of the table, no player, nothing burnt (every constructor).
    WebBehavior() : ComponentBase(TypeName()) {}
    WebBehavior(const WebBehavior& other) : ComponentBase(other) {}
    WebBehavior(const WebBehavior& prototype, const nlohmann::json& object) : ComponentBase(prototype, object) {}

    // "WebBehavior".
    static const Hash_String& TypeName();
    // "BurnDistance" 200 (world units between the web's and the player's positions).
    static const PropertyTable<WebKey>& Table();

    // The own properties that differ from the archetype's over every base property ("Enabled" always).
    NamedJson SerializeRelative(const Component& archetype) const override { return RelativeWithFullBase(archetype); }
    // Finds the player ("Olvi") in the web's own scene buffer.
    void Start() override;
    // Burns on a lit swing within reach, then reports.
    void Update(float dt) override;
    // "<index>. WebBehavior": "BurnDistance" (applied on Enter or a step button), and the apply buttons,
    // which are drawn also while the header is closed.
    void EditorWindow(unsigned index) override;

    // The player's controller: the first PlayerBehavior among its "Behavior" components, or null.
    PlayerBehavior* FindPlayerBehavior() const;

    Bound<float> burnDistance = Bind<float>(WebKey::BurnDistance);

    ObjectRef player;
    bool burnt = false; // burnt in this update; cleared once reported
};

} // namespace Vesk
