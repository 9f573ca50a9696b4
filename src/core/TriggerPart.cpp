/*
 * Gives causes and effects their shared properties, their typed written form and their creation
 * from JSON. CreateCause and CreateEffect both go through CreateTriggerPart, which reads the
 * member's "Type", finds the prototype registered for it and lets that prototype build the new
 * part. They differ in what a failure leaves in the out pointer, and each clears its part's run
 * flag after a success.
 */
#include "core/TriggerPart.hpp"

#include "core/Cause.hpp"
#include "core/Effect.hpp"
#include "core/JsonReaders.hpp"
#include "core/Utilities.hpp"

namespace Vesk
{

const PropertyTable<TriggerKey>& TriggerPart::Table()
{
    static const PropertyTable<TriggerKey> table{
        Field(TriggerKey::Timer, "Timer", -1.0f),
        Field(TriggerKey::DoOnce, "DoOnce", false),
    };
    return table;
}

TriggerPart::TriggerPart(const Hash_String& family, const Hash_String& typeName)
    : PropertyLevel(family), typeName(typeName)
{
}

TriggerPart::TriggerPart(const Hash_String& family, const Hash_String& typeName, const nlohmann::json& object)
    : PropertyLevel(family, object), typeName(typeName)
{
    properties.DeserializeAll(object);
}

TriggerPart::TriggerPart(const TriggerPart& other) : PropertyLevel(other), typeName(other.typeName) {}

TriggerPart::TriggerPart(const TriggerPart& prototype, const nlohmann::json& object)
    : TriggerPart(prototype.name, prototype.typeName, object)
{
}

nlohmann::json TriggerPart::SerializeDiff(const Component& other) const
{
    // Parts of another type are made from their own prototype when read back, so they need every value.
    const auto* part = dynamic_cast<const TriggerPart*>(&other);
    // A part of another class fails the cast and gives null, which counts as not the same and so
    // writes both values.
    const bool same = part && part->name == name && part->typeName == typeName;
    return same ? properties.SerializeDiff(part->properties) : properties.SerializeAll();
}

NamedJson TriggerPart::Typed(NamedJson form) const
{
    form.value = MergeJson(nlohmann::json{{"Type", typeName.str()}}, form.value);
    return form;
}

template <class T>
bool CreateTriggerPart(const nlohmann::json& object, const std::string& key, T*& out, bool nullOnFailure)
{
    // OwnedTriggerKind::Read depends on this choice: a pointer left as it was keeps the old part,
    // while null makes it delete that part.
    auto fail = [&] {
        if (nullOnFailure)
            out = nullptr;
        return false;
    };
    nlohmann::json member;
    if (!GetSubsection(object, key, member))
        return fail();
    Hash_String type;
    if (!ReadHashString(member, "Type", type))
        return fail();
    T* prototype = PrototypeRegistry<T>::Global().Find(type);
    if (!prototype)
    {
        Trace("No " + T::Family().str() + " type registered under the name \"" + type.str() + "\"; it is left out.",
              1);
        return fail();
    }
    // The old pointer is overwritten without being deleted, so a caller that owns the previous
    // part must keep its own copy, as OwnedTriggerKind::Read does.
    out = static_cast<T*>(prototype->CreateFromJson(member));
    return true;
}

const Hash_String& Cause::Family()
{
    static const Hash_String family("Cause");
    return family;
}

const Hash_String& Effect::Family()
{
    static const Hash_String family("Effect");
    return family;
}

void Cause::ActivateTarget()
{
    if (target)
        target->Activate();
}

bool CreateCause(const nlohmann::json& object, const std::string& key, Cause*& out)
{
    if (!CreateTriggerPart(object, key, out, false))
        return false;
    // Reached only after a success; on failure out may still be the caller's earlier cause, whose
    // flag must stay untouched.
    out->fired = false;
    return true;
}

bool CreateEffect(const nlohmann::json& object, const std::string& key, Effect*& out)
{
    // With true, a failure sets out to null, so the return has to come before the flag is written.
    if (!CreateTriggerPart(object, key, out, true))
        return false;
    out->activated = false;
    return true;
}

} // namespace Vesk
