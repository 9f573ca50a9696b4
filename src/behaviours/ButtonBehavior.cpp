/*
 * Runs a menu button worked by keys. Start links each button to its neighbours by object name;
 * after that only a selected button reacts in OnInput, either passing the selection on through
 * MoveTo or calling Press, which activates its effect. The cooldown behind MenuCooldown is common
 * to the buttons and holds back further keys after a move or a press.
 */
#include "behaviours/ButtonBehavior.hpp"

#include <algorithm>

#include "behaviours/MenuKeys.hpp"
#include "core/AudioCommand.hpp"
#include "core/MessageData.hpp"
#include "core/ProgramFlags.hpp"
#include "core/PrototypeRegistry.hpp"
#include "core/SceneBuffer.hpp"
#include "render/AnimationSequence.hpp"
#include "render/Emitter.hpp"
#include "render/ParticleManager.hpp"
#include "render/Sprite.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Component, ButtonBehavior> buttonPrototype;

constexpr int PressAction = 1;

void StartEvent(const std::string& path) { SendAudio(AudioCommand::PlayEvent, path, -1.0f); }

bool Holds(const std::vector<int>& list, int key) { return std::find(list.begin(), list.end(), key) != list.end(); }

// A pause menu's button while the game runs: its object is neither updated nor drawn, so its keys are the
// player's (running on D and A) and must not move an unseen highlight or press an unseen button.
bool InertPauseButton(const GameObject* owner)
{
    const SceneBuffer* buffer = owner ? owner->sceneBuffer : nullptr;
    return buffer && !buffer->paused && owner->Tag() == buffer->pauseTag;
}

// The button of the named object of the buffer: its first behaviour, when that is a button.
ButtonBehavior* ButtonNamed(const SceneBuffer& buffer, const Hash_String& name)
{
    GameObject* object = buffer.FindByName(name);
    return object ? object->GetComponent<ButtonBehavior>() : nullptr;
}

} // namespace

const Hash_String& ButtonBehavior::TypeName()
{
    static const Hash_String name("ButtonBehavior");
    return name;
}

const PropertyTable<ButtonKey>& ButtonBehavior::Table()
{
    static const PropertyTable<ButtonKey> table{
        Field(ButtonKey::SelectSound, "SelectSound", Hash_String("")),
        Field(ButtonKey::PressSound, "PressSound", Hash_String("")),
        Field<Effect*>(ButtonKey::Effect, "Effect"),
        Field(ButtonKey::Up, "Up", Hash_String("")),
        Field(ButtonKey::Down, "Down", Hash_String("")),
        Field(ButtonKey::DefaultSelect, "DefaultSelect", false),
        Field(ButtonKey::CoolDown, "CoolDown", 0.5f),
        Field(ButtonKey::IsSlider, "IsSlider", false),
    };
    return table;
}

ButtonBehavior::ButtonBehavior(const ButtonBehavior& prototype, const nlohmann::json& object)
    : ComponentBase(prototype, object)
{
    // A level object that does not override the effect keeps its archetype's.
    if (!*effect && *prototype.effect)
        *effect = static_cast<Effect*>((*prototype.effect)->Clone());
    // Follows the clone, so that a cloned effect is given this button's owner too.
    AdoptEffect();
}

// Writes the effect as its difference from the other button's effect, or in full when the other
// has none. A form holding nothing but "Type" is left out, so it adds no "Effect" entry. When
// nothing differs at all, the answer is null rather than an empty object.
nlohmann::json ButtonBehavior::SerializeDiff(const Component& other) const
{
    nlohmann::json diff = ComponentBase::SerializeDiff(other);
    if (!diff.is_object())
        diff = nlohmann::json::object();
    diff.erase("Effect");
    if (*effect)
    {
        const auto* same = dynamic_cast<const ButtonBehavior*>(&other);
        const Effect* base = same ? *same->effect : nullptr;
        nlohmann::json form = base ? (*effect)->SerializeRelative(*base).value : (*effect)->Serialize().value;
        const bool onlyType = form.is_object() && form.size() == 1 && form.contains("Type");
        if (form.is_object() && !form.empty() && !onlyType)
            diff["Effect"] = std::move(form);
    }
    return diff.empty() ? nlohmann::json() : diff;
}

// The effect is told its owner separately, so it must be passed on whenever the button's owner
// changes.
void ButtonBehavior::SetOwner(GameObject* newOwner)
{
    owner = newOwner;
    AdoptEffect();
}

void ButtonBehavior::AdoptEffect()
{
    if (*effect)
        (*effect)->SetOwner(owner);
}

