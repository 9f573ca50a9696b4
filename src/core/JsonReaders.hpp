#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Vesk
{

// The JSON value readers properties are built on. Each takes the object that holds the member and the
// member's key: when the object is a JSON object with that member, the member is converted, stored in out
// and the answer is true; otherwise out is left alone and the answer is false. A member of the wrong type
// throws the JSON library's type_error 302 ("type must be number, but is ...", "... boolean ...",
// "... array ...") and leaves out unchanged.
//
// Numbers: integers convert exactly or keep their low 32 bits (a JSON -1 read as unsigned is 4294967295);
// floats are truncated toward zero and saturate at the target's range (never an undefined conversion);
// booleans read as 0 or 1.

bool GetSubsection(const nlohmann::json& object, const std::string& key, nlohmann::json& out);
// The member of that name of an object, or null (also when the value is not an object); nothing is copied.
// The objects of level files have a handful of members and most looked-up names are absent, so a small
// object is scanned, comparing lengths before texts, instead of searched.
inline const nlohmann::json* FindMember(const nlohmann::json& object, const std::string& key)
{
    if (!object.is_object())
        return nullptr;
    const auto& members = object.get_ref<const nlohmann::json::object_t&>();
    if (members.size() <= 8)
    {
        for (const auto& [name, member] : members)
        {
            if (name.size() == key.size() && name == key)
                return &member;
        }
        return nullptr;
    }
    auto it = members.find(key);
    return it == members.end() ? nullptr : &it->second;
}
inline const nlohmann::json* FindSubsection(const nlohmann::json& object, const std::string& key)
{
    return FindMember(object, key);
}

bool ReadFloat(const nlohmann::json& object, const std::string& key, float& out);
bool ReadBool(const nlohmann::json& object, const std::string& key, bool& out);
bool ReadInt(const nlohmann::json& object, const std::string& key, int& out);
bool ReadUnsigned(const nlohmann::json& object, const std::string& key, unsigned& out);
// Replaces the whole list.
bool ReadIntVector(const nlohmann::json& object, const std::string& key, std::vector<int>& out);

// The conversions themselves, for a value already taken out of its object.
float JsonToFloat(const nlohmann::json& value);
bool JsonToBool(const nlohmann::json& value);
int JsonToInt(const nlohmann::json& value);
unsigned JsonToUnsigned(const nlohmann::json& value);
std::vector<int> JsonToIntVector(const nlohmann::json& value);

} // namespace Vesk
