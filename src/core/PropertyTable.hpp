#pragma once

#include <array>
#include <cstddef>
#include <cassert>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Property.hpp"
#include "core/PropertyArray.hpp"
#include "core/PropertyPair.hpp"
#include "core/PropertyVariables.hpp"
#include "core/PropertyVector.hpp"

namespace Vesk
{

// Named property keys. A class that reads and writes properties declares them once: an enum class of
// its keys (the set's order is the enum's order) and one table saying, for each key, the JSON name(s)
// and the default:
//
//     enum class LightKey { Strength, Texture };
//
//     const PropertyTable<LightKey>& Light::Table()
//     {
//         static const PropertyTable<LightKey> table{
//             Field(LightKey::Strength, "Strength", 0.0f),
//             Field(LightKey::Texture, "Texture", Hash_String(""))};
//         return table;
//     }
//
// Its property set is built from the table (PropertySet<LightKey> properties{Table()}) and its value
// pointers are bound by key (Bound<float> strength = properties.Bind<float>(LightKey::Strength)).

// The key type of a class that declares no properties of its own.
enum class NoKeys
{
};

// One declared property: its key, the JSON names it reads and writes (in the order its maker takes
// them; a null name stays null), and how to make it from pointers at the table's copies of the names.
// The helpers below make the usual kinds; another kind is an entry written out:
//     {Key::Array, {"Array", "Frame", "Delay"}, [](const auto& names) {
//          return new FrameList(names[0], Frame(0u, names[1], 0.0f, names[2], nullptr));
//      }}
template <class Key> struct PropertyEntry
{
    using Maker = std::function<PropertyParent*(const std::vector<const std::string*>& names)>;

    Key key;
    std::vector<const char*> names;
    Maker make;
    // Which name is the member the property is written under in its parent object.
    std::size_t member = 0;
};

// A single value of kind T under one name: Field(Key::Width, "Width", 1.0f). Without a default the value
// is T{} (written Field<Hash_String>(Key::Parent, "Parent")).
template <class T, class Key> PropertyEntry<Key> Field(Key key, const char* name, T value = T{})
{
    return {key, {name}, [value](const auto& names) { return new Property<T>(names[0], value); }};
}

// Two values in a sub-object of the given name ("Velocity": {"X", "Y"}); a null section puts both in the
// parent object itself.
template <class K, class V, class Key>
PropertyEntry<Key> FieldPair(Key key, const char* section, const char* firstName, K first,
                             const char* secondName, V second)
{
    return {key,
            {firstName, secondName, section},
            [first, second](const auto& names)
            { return new PropertyPair<K, V>(first, names[0], second, names[1], names[2]); },
            section ? 2u : 0u};
}

// N values of one type in a sub-object of the given name (an empty name: in the parent object).
template <class T, std::size_t N, class Key>
PropertyEntry<Key> FieldArray(Key key, const char* section, std::array<const char*, N> names,
                              std::array<T, N> values)
{
    std::vector<const char*> all{section};
    all.insert(all.end(), names.begin(), names.end());
    return {key, std::move(all),
            [values](const auto& stored)
            {
                std::array<const std::string*, N> elementNames{};
                for (std::size_t i = 0; i < N; ++i)
                    elementNames[i] = stored[i + 1];
                return new PropertyArray<T, N>(stored[0], elementNames, values);
            }};
}

// A JSON array under the name whose elements are read by a prototype element E made from its own
// element name (Field-like kinds: Property<T>).
template <class E, class Key> PropertyEntry<Key> FieldList(Key key, const char* name, const char* elementName)
{
    return {key, {name, elementName}, [](const auto& names) {
                return new PropertyVector<E>(names[0], E(names[1]));
            }};
}

// A JSON array under the name whose elements are objects of two values named firstName and secondName
// ("Destinations": [{"X": 0, "Y": 0}, ...]); an element read from JSON starts from the two defaults.
template <class K, class V, class Key>
PropertyEntry<Key> FieldPairList(Key key, const char* name, const char* firstName, K first, const char* secondName,
                                 V second)
{
    return {key, {name, firstName, secondName}, [first, second](const auto& names) {
                return new PropertyVector<PropertyPair<K, V>>(
                    names[0], PropertyPair<K, V>(first, names[1], second, names[2], nullptr));
            }};
}

// The declared properties of one class: each key's names and a prototype holding its default. Tables
// are kept in function-local statics; the properties of every set built from one point at its names,
// so a table lives as long as the sets it built.
template <class Key> class PropertyTable
{
public:
    // Each key once; the entries may come in any order (the set is ordered by key).
    PropertyTable(std::initializer_list<PropertyEntry<Key>> entries)
    {
        for (const PropertyEntry<Key>& entry : entries)
        {
            std::vector<const std::string*> stored;
            for (const char* text : entry.names)
                stored.push_back(text ? &names_.emplace_back(text) : nullptr);
            const int key = static_cast<int>(entry.key);
            assert(!prototypes_.Find(key) && "a key is declared twice");
            prototypes_.Add(key, entry.make(stored));
            memberNames_.emplace_back(key, entry.member < stored.size() ? stored[entry.member] : nullptr);
        }
    }
    PropertyTable(const PropertyTable&) = delete;
    PropertyTable& operator=(const PropertyTable&) = delete;

    // The member the key's property is written under: the name of a single value or a list, the section
    // of a pair (its first value's name without one) or of an array. Throws std::out_of_range("invalid
    // map<K, T> key") for an undeclared key.
    const std::string& Name(Key key) const
    {
        for (const auto& [declared, name] : memberNames_)
        {
            if (declared == static_cast<int>(key) && name)
                return *name;
        }
        throw std::out_of_range(InvalidKeyMessage);
    }

    // The defaults, one property per key in key order.
    const PropertyVariables& Prototypes() const { return prototypes_; }

private:
    std::deque<std::string> names_; // a deque: names never move once stored
    std::vector<std::pair<int, const std::string*>> memberNames_;
    PropertyVariables prototypes_;
};

// A pointer to one value of its owner's property set, bound when the owner is constructed and valid for
// the owner's life. It cannot be copied: a copy of the owner binds to its own set, so every class that
// holds one writes its copy constructor (which is also where run-time state is reset).
template <class T> class Bound
{
public:
    explicit Bound(T* value) : value_(value) {}
    Bound(const Bound&) = delete;
    Bound& operator=(const Bound&) = delete;

    operator T*() const { return value_; }
    T& operator*() const { return *value_; }
    T* operator->() const { return value_; }

private:
    T* value_;
};

// The storage a PropertySet of the key type keeps inside itself for its properties: a set whose block
// (PropertyVariables::CopyBytes of the table's prototypes) fits is made without a heap block. 40 bytes
// hold one small property (every component's "Enabled"); the classes copied by the thousand when a level
// loads (objects, transforms, sprites) declare more next to their keys. A size too small only costs the
// heap block.
template <class Key> inline constexpr std::size_t PropertyInlineBytes = 40;

// The storage of a PropertySet, a base of it so that it exists before the set is made into it.
template <std::size_t Bytes> struct PropertyStorage
{
    alignas(PropertyBlockAlignment) std::byte storage[Bytes];
};

// A property set built from the table of its key type and addressed by those keys. Binding (Bind, Get)
// marks the set bound: properties may no longer be added, so bound pointers stay valid.
template <class Key>
class PropertySet : private PropertyStorage<PropertyInlineBytes<Key>>, public PropertyVariables
{
    using Storage = PropertyStorage<PropertyInlineBytes<Key>>;

public:
    // Every declared property with its default.
    explicit PropertySet(const PropertyTable<Key>& table)
        : PropertyVariables(Storage::storage, sizeof Storage::storage, table.Prototypes())
    {
    }
    // A deep copy (not bound).
    PropertySet(const PropertySet& other) : PropertyVariables(Storage::storage, sizeof Storage::storage, other) {}
    // The prototype's values, then read from the object (see PropertyVariables).
    PropertySet(const PropertySet& prototype, const nlohmann::json& object)
        : PropertyVariables(Storage::storage, sizeof Storage::storage, prototype, object)
    {
    }