void ButtonBehavior::Start()
{
    listeners.ListenObject(MessageType::Input, &ButtonBehavior::OnInput);
    // The owner's own buffer: the scene is started while it is still being loaded, before it is shown.
    if (owner && owner->sceneBuffer)
    {
        // A name without an object, or whose object has no button as its behaviour, leaves the
        // link null; keys toward it then do nothing.
        up.Reset(ButtonNamed(*owner->sceneBuffer, *upName));
        down.Reset(ButtonNamed(*owner->sceneBuffer, *downName));
    }
    // Runs for buttons without DefaultSelect too, which puts them into their "Deselect" look from
    // the start.
    Select(*defaultSelect);
}

void ButtonBehavior::Update(float dt)
{
    float& cooldown = MenuCooldown();
    // OnInput waits for exactly 0, and the subtraction can overshoot, so a later call sets the
    // value to 0. With one button updating, a cooldown of 0.5 and dt 0.2 it goes to about 0.3, 0.1
    // and -0.1, then 0.
    if (cooldown > 0.0f)
        cooldown -= dt;
    else
        cooldown = 0.0f;

    auto* sprite = owner ? static_cast<Sprite*>(owner->FindComponent(Sprite::Family())) : nullptr;
    // Raises alpha by 4 per second, so a fully transparent sprite fades in over a quarter of a
    // second.
    if (sprite && sprite->color[3] < 1.0f)
        sprite->SetColor({sprite->color[0], sprite->color[1], sprite->color[2], sprite->color[3] + 4.0f * dt});
}

void ButtonBehavior::OnInput(MessageData* message, void* owner)
{
    auto* button = static_cast<ButtonBehavior*>(owner);
    if (!message || message->type != MessageType::Input || !button || !button->selected)
        return;
    // A key that arrives during the cooldown is dropped, not kept for later.
    if (MenuCooldown() != 0.0f || !button->IsEnabled() || EditorOpen() || InertPauseButton(button->owner))
        return;
    const auto* input = static_cast<InputMessageData*>(message);
    if (input->action != PressAction)
        return;

    const MenuKeyLists& keys = MenuKeys();
    const int key = input->key;
    // A sideways key on a slider, or a key toward a missing neighbour, is taken and moves nothing.
    if (Holds(*keys.left, key))
    {
        // Left uses the up link and right the down link, so a row of buttons needs no links beyond
        // those of a column.
        if (ButtonBehavior* neighbour = button->up.Get(); neighbour && !*button->isSlider)
            button->MoveTo(*neighbour);
    }
    else if (Holds(*keys.right, key))
    {
        if (ButtonBehavior* neighbour = button->down.Get(); neighbour && !*button->isSlider)
            button->MoveTo(*neighbour);
    }
    else if (Holds(*keys.up, key))
    {
        if (ButtonBehavior* neighbour = button->up.Get())
            button->MoveTo(*neighbour);
    }
    else if (Holds(*keys.down, key))
    {
        if (ButtonBehavior* neighbour = button->down.Get())
            button->MoveTo(*neighbour);
    }
    else if (Holds(*keys.select, key))
    {
        // Before the effect, so an effect that selects another button cannot let this press act twice.
        MenuCooldown() = *button->coolDown;
        button->Press();
    }
}

void ButtonBehavior::MoveTo(ButtonBehavior& neighbour)
{
    StartEvent("event:/SFX/menu/button_hover");
    neighbour.Select(true);
    Select(false);
    // The key message being handled may still reach the neighbour, which is now selected; a
    // cooldown above 0 makes it ignore that message, so one press moves one step.
    MenuCooldown() = *coolDown;
}

// Changes this button only. Whoever selects another button must also deselect the current one, as
// MoveTo does, or both will react to keys.
void ButtonBehavior::Select(bool on)
{
    selected = on;
    auto* sequence = GetComponent<AnimationSequence>();
    auto* emitter = GetComponent<Emitter>();
    static const Hash_String selectName("Select");
    static const Hash_String deselectName("Deselect");
    if (on)
    {
        if (!pressSound->empty())
            StartEvent(selectSound->str());
        if (sequence)
        {
            sequence->SetSequence(selectName);
            sequence->Play();
        }
        if (emitter)
            emitter->Emit();
    }
    else
    {
        if (sequence)
        {
            sequence->SetSequence(deselectName);
            sequence->Play();
        }
        if (emitter && emitter->manager)
            emitter->manager->SetFinished(true);
    }
}

// Without an effect, a press plays its sound, disables the emitter and does nothing more.
void ButtonBehavior::Press()
{
    StartEvent("event:/SFX/menu/button_press");
    if (auto* emitter = GetComponent<Emitter>())
        emitter->SetEnabled(false);
    if (*effect)
        (*effect)->Activate();
}

} // namespace Vesk
