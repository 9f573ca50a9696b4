#pragma once

#include <cassert>
#include <memory>
#include <vector>

#include "core/BlockPool.hpp"
#include "core/JsonReaders.hpp"
#include "core/Property.hpp"

namespace Vesk
{

// A list of properties of one kind E, written as a JSON array under its name. Elements read from JSON
// are clones of the prototype element, which carries the elements' own names. Owns its elements; the
// prototype, never changed once made, is shared by the copies of a list.
template <class E> class PropertyVector : public PropertyParent
{
public:
    PropertyVector(const std::string* name, const E& prototype)
        : name(name), prototype(Cast(prototype.Clone()))
    {
    }
    PropertyVector(const PropertyVector& other) : PropertyParent(), name(other.name), prototype(other.prototype)
    {
        CopyElements(other);
    }
    PropertyVector& operator=(const PropertyVector&) = delete;
    ~PropertyVector() override { Clear(); }

    void Clear()
    {
        for (E* element : elements)
            delete element;
        elements.clear();
    }

    // Clears, then appends a clone of each element of the other list.
    void CopyElements(const PropertyVector& other)
    {
        Clear();
        elements.reserve(other.elements.size());
        for (const E* element : other.elements)
            elements.push_back(Cast(element->Clone()));
    }

    // A new element cloned from the prototype, appended and owned by the list.
    E* Append()
    {
        elements.push_back(Cast(prototype->Clone()));
        return elements.back();
    }

    // Replaces the list with the array under the name (the value itself for a nameless list): one
    // prototype clone read from each array element. A missing member traces "Could not find requested
    // subsection in JSON!" (level 1); a member that is not an array answers false; both leave the list as
    // it was. An element that answers false stops the reading (it stays in the list).
    bool Deserialize(const nlohmann::json& object) override
    {
        const nlohmann::json* array = &object;
        if (name && !name->empty())
        {
            array = FindSubsection(object, *name);
            if (!array)
            {
                Trace("Could not find requested subsection in JSON!", 1);
                return false;
            }
        }
        if (!array->is_array())
            return false;
        Clear();
        for (const auto& member : *array)
        {
            if (!Append()->Deserialize(member))
                return false;
        }
        return true;
    }

    // An array of the elements' written forms (null when the list is empty); an unnamed element whose
    // value holds a member under the empty key contributes that member's bare value.
    NamedJson Serialize() const override
    {
        nlohmann::json array;
        for (const E* element : elements)
        {
            NamedJson part = element->Serialize();
            if (part.IsUnnamed())
            {
                if (part.value.is_object() && part.value.contains(""))
                    array.push_back(part.value[""]);
                else
                    array.push_back(std::move(part.value));
            }
            else
            {
                array.push_back(nlohmann::json{{part.name.str(), std::move(part.value)}});
            }
        }
        if (name)
            return NamedJson(Hash_String(*name), std::move(array));
        return NamedJson(std::move(array));
    }

    bool DrawImGui(bool showName, std::int8_t id) override
    {
        if (showName && name && !name->empty())
            PropertyParent::DrawHeading(*name);
        std::int8_t elementId = id < 0 ? 0 : id;
        for (E* element : elements)
        {
            if (!element->DrawImGui(true, elementId++))
                return false;
        }
        return true;
    }

    PropertyParent* Clone() const override { return new PropertyVector(*this); }
    std::size_t CopySize() const override { return BlockCopySize(*this); }
    PropertyParent* CopyAt(void* memory) const override { return new (memory) PropertyVector(*this); }

    PropertyParent& Assign(const PropertyParent& other) override
    {
        if (const PropertyVector* list = AsSameKind(*this, other))
        {
            prototype = list->prototype;
            CopyElements(*list);
            name = list->name;
        }
        return *this;
    }

    bool Equals(const PropertyParent& other) const override { return !NotEquals(other); }

    bool NotEquals(const PropertyParent& other) const override
    {
        if (&other == this)
            return false;
        const PropertyVector* list = AsSameKind(*this, other);
        if (!list || list->elements.size() != elements.size())
            return true;
        for (std::size_t i = 0; i < elements.size(); ++i)
        {
            if (!elements[i]->Equals(*list->elements[i]))
                return true;
        }
        return false;
    }

    // The elements in order (their pointers in a small block: every object of a level has lists).
    std::vector<E*, SmallBlockAllocator<E*>> elements;
    const std::string* name;
    std::shared_ptr<const E> prototype;

private:
    // A clone of an E is an E.
    static E* Cast(PropertyParent* clone)
    {
        assert(dynamic_cast<E*>(clone));
        return static_cast<E*>(clone);
    }
};

} // namespace Vesk
