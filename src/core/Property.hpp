#pragma once

#include <cstdint>
#include <new>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/Hash_String.hpp"
#include "core/JsonReaders.hpp"
#include "core/MessageData.hpp"
#include "core/PropertyParent.hpp"

namespace Vesk
{

// How a Property<T> reads, writes, compares, copies and shows its value. Each value type a property can
// hold has one specialisation with these static members:
//   bool Read(const json& object, const std::string& name, T& value)  -- the Deserialize of a named property
//   bool Write(const T& value, json& out)                            -- false: nothing is written
//   bool Equal(const T& a, const T& b)
//   T Copy(const T& value); void Release(T& value)                    -- ownership of the value
//   bool Draw(T& value, const std::string& name, std::int8_t id)
// and, optionally, `static constexpr bool CopiesAsBytes`: a copy of a value is its bytes (as for plain
// values; false when absent).
// A type without a specialisation cannot be a property.
template <class T> struct PropertyKind;

// Plain value kinds: the member is read with a converter, absent members keep the value.
template <class T, T (*Convert)(const nlohmann::json&)> struct PlainPropertyKind
{
    static constexpr bool CopiesAsBytes = std::is_trivially_copyable_v<T>;

    // Converts a member already found (throws the JSON library's type_error for the wrong type).
    static T FromJson(const nlohmann::json& member) { return Convert(member); }

    static bool Read(const nlohmann::json& object, const std::string& name, T& value)
    {
        if (const nlohmann::json* member = FindMember(object, name))
            value = Convert(*member);
        return true;
    }
    static bool Write(const T& value, nlohmann::json& out)
    {
        out = value;
        return true;
    }
    static bool Equal(const T& a, const T& b) { return a == b; }
    static T Copy(const T& value) { return value; }
    static void Release(T&) {}
    static bool Draw(T&, const std::string& name, std::int8_t id) { return PropertyParent::DrawLabel(name, id); }
};

template <> struct PropertyKind<bool> : PlainPropertyKind<bool, JsonToBool> {};
template <> struct PropertyKind<int> : PlainPropertyKind<int, JsonToInt> {};
template <> struct PropertyKind<unsigned> : PlainPropertyKind<unsigned, JsonToUnsigned> {};
template <> struct PropertyKind<float> : PlainPropertyKind<float, JsonToFloat>
{
    static bool Write(const float& value, nlohmann::json& out)
    {
        out = static_cast<double>(value);
        return true;
    }
};

// Strings are hashed where the document holds them; anything else throws get<std::string>'s type_error.
inline Hash_String JsonToHashString(const nlohmann::json& value)
{
    return value.is_string() ? Hash_String(value.get_ref<const std::string&>()) : Hash_String(value.get<std::string>());
}
template <> struct PropertyKind<Hash_String> : PlainPropertyKind<Hash_String, JsonToHashString>
{
    static bool Write(const Hash_String& value, nlohmann::json& out)
    {
        out = value.str();
        return true;
    }
};

template <> struct PropertyKind<std::vector<int>> : PlainPropertyKind<std::vector<int>, JsonToIntVector> {};

// One named value. The name points into the owning class's PropertyTable and is never owned; a
// null name means the property has no name (it then reads nothing and traces).
template <class T> class Property : public PropertyParent
{
public:
    using Kind = PropertyKind<T>;

    explicit Property(const std::string* name, T value = T{}) : value(std::move(value)), name(name) {}
    Property(const Property& other) : PropertyParent(), value(Kind::Copy(other.value)), name(other.name) {}
    Property& operator=(const Property&) = delete;
    ~Property() override { Kind::Release(value); }

    bool Deserialize(const nlohmann::json& object) override
    {
        if (!name)
        {
            Trace("No Name Found for Property!", 2);
            return false;
        }
        return Kind::Read(object, *name, value);
    }

    NamedJson Serialize() const override
    {
        nlohmann::json document;
        nlohmann::json member;
        if (name && Kind::Write(value, member))
            document.emplace(*name, std::move(member));
        return NamedJson(std::move(document));
    }

    bool DrawImGui(bool, std::int8_t id) override
    {
        static const std::string unnamed;
        return Kind::Draw(value, name ? *name : unnamed, id);
    }

    PropertyParent* Clone() const override { return new Property(*this); }
    std::size_t CopySize() const override { return BlockCopySize(*this); }
    PropertyParent* CopyAt(void* memory) const override { return new (memory) Property(*this); }
    bool CopiesAsBytes() const override
    {
        if constexpr (requires { Kind::CopiesAsBytes; })
            return BlockCopiesAsBytes(*this, Kind::CopiesAsBytes);
        else
            return false;
    }

    PropertyParent& Assign(const PropertyParent& other) override
    {
        if (const Property* same = AsSameKind(*this, other))
        {
            T copy = Kind::Copy(same->value);
            Kind::Release(value);
            value = std::move(copy);
        }
        return *this;
    }

    bool Equals(const PropertyParent& other) const override
    {
        if (&other == this)
            return true;
        const Property* same = AsSameKind(*this, other);
        return same && Kind::Equal(value, same->value);
    }

    bool NotEquals(const PropertyParent& other) const override { return !Equals(other); }

    T value;
    const std::string* name;
};

} // namespace Vesk
