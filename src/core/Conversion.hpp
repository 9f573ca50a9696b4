#pragma once

#include <string>

#include "core/JsonReaders.hpp"
#include "core/Property.hpp"

namespace Vesk
{

// An enumeration value kept with its text, converted by the two functions given as template arguments.
// The two need not agree: built from a text the enumeration does not know, it keeps that text (written
// back as it was read) while the value is the text function's fallback.
template <class S, class E, E (*ToEnum)(S), S (*ToString)(E)> class Conversion
{
public:
    using Enum = E;

    Conversion(E value) : value(value), text(ToString(value)) {}
    Conversion(const S& text) : value(ToEnum(text)), text(text) {}
    Conversion(const char* text) : Conversion(S(text)) {}
    // Both fields as given, unconverted (a default that has no text of its own).
    Conversion(E value, S text) : value(value), text(std::move(text)) {}
    Conversion(const Conversion&) = default;
    // Takes the other's text and recomputes the value from it.
    Conversion& operator=(const Conversion& other)
    {
        if (this != &other)
            text = other.text;
        value = ToEnum(text);
        return *this;
    }

    virtual bool DrawImGui(const std::string& label, std::int8_t id) { return PropertyParent::DrawLabel(label, id); }
    virtual S GetString() const { return text; }

    E value;
    S text;
};

// A conversion property's JSON form is its text; equality compares the values, not the texts.
template <class S, class E, E (*ToEnum)(S), S (*ToString)(E)> struct PropertyKind<Conversion<S, E, ToEnum, ToString>>
{
    using C = Conversion<S, E, ToEnum, ToString>;

    static C FromJson(const nlohmann::json& member) { return C(member.get<std::string>()); }
    static bool Read(const nlohmann::json& object, const std::string& name, C& value)
    {
        if (const nlohmann::json* member = FindMember(object, name))
        {
            C read = FromJson(*member);
            value.text = std::move(read.text);
            value.value = read.value;
        }
        return true;
    }
    static bool Write(const C& value, nlohmann::json& out)
    {
        out = value.GetString();
        return true;
    }
    static bool Equal(const C& a, const C& b) { return a.value == b.value; }
    static C Copy(const C& value) { return value; }
    static void Release(C&) {}
    static bool Draw(C& value, const std::string& name, std::int8_t id) { return value.DrawImGui(std::string(name), id); }
};

} // namespace Vesk
