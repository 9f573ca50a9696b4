#pragma once

#include <nlohmann/json.hpp>

#include "core/Hash_String.hpp"

namespace Vesk
{

// What every Serialize answers: a value and where it goes in the parent object. An unnamed NamedJson
// (its name hashes like the empty text) asks the receiver to merge the members of its value into the
// parent; a named one asks it to store the value under the name. A default NamedJson (name hash 0, null
// value) is neither: it is not merged.
struct NamedJson
{
    NamedJson() = default;
    // Unnamed.
    explicit NamedJson(nlohmann::json value);
    NamedJson(const Hash_String& name, nlohmann::json value);

    bool IsUnnamed() const { return name.Hash() == EmptyTextHash; }

    Hash_String name;
    nlohmann::json value;
};

// Adds a written part to a result document: an unnamed part's members are emplaced one by one (a null
// value adds nothing), a named part is emplaced under its name. Emplacing never overwrites, so the first
// writer of a key wins; a null result becomes an object first. An unnamed part whose value is neither an
// object nor null throws the JSON library's invalid_iterator 207.
void AddNamedJson(nlohmann::json& result, const NamedJson& part);

// A copy of a with every member of b added where a lacks it (a wins). b null or empty: a copy of a. A b
// that is a non-empty array or a scalar throws invalid_iterator 207; an a that is neither null nor an
// object (while b has members) throws type_error 311.
nlohmann::json MergeJson(const nlohmann::json& a, const nlohmann::json& b);

// The JSON string "Error in IMGUI Field of ", the prefix of the editor's panel warnings.
nlohmann::json MakeImGuiErrorJson();

} // namespace Vesk
