#pragma once

#include <nlohmann/json.hpp>

#include "core/ComponentBase.hpp"

namespace Vesk
{

enum class TriggerKey
{
    Timer,
    DoOnce
};

// What causes and effects share: a component of family "Cause" or "Effect" with a type name of its own
// and the two properties "Timer" (-1.0) and "DoOnce" (false), reached through direct references.
//
// The written form of a concrete cause or effect (ComponentBase) is named with the family and holds its
// own properties, "Timer", "DoOnce", "Enabled" and {"Type": type name}; its SerializeDiff holds its own
// and these two properties' differences.
class TriggerPart : public PropertyLevel<TriggerPart, Component, TriggerKey>
{
public:
    // Against a part of the same family and type: "Timer" and "DoOnce" where they differ; otherwise both.
    nlohmann::json SerializeDiff(const Component& other) const override;
    // "<Family>: <type>", then the two properties; false (with a level-2 trace "Error in IMGUI Field of
    // Base <Family> of <type>") when they report failure. A concrete class's own properties follow, only
    // after success; false (with the level-2 trace "Error in IMGUI Field of <type>") when those fail.
    bool DrawImGui() override;
    const Hash_String& GetName() const override { return typeName; }
    const Hash_String& GetTypeName() const override { return typeName; }
    // Causes and effects draw nothing and hook nothing; a class with work at its start or in its updates
    // says so.
    void Start() override {}
    void Update(float) override {}
    void Draw() override {}
    void SpareHook() override {}

    // "Timer" -1, "DoOnce" false.
    static const PropertyTable<TriggerKey>& Table();

    Hash_String typeName;
    Bound<float> timer = Bind<float>(TriggerKey::Timer);
    Bound<bool> doOnce = Bind<bool>(TriggerKey::DoOnce);

protected:
    TriggerPart(const Hash_String& family, const Hash_String& typeName);
    TriggerPart(const Hash_String& family, const Hash_String& typeName, const nlohmann::json& object);
    TriggerPart(const TriggerPart& other);
    // The prototype's family and type, default values, then the base properties and the two read from
    // the object.
    TriggerPart(const TriggerPart& prototype, const nlohmann::json& object);
    // The form with {"Type": type name} in front (the written form of a concrete class).
    NamedJson Typed(NamedJson form) const;
    // The same object, or equal property sets.
    bool SameValues(const TriggerPart& other) const { return &other == this || properties.Equals(other.properties); }

    // The family's rules for ComponentBase (see Component): named with the family and typed; the
    // differences of "Timer" and "DoOnce" added; own properties drawn only after the base succeeded.
    NamedJson NameForm(nlohmann::json value) const { return Typed(NamedJson(name, std::move(value))); }
    nlohmann::json FamilyDiff(const Component& other) const { return TriggerPart::SerializeDiff(other); }
    bool DrawOwnPanel(bool baseDrawn, PropertyVariables& own);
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
