#include "core/PropertyVariables.hpp"

namespace Vesk
{

PropertyVariables::PropertyVariables(std::initializer_list<std::pair<int, const PropertyParent*>> prototypes)
{
    for (const auto& [key, prototype] : prototypes)
    {
        if (prototype && !properties_.count(key))
            properties_.emplace(key, prototype->Clone());
    }
}

PropertyVariables::PropertyVariables(const PropertyVariables& other)
{
    for (const auto& [key, property] : other.properties_)
        properties_.emplace(key, property->Clone());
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