    // The property under the key as kind P; the key must have been declared with that kind (or one
    // derived from it), which the table guarantees.
    template <class P> P* Get(Key key)
    {
        MarkBound();
        return Declared<P>(Find(static_cast<int>(key)));
    }
    template <class P> const P* Get(Key key) const { return Declared<P>(Find(static_cast<int>(key))); }

    // The value of the single property (or of the first value of the pair) under the key.
    template <class T> Bound<T> Bind(Key key) { return Bound<T>(&Get<Property<T>>(key)->value); }
    // A member of the property under the key, which is of kind P: Bind(Key::Velocity, &FloatPair::second).
    template <class P, class T> Bound<T> Bind(Key key, T P::*member)
    {
        return Bound<T>(&(Get<P>(key)->*member));
    }
    // The property itself.
    template <class P> Bound<P> BindProperty(Key key) { return Bound<P>(Get<P>(key)); }

private:
    // Every object of a class binds its values, so this cast is on the loading path: checked only in
    // debug builds.
    template <class P> static P* Declared(PropertyParent* property)
    {
        if (!property)
            throw std::out_of_range(InvalidKeyMessage);
        assert(dynamic_cast<P*>(property) && "the key was declared with another kind of property");
        return static_cast<P*>(property);
    }
};

} // namespace Vesk
