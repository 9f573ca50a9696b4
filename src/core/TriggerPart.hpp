#pragma once

#include <nlohmann/json.hpp>

#include "core/Component.hpp"
#include "core/Property.hpp"

namespace Vesk
{

// What causes and effects share: a component of family "Cause" or "Effect" with a type name of its own
// and the two properties "Timer" (-1.0) and "DoOnce" (false), reached through direct references.
class TriggerPart : public Component
{
public:
    // Against a part of the same family and type: the base and own properties that differ; otherwise
    // all of them.
    nlohmann::json SerializeDiff(const Component& other) const override;
    // "<Family>: <type>", then the two properties; false (with a level-2 trace "Error in IMGUI Field of
    // Base <Family> of <type>") when they report failure. Then, only after success, the class's own
    // properties; false (with the level-2 trace "Error in IMGUI Field of <type>") when those fail.
    bool DrawImGui() override;
    // Named with the family: the differences merged over the component part's relative form.
    NamedJson SerializeRelative(const Component& archetype) const override;
    // Named with the family: the class's own properties, "Timer", "DoOnce" and the component part
    // ("Enabled"). Concrete classes add "Type" over it (Typed).
    NamedJson Serialize() const override;
    const Hash_String& GetName() const override { return typeName; }
    const Hash_String& GetTypeName() const override { return typeName; }

    // 0 "Timer", 1 "DoOnce".
    static const std::string* PropertyNames(int key);

    // The property set of the concrete class's own keys, or null for a class without any.
    virtual const PropertyVariables* OwnProperties() const { return nullptr; }

    PropertyVariables properties;
    Hash_String typeName;
    float* timer;
    bool* doOnce;

protected:
    TriggerPart(const Hash_String& family, const Hash_String& typeName);
    TriggerPart(const Hash_String& family, const Hash_String& typeName, const nlohmann::json& object);
    TriggerPart(const TriggerPart& other);
    // The form with {"Type": type name} in front (the written form of a concrete class).
    NamedJson Typed(NamedJson form) const;
    // The same object, or equal property sets.
    bool SameValues(const TriggerPart& other) const { return &other == this || properties.Equals(other.properties); }
};

// Builds a trigger part from the member under key by its "Type", through the registry of T. Answers false
// when the member or its "Type" is missing or the type is not registered (then with a level-1 trace naming
// it); out is then set to null when nullOnFailure, else left as it was.
template <class T> bool CreateTriggerPart(const nlohmann::json& object, const std::string& key, T*& out,
                                          bool nullOnFailure);

// A property holding a cause or an effect owns it: copies and clones copy it deeply, so no two owners
// share one; a null pointer is neither written nor shown; equality is by pointer.
template <class T, bool (*Create)(const nlohmann::json&, const std::string&, T*&)> struct OwnedTriggerKind
{
    static bool Read(const nlohmann::json& object, const std::string& name, T*& value)
    {
        T* created = value;
        Create(object, name, created);
        if (created != value)
        {
            delete value;
            value = created;
        }
        return true;
    }
    static bool Write(T* const& value, nlohmann::json& out)
    {
        if (!value)
            return false;
        out = value->Serialize().value;
        return true;
    }
    static bool Equal(T* const& a, T* const& b) { return a == b; }
    static T* Copy(T* const& value) { return value ? static_cast<T*>(value->Clone()) : nullptr; }
    static void Release(T*& value)
    {
        delete value;
        value = nullptr;
    }
    static bool Draw(T*& value, const std::string&, std::int8_t)
    {
        if (!value)
            return true;
        ImGuiLabel(T::Family().str());
        return value->DrawImGui();
    }

private:
    static void ImGuiLabel(const std::string& text) { PropertyParent::DrawLabel(text, -1); }
};

} // namespace Vesk
