#pragma once

#include <type_traits>

#include "core/Component.hpp"
#include "core/PropertyTable.hpp"

namespace Vesk
{

// One level of properties of a component hierarchy: the class Self declares its keys (the enum Key and
// `static const PropertyTable<Key>& Table()`), and this level holds its set, `properties`, over the
// properties of Base. Family bases with properties of their own (Sprite, Collider) derive from it
// directly and get their level's part of the written forms and of the panel; concrete classes get it
// through ComponentBase.
//
// Constructors: Base's constructors make the set from the table's defaults; the copy constructor copies
// it; (prototype, object) copies the prototype's values and reads the object over them.
template <class Self, class Base, class Key> class PropertyLevel : public Base
{
public:
    using Base::Base;
    PropertyLevel(const PropertyLevel& other) : Base(other), properties(other.properties) {}
    PropertyLevel(const Self& prototype, const nlohmann::json& object)
        : Base(prototype, object), properties(prototype.properties, object)
    {
    }

    // This level's properties that differ from the other's at the same level (all of them when the
    // other is not a Self).
    nlohmann::json SerializeDiff(const Component& other) const override
    {
        const auto* same = dynamic_cast<const Self*>(&other);
        return same ? properties.SerializeDiff(same->properties) : properties.SerializeAll();
    }
    // This level's properties merged over Base's form, named with the family.
    NamedJson Serialize() const override
    {
        return NamedJson(this->name, MergeJson(properties.SerializeAll(), Base::Serialize().value));
    }
    // This level's differences merged over Base's relative form, named with the family.
    NamedJson SerializeRelative(const Component& archetype) const override
    {
        // Self's own rule for this level's differences (a family base may have its own).
        const nlohmann::json diff = static_cast<const Self*>(this)->Self::SerializeDiff(archetype);
        return NamedJson(this->name, MergeJson(diff, Base::SerializeRelative(archetype).value));
    }
    // Base's panel, then this level's properties.
    bool DrawImGui() override { return this->DrawOwnPanel(Base::DrawImGui(), properties); }

    PropertySet<Key> properties{Self::Table()};

protected:
    // Pointers into the set for the members of Self: `Bound<float> width = Bind<float>(Key::Width);`.
    template <class T> Bound<T> Bind(Key key) { return properties.template Bind<T>(key); }
    template <class P, class T> Bound<T> Bind(Key key, T P::*member) { return properties.Bind(key, member); }
    template <class P> Bound<P> BindProperty(Key key) { return properties.template BindProperty<P>(key); }
};

// The base of every concrete component, cause and effect: Derived is the class, Base its family base
// (Component, Sprite, Collider, Behavior, Cause, Effect), Key the enum of Derived's own property keys
// (NoKeys for a class without any). It supplies
//   Clone, CreateFromJson  from Derived's copy and (prototype, object) constructors;
//   GetTypeName            Derived::TypeName() (which is Derived::Family() unless Derived declares one);
//   SerializeDiff          Derived's own differences (plus what the family adds, see FamilyDiff);
//   Serialize              Derived's own properties merged over Base's form (see NameForm);
//   SerializeRelative      the differences (SerializeDiff) merged over Base's relative form;
//   DrawImGui              Base's panel, then Derived's own properties (see DrawOwnPanel);
// and, with keys, the set `properties` built from Derived::Table() with Bind for Derived's members.
// A class overrides any of these only for what is particular to it. See "Adding a component" in the
// README.
template <class Derived, class Base = Component, class Key = NoKeys>
class ComponentBase
    : public std::conditional_t<std::is_same_v<Key, NoKeys>, Base, PropertyLevel<Derived, Base, Key>>
{
    using Level = std::conditional_t<std::is_same_v<Key, NoKeys>, Base, PropertyLevel<Derived, Base, Key>>;

public:
    static constexpr bool HasOwnProperties = !std::is_same_v<Key, NoKeys>;

    using Level::Level;

    // The family name, unless the class declares a type name of its own.
    static const Hash_String& TypeName() { return Derived::Family(); }

    Component* Clone() const override { return new Derived(Self()); }
    Component* CreateFromJson(const nlohmann::json& object) const override
    {
        return new Derived(Self(), object);
    }
    const Hash_String& GetTypeName() const override { return Derived::TypeName(); }

    nlohmann::json SerializeDiff(const Component& other) const override
    {
        if constexpr (HasOwnProperties)
            return MergeJson(Level::SerializeDiff(other), Self().FamilyDiff(other));
        else
            return Base::SerializeDiff(other);
    }
    NamedJson Serialize() const override
    {
        if constexpr (HasOwnProperties)
            return Self().NameForm(MergeJson(this->properties.SerializeAll(), Base::Serialize().value));
        else
            return Self().NameForm(Base::Serialize().value);
    }
    NamedJson SerializeRelative(const Component& archetype) const override
    {
        return Self().NameForm(
            MergeJson(this->SerializeDiff(archetype), Base::SerializeRelative(archetype).value));
    }
    bool DrawImGui() override
    {
        if constexpr (HasOwnProperties)
            return Self().DrawOwnPanel(Base::DrawImGui(), this->properties);
        else
            return Base::DrawImGui();
    }

private:
    const Derived& Self() const { return static_cast<const Derived&>(*this); }
    Derived& Self() { return static_cast<Derived&>(*this); }
};

} // namespace Vesk
