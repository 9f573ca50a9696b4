#pragma once

#include "behaviours/Behavior.hpp"
#include "behaviours/ObjectRef.hpp"
#include "core/ComponentBase.hpp"
#include "core/Effect.hpp"

namespace Vesk
{

class MessageData;

enum class ButtonKey
{
    SelectSound,
    PressSound,
    Effect,
    Up,
    Down,
    DefaultSelect,
    CoolDown,
    IsSlider
};

// One item of a menu. One button at a time is normally highlighted ("selected"); the menu keys
// (MenuKeys.hpp) move the highlight to the neighbour named by "Up" (up and left keys) or "Down" (down and
// right keys), and the select key presses the highlighted button: the press sound, then its own "Effect"
// (usually an ExecuteFunction or a ChangeLevel). The shared menu cooldown keeps one key press from moving
// more than one step: a button takes keys only while the cooldown is exactly 0.
//
// The button owns its effect: a copy or clone owns a clone, and a button read from JSON without an
// "Effect" keeps a clone of its archetype's. Selecting plays the owner's AnimationSequence "Select" (and
// bursts its Emitter), deselecting plays "Deselect" (and lets the Emitter finish). Every update lowers
// the cooldown and fades the owner's sprite back in (alpha + 4 per second) when something made it
// transparent.
//
// Hiding the button's object stops its updates and drawing but not its key listener: a hidden button
// that is still selected still answers keys. A button tagged "Pause" answers keys only while its scene is
// paused, when the pause menu it belongs to is shown. Main thread only, once started.
class ButtonBehavior : public ComponentBase<ButtonBehavior, Behavior, ButtonKey>
{
public:
    // The defaults of the table, no effect, not selected, no neighbours (every constructor); registers
    // nothing and looks nothing up.
    ButtonBehavior() : ComponentBase(TypeName()) {}
    // A clone of the other's effect.
    ButtonBehavior(const ButtonBehavior& other) : ComponentBase(other) { AdoptEffect(); }
    // The prototype's values read over by the object; without an "Effect" object of a known type, a clone
    // of the prototype's effect.
    ButtonBehavior(const ButtonBehavior& prototype, const nlohmann::json& object);

    // "ButtonBehavior".
    static const Hash_String& TypeName();
    // "SelectSound" "", "PressSound" "", "Effect" none, "Up" "", "Down" "", "DefaultSelect" false,
    // "CoolDown" 0.5, "IsSlider" false.
    static const PropertyTable<ButtonKey>& Table();

    // The own properties that differ; "Effect" as the effect's form relative to the other button's effect
    // (its full form when that one has none), left out when it holds only the type or there is no effect.
    nlohmann::json SerializeDiff(const Component& other) const override;
    // The owner passes on to the effect.
    void SetOwner(GameObject* newOwner) override;

    // Listens for key messages, finds the "Up" and "Down" neighbours in the owner's own scene buffer (its
    // scene may still be loading) and selects or deselects itself by "DefaultSelect".
    void Start() override;
    // Lowers the menu cooldown (to exactly 0 once it is not above 0) and fades the sprite in.
    void Update(float dt) override;

    // The bus callback for key messages; owner is the button. Acts on a press only while the button is
    // selected and enabled, the editor is closed, the menu cooldown is exactly 0 and, for a button tagged
    // "Pause", the scene is paused.
    static void OnInput(MessageData* message, void* owner);
    // Sets the highlight on or off (see the class comment). Selecting plays "SelectSound" when
    // "PressSound" is not empty.
    void Select(bool on);
    // The press sound, the owner's Emitter disabled, then the effect activated.
    void Press();

    Bound<Hash_String> selectSound = Bind<Hash_String>(ButtonKey::SelectSound);
    Bound<Hash_String> pressSound = Bind<Hash_String>(ButtonKey::PressSound);
    Bound<Effect*> effect = Bind<Effect*>(ButtonKey::Effect); // owned
    Bound<Hash_String> upName = Bind<Hash_String>(ButtonKey::Up);
    Bound<Hash_String> downName = Bind<Hash_String>(ButtonKey::Down);
    Bound<bool> defaultSelect = Bind<bool>(ButtonKey::DefaultSelect);
    Bound<float> coolDown = Bind<float>(ButtonKey::CoolDown);
    Bound<bool> isSlider = Bind<bool>(ButtonKey::IsSlider);

    bool selected = false;
    ComponentRef<ButtonBehavior> up;   // resolved at Start
    ComponentRef<ButtonBehavior> down; // resolved at Start

private:
    // Gives the owned effect this button's owner.
    void AdoptEffect();
    // The hover sound, the highlight handed to the neighbour, the cooldown set.
    void MoveTo(ButtonBehavior& neighbour);
};

} // namespace Vesk
