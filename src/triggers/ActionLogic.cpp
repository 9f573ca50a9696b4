/*
 * Pairs a cause with an effect and acts as one component for both. It owns and deletes the two
 * halves, while the cause's target is a plain pointer to the effect that must be set again
 * whenever either half is replaced. Either half may be null, so each forwarded call tests it
 * first. Halves read from data arrive in the properties and are moved into the members; saving
 * writes them from the members under the same keys.
 */
#include "triggers/ActionLogic.hpp"

#include "core/Cause.hpp"
#include "core/Effect.hpp"
#include "core/PrototypeRegistry.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Component, ActionLogic> actionLogicPrototype;

// Null, {} and [] count as empty; a scalar such as 0 or false does not. AddHalf uses this to leave
// out the key of a half that has nothing to save.
bool IsEmptyForm(const nlohmann::json& value)
{
    return value.is_null() || ((value.is_object() || value.is_array()) && value.empty());
}

void AddHalf(nlohmann::json& out, const char* key, nlohmann::json form)
{
    if (!IsEmptyForm(form))
        out[key] = std::move(form);
}

template <class T> T* CloneOf(const T* part) { return part ? static_cast<T*>(part->Clone()) : nullptr; }

} // namespace

const Hash_String& ActionLogic::Family()
{
    static const Hash_String family("ActionLogic");
    return family;
}

const PropertyTable<ActionLogicKey>& ActionLogic::Table()
{
    static const PropertyTable<ActionLogicKey> table{
        Field<Cause*>(ActionLogicKey::Cause, "Cause"),
        Field<Effect*>(ActionLogicKey::Effect, "Effect"),
    };
    return table;
}

ActionLogic::ActionLogic() : ComponentBase(Family()) {}

ActionLogic::ActionLogic(Cause* cause, Effect* effect) : ComponentBase(Family()), cause(cause), effect(effect)
{
    if (cause)
        cause->target = effect;
}

ActionLogic::ActionLogic(const ActionLogic& other)
    : ComponentBase(other), cause(CloneOf(other.cause)), effect(CloneOf(other.effect))
{
    // The cloned cause must point at the cloned effect, not at the one other owns and will delete.
    if (cause)
        cause->target = effect;
}

ActionLogic::ActionLogic(const ActionLogic& prototype, const nlohmann::json& element)
    : ComponentBase(prototype, element)
{
    TakeHalvesFromProperties();
}

ActionLogic::~ActionLogic()
{
    delete cause;
    delete effect;
}

// Moves the pointers out of the properties and nulls them there, so that the members are the only
// holders of what the destructor deletes. Both lookups are used unchecked, which relies on Table
// declaring both keys.
void ActionLogic::TakeHalvesFromProperties()
{
    auto* causeProperty = properties.Get<Property<Cause*>>(ActionLogicKey::Cause);
    auto* effectProperty = properties.Get<Property<Effect*>>(ActionLogicKey::Effect);
    cause = causeProperty->value;
    effect = effectProperty->value;
    causeProperty->value = nullptr;
    effectProperty->value = nullptr;
    if (cause)
        cause->target = effect;
}

NamedJson ActionLogic::Serialize() const
{
    nlohmann::json out = Component::Serialize().value;
    if (cause)
        AddHalf(out, "Cause", cause->Serialize().value);
    if (effect)
        AddHalf(out, "Effect", effect->Serialize().value);
    return NamedJson(Family(), std::move(out));
}

NamedJson ActionLogic::SerializeRelative(const Component& archetype) const
{
    const auto* other = dynamic_cast<const ActionLogic*>(&archetype);
    nlohmann::json out = Component::SerializeRelative(archetype).value;
    // The base form may be something other than an object, and the halves are added by key, so it
    // is replaced by an empty object first.
    if (!out.is_object())
        out = nlohmann::json::object();
    if (cause)
    {
        // A half is saved as a difference only when the archetype has the same half to compare
        // with; otherwise its full form is written.
        const Cause* base = other ? other->cause : nullptr;
        AddHalf(out, "Cause", base ? cause->SerializeRelative(*base).value : cause->Serialize().value);
    }
    if (effect)
    {
        const Effect* base = other ? other->effect : nullptr;
        AddHalf(out, "Effect", base ? effect->SerializeRelative(*base).value : effect->Serialize().value);
    }
    return NamedJson(Family(), std::move(out));
}

void ActionLogic::Start()
{
    if (cause)
        cause->Start();
    if (effect)
        effect->Start();
}

void ActionLogic::Update(float dt)
{
    if (cause)
        cause->Update(dt);
    if (effect)
        effect->Update(dt);
}

void ActionLogic::Draw()
{
    if (cause)
        cause->Draw();
    if (effect)
        effect->Draw();
}

void ActionLogic::SpareHook()
{
    if (cause)
        cause->SpareHook();
    if (effect)
        effect->SpareHook();
}

void ActionLogic::SetOwner(GameObject* newOwner)
{
    owner = newOwner;
    if (cause)
        cause->SetOwner(newOwner);
    if (effect)
        effect->SetOwner(newOwner);
}

bool ActionLogic::PickCause(const Hash_String& type)
{
    // An unknown type returns false before anything is changed, so the current cause stays in
    // place.
    Cause* prototype = CauseRegistry::Global().Find(type);
    if (!prototype)
        return false;
    auto* fresh = static_cast<Cause*>(prototype->Clone());
    // The replacement takes over the old cause's doOnce and enabled state, which must be copied
    // before the delete: a disabled cause is followed by a disabled one.
    if (cause)
    {
        *fresh->doOnce = *cause->doOnce;
        fresh->SetEnabled(cause->IsEnabled());
        delete cause;
    }
    // Target and owner are set before Start, so the new cause starts fully connected.
    fresh->target = effect;
    fresh->SetOwner(owner);
    fresh->Start();
    cause = fresh;
    return true;
}

bool ActionLogic::PickEffect(const Hash_String& type)
{
    Effect* prototype = EffectRegistry::Global().Find(type);
    if (!prototype)
        return false;
    auto* fresh = static_cast<Effect*>(prototype->Clone());
    // Retargeted before the old effect is deleted, so the cause is not left pointing at freed
    // memory.
    if (cause)
        cause->target = fresh;
    if (effect)
    {
        *fresh->doOnce = *effect->doOnce;
        fresh->SetEnabled(effect->IsEnabled());
        delete effect;
    }
    fresh->SetOwner(owner);
    fresh->Start();
    effect = fresh;
    return true;
}

} // namespace Vesk
