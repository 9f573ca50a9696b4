#pragma once

#include <array>
#include <type_traits>

#include "core/JsonReaders.hpp"
#include "core/Property.hpp"

namespace Vesk
{

// N named values of one type inside a named sub-object (a colour's four channels, a scene record's three
// names); an empty subsection puts them in the parent object itself. Unlike a single value, an absent
// element makes reading answer false.
template <class T, std::size_t N> class PropertyArray : public PropertyParent
{
public:
    PropertyArray(const std::string* subsection, std::array<const std::string*, N> names, std::array<T, N> values)
        : subsection(subsection), names(names), values(std::move(values))
    {
    }

    // Elements are read in order; the first absent one ends the reading (answer false): earlier ones hold
    // their new values. A missing subsection traces "Could not find requested subsection in JSON!".
    bool Deserialize(const nlohmann::json& object) override
    {
        const nlohmann::json* source = &object;
        if (!subsection->empty())
        {
            source = FindSubsection(object, *subsection);
            if (!source)
            {
                Trace("Could not find requested subsection in JSON!", 1);
                return false;
            }
        }
        if (!source->is_object())
            return false;
        for (std::size_t i = 0; i < N; ++i)
        {
            const nlohmann::json* member = FindMember(*source, *names[i]);
            if (!member)
                return false;
            values[i] = PropertyKind<T>::FromJson(*member);
        }
        return true;
    }

    NamedJson Serialize() const override
    {
        nlohmann::json document = nlohmann::json::object();
        for (std::size_t i = 0; i < N; ++i)
        {
            nlohmann::json member;
            if (PropertyKind<T>::Write(values[i], member))
                document.emplace(*names[i], std::move(member));
        }
        return NamedJson(Hash_String(*subsection), std::move(document));
    }

    bool DrawImGui(bool showName, std::int8_t id) override
    {
        if (showName && !subsection->empty())
            PropertyParent::DrawHeading(*subsection);
        std::int8_t elementId = id < 0 ? 0 : id;
        for (std::size_t i = 0; i < N; ++i, ++elementId)
        {
            if (!PropertyParent::DrawLabel(*names[i], elementId))
                return false;
        }
        return true;
    }

    PropertyParent* Clone() const override { return new PropertyArray(*this); }
    std::size_t CopySize() const override { return BlockCopySize(*this); }
    PropertyParent* CopyAt(void* memory) const override { return new (memory) PropertyArray(*this); }
    bool CopiesAsBytes() const override { return BlockCopiesAsBytes(*this, std::is_trivially_copyable_v<T>); }

    PropertyParent& Assign(const PropertyParent& other) override
    {
        if (const PropertyArray* array = AsSameKind(*this, other))
            values = array->values;
        return *this;
    }

    bool Equals(const PropertyParent& other) const override
    {
        if (&other == this)
            return true;
        const PropertyArray* array = AsSameKind(*this, other);
        if (!array)
            return false;
        for (std::size_t i = 0; i < N; ++i)
        {
            if (!PropertyKind<T>::Equal(values[i], array->values[i]))
                return false;
        }
        return true;
    }
    bool NotEquals(const PropertyParent& other) const override { return !Equals(other); }

    const std::string* subsection;
    std::array<const std::string*, N> names;
    std::array<T, N> values;
};

} // namespace Vesk
