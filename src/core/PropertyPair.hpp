#pragma once

#include "core/JsonReaders.hpp"
#include "core/Property.hpp"

namespace Vesk
{

// Two named values, optionally inside a named sub-object of the parent object ("Velocity": {"X", "Y"});
// without a subsection both values are members of the parent itself. The first value and name are the
// inherited Property<K> ones; `first` is bound to the inherited value in every copy.
template <class K, class V> class PropertyPair : public Property<K>
{
public:
    PropertyPair(K firstValue, const std::string* firstName, V secondValue, const std::string* secondName,
                 const std::string* subsection)
        : Property<K>(firstName, std::move(firstValue)), first(this->value), second(std::move(secondValue)),
          secondName(secondName), subsection(subsection)
    {
    }
    PropertyPair(const PropertyPair& other)
        : Property<K>(other), first(this->value), second(other.second),
          secondName(other.secondName), subsection(other.subsection)
    {
    }

    // Reads the second value, then the first; both from the subsection when there is one. A missing
    // second name traces "No Name Found for Property!" and a missing subsection "Could not find requested
    // subsection in JSON!" (level 1), answering false.
    bool Deserialize(const nlohmann::json& object) override
    {
        if (!secondName || secondName->empty())
        {
            Trace("No Name Found for Property!", 1);
            return false;
        }
        const nlohmann::json* source = &object;
        if (HasSubsection())
        {
            source = FindSubsection(object, *subsection);
            if (!source)
            {
                Trace("Could not find requested subsection in JSON!", 1);
                return false;
            }
        }
        PropertyKind<V>::Read(*source, *secondName, second);
        return Property<K>::Deserialize(*source);
    }

    NamedJson Serialize() const override
    {
        nlohmann::json document = nlohmann::json::object();
        nlohmann::json member;
        if (this->name && PropertyKind<K>::Write(first, member))
            document.emplace(*this->name, std::move(member));
        if (secondName && PropertyKind<V>::Write(second, member))
            document.emplace(*secondName, std::move(member));
        if (subsection)
            return NamedJson(Hash_String(*subsection), std::move(document));
        return NamedJson(std::move(document));
    }

    bool DrawImGui(bool showName, std::int8_t id) override
    {
        if (showName && HasSubsection())
            PropertyParent::DrawHeading(*subsection);
        return PropertyParent::DrawLabel(this->name ? *this->name : std::string(), id);
    }

    PropertyParent* Clone() const override { return new PropertyPair(*this); }
    std::size_t CopySize() const override { return BlockCopySize(*this); }
    PropertyParent* CopyAt(void* memory) const override { return new (memory) PropertyPair(*this); }

    PropertyParent& Assign(const PropertyParent& other) override
    {
        if (const PropertyPair* pair = AsSameKind(*this, other))
        {
            first = pair->first;
            second = pair->second;
        }
        return *this;
    }

    bool Equals(const PropertyParent& other) const override
    {
        if (&other == this)
            return true;
        const PropertyPair* pair = AsSameKind(*this, other);
        return pair && Equals(*pair);
    }
    bool NotEquals(const PropertyParent& other) const override { return !Equals(other); }

    virtual bool Equals(const PropertyPair& other) const
    {
        return &other == this ||
               (PropertyKind<K>::Equal(first, other.first) && PropertyKind<V>::Equal(second, other.second));
    }
    virtual bool NotEquals(const PropertyPair& other) const { return !Equals(other); }

    K& first;
    V second;
    const std::string* secondName;
    const std::string* subsection;

private:
    bool HasSubsection() const { return subsection && !subsection->empty(); }
};

} // namespace Vesk
