#include "core/TriggerPart.hpp"

#include <imgui.h>

#include "core/Cause.hpp"
#include "core/Effect.hpp"
#include "core/JsonReaders.hpp"
#include "core/Utilities.hpp"

namespace Vesk
{
namespace
{

PropertyVariables MakeTriggerProperties()
{
    const Property<float> timer(TriggerPart::PropertyNames(0), -1.0f);
    const Property<bool> doOnce(TriggerPart::PropertyNames(1), false);
    return PropertyVariables{{0, &timer}, {1, &doOnce}};
}

} // namespace

const std::string* TriggerPart::PropertyNames(int key)
{
    static const PropertyNameTable table{{0, "Timer"}, {1, "DoOnce"}};
    return table.Get(key);
}

TriggerPart::TriggerPart(const Hash_String& family, const Hash_String& typeName)
    : Component(family), properties(MakeTriggerProperties()), typeName(typeName),
      timer(&properties.Get<Property<float>>(0)->value), doOnce(&properties.Get<Property<bool>>(1)->value)
{
}

TriggerPart::TriggerPart(const Hash_String& family, const Hash_String& typeName, const nlohmann::json& object)
    : Component(family, object), properties(MakeTriggerProperties()), typeName(typeName),
      timer(&properties.Get<Property<float>>(0)->value), doOnce(&properties.Get<Property<bool>>(1)->value)
{
    properties.DeserializeAll(object);
}

TriggerPart::TriggerPart(const TriggerPart& other)
    : Component(other), properties(other.properties), typeName(other.typeName),
      timer(&properties.Get<Property<float>>(0)->value), doOnce(&properties.Get<Property<bool>>(1)->value)
{
}

nlohmann::json TriggerPart::SerializeDiff(const Component& other) const
{
    const auto* part = dynamic_cast<const TriggerPart*>(&other);
    const PropertyVariables* own = OwnProperties();
    const bool same = part && part->name == name && part->typeName == typeName;
    nlohmann::json base = same ? properties.SerializeDiff(part->properties) : properties.SerializeAll();
    if (!own)
        return base;
    const PropertyVariables* otherOwn = same ? part->OwnProperties() : nullptr;
    nlohmann::json ownPart = otherOwn ? own->SerializeDiff(*otherOwn) : own->SerializeAll();
    return ownPart.is_null() ? base : MergeJson(ownPart, base);
}

bool TriggerPart::DrawImGui()
{
    ImGui::TextUnformatted((name.str() + ": " + typeName.str()).c_str());
    const bool drawn = properties.DrawAll();
    if (!drawn)
    {
        Trace("Error in IMGUI Field of Base " + name.str() + " of " + typeName.str(), 2);
        return false;
    }
    auto* own = const_cast<PropertyVariables*>(OwnProperties());
    if (own && !own->DrawAll())
    {
        Trace("Error in IMGUI Field of " + typeName.str(), 2);
        return false;
    }
    return true;
}

NamedJson TriggerPart::SerializeRelative(const Component& archetype) const
{
    return NamedJson(name, MergeJson(SerializeDiff(archetype), Component::SerializeRelative(archetype).value));
}

NamedJson TriggerPart::Serialize() const
{
    const PropertyVariables* own = OwnProperties();
    nlohmann::json ownJson = own ? own->SerializeAll() : nlohmann::json();
    nlohmann::json base = MergeJson(properties.SerializeAll(), Component::Serialize().value);
    return NamedJson(name, ownJson.is_null() ? base : MergeJson(ownJson, base));
}

NamedJson TriggerPart::Typed(NamedJson form) const
{
    form.value = MergeJson(nlohmann::json{{"Type", typeName.str()}}, form.value);
    return form;
}

template <class T>
bool CreateTriggerPart(const nlohmann::json& object, const std::string& key, T*& out, bool nullOnFailure)
{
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

void Cause::EditorWindow(unsigned index)
{
    const std::string label = PadText(2, std::to_string(index), false) + ". " + typeName.str();
    if (ImGui::CollapsingHeader(label.c_str()))
        ImGui::TextDisabled("%s", "Sorry, this Component has no Editor functionality yet!");
}

bool CreateCause(const nlohmann::json& object, const std::string& key, Cause*& out)
{
    if (!CreateTriggerPart(object, key, out, false))
        return false;
    out->fired = false;
    return true;
}

bool CreateEffect(const nlohmann::json& object, const std::string& key, Effect*& out)
{
    if (!CreateTriggerPart(object, key, out, true))
        return false;
    out->activated = false;
    return true;
}

} // namespace Vesk
