#include "core/PropertyVariables.hpp"

#include <algorithm>
#include <cassert>

namespace Vesk
{

PropertyVariables::PropertyVariables(std::initializer_list<std::pair<int, const PropertyParent*>> prototypes)
{
    properties_.reserve(prototypes.size());
    for (const auto& [key, prototype] : prototypes)
    {
        auto at = std::lower_bound(properties_.begin(), properties_.end(), key,
                                   [](const auto& entry, int k) { return entry.first < k; });
        if (prototype && (at == properties_.end() || at->first != key))
            properties_.insert(at, {key, prototype->Clone()});
    }
}

void PropertyVariables::Add(int key, PropertyParent* property)
{
    assert(!bound_ && "a property was added to a set whose values are bound");
    auto at = std::lower_bound(properties_.begin(), properties_.end(), key,
                               [](const auto& entry, int k) { return entry.first < k; });
    assert((at == properties_.end() || at->first != key) && "a key was added twice");
    properties_.insert(at, {key, property});
}

PropertyVariables::PropertyVariables(const PropertyVariables& other)
{
    properties_.reserve(other.properties_.size());
    for (const auto& [key, property] : other.properties_)
        properties_.emplace_back(key, property->Clone());
}

PropertyParent* PropertyVariables::Find(int key) const
{
    auto at = std::lower_bound(properties_.begin(), properties_.end(), key,
                               [](const auto& entry, int k) { return entry.first < k; });
    return at != properties_.end() && at->first == key ? at->second : nullptr;
}

PropertyVariables::PropertyVariables(const PropertyVariables& prototype, const nlohmann::json& object)
    : PropertyVariables(prototype)
{
    try
    {
        for (auto& [key, property] : properties_)
            property->Deserialize(object);
    }
    catch (...)
    {
        DeleteAll();
        throw;
    }
}

void PropertyVariables::DeleteAll()
{
    for (auto& [key, property] : properties_)
        delete property;
    properties_.clear();
}

void PropertyVariables::DeserializeAll(const nlohmann::json& object)
{
    for (auto& [key, property] : properties_)
    {
        if (!property->Deserialize(object))
            Trace("A Property could not be properly deserialized.", 1);
    }
}

nlohmann::json PropertyVariables::SerializeAll() const
{
    nlohmann::json result;
    for (const auto& [key, property] : properties_)
        AddNamedJson(result, property->Serialize());
    return result;
}

nlohmann::json PropertyVariables::SerializeDiff(const PropertyVariables& other) const
{
    nlohmann::json result;
    auto mine = properties_.begin();
    auto theirs = other.properties_.begin();
    for (; mine != properties_.end() && theirs != other.properties_.end(); ++mine, ++theirs)
    {
        if (mine->second->NotEquals(*theirs->second))
            AddNamedJson(result, mine->second->Serialize());
    }
    return result;
}

bool PropertyVariables::Equals(const PropertyVariables& other) const
{
    if (&other == this)
        return true;
    auto mine = properties_.begin();
    auto theirs = other.properties_.begin();
    for (; mine != properties_.end() && theirs != other.properties_.end(); ++mine, ++theirs)
    {
        if (mine->second->NotEquals(*theirs->second))
            return false;
    }
    return true;
}

bool PropertyVariables::DrawAll()
{
    for (auto& [key, property] : properties_)
    {
        if (!property->DrawImGui(true, -1))
            return false;
    }
    return true;
}

} // namespace Vesk
