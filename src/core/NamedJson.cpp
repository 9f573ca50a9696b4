#include "core/NamedJson.hpp"

namespace Vesk
{

NamedJson::NamedJson(nlohmann::json value) : name(""), value(std::move(value)) {}

NamedJson::NamedJson(const Hash_String& name, nlohmann::json value) : name(name), value(std::move(value)) {}

void AddNamedJson(nlohmann::json& result, const NamedJson& part)
{
    if (part.IsUnnamed())
    {
        if (part.value.is_null())
            return;
        for (auto it = part.value.begin(); it != part.value.end(); ++it)
            result.emplace(it.key(), it.value()); // key() throws for a value that is not an object
    }
    else
    {
        result.emplace(part.name.str(), part.value);
    }
}

nlohmann::json MergeJson(const nlohmann::json& a, const nlohmann::json& b)
{
    nlohmann::json result = a;
    if (b.empty())
        return result;
    for (auto it = b.begin(); it != b.end(); ++it)
        result.emplace(it.key(), it.value()); // key() throws for a b that is not an object
    return result;
}

nlohmann::json MakeImGuiErrorJson() { return "Error in IMGUI Field of "; }

} // namespace Vesk
