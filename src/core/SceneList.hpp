#pragma once

#include <map>
#include <string>
#include <utility>

#include "core/Hash_String.hpp"
#include "core/PropertyTable.hpp"

namespace Vesk
{

enum class SceneListKey
{
    Files
};

// The scene table read from "Scenes.json": {"Files": [{"Name", "File", "Archetypes"}]}, each scene name
// with its level file and archetype file. A name listed twice keeps its first entry.
class SceneList
{
public:
    using Record = PropertyArray<Hash_String, 3>;

    SceneList() = default;

    // "Files": a list of records {"Name", "File", "Archetypes"}.
    static const PropertyTable<SceneListKey>& Table();

    // Reads the scene list file. The first entry that lacks a key ends the reading (the entries before it
    // are kept, and the error stream says which entry lacks which key). A file the list cannot come from
    // leaves the table empty and `failure` saying why: a missing or unreadable file (also the trace
    // "Scenes.json File not found in SceneManager."), a document that is not JSON (empty, cut off) or not
    // an object, no "Files" array, or a member of the wrong type (the JSON library's message). Never
    // throws a JSON error.
    void Read(const std::string& path);

    // The level and archetype files of a scene, or null for a name the list does not hold.
    const std::pair<Hash_String, Hash_String>* Find(const Hash_String& scene) const;
    bool Contains(const Hash_String& scene) const { return Find(scene) != nullptr; }

    // Why the last Read gave no list; empty when it read one.
    std::string failure;

    PropertySet<SceneListKey> properties{Table()};
    Bound<PropertyVector<Record>> files = properties.BindProperty<PropertyVector<Record>>(SceneListKey::Files);
    std::map<Hash_String, std::pair<Hash_String, Hash_String>> table;
};

} // namespace Vesk
