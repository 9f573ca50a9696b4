#include "core/SceneList.hpp"

#include "core/FileUtilities.hpp"
#include "core/MessageData.hpp"

namespace Vesk
{

const PropertyTable<SceneListKey>& SceneList::Table()
{
    // Each record's three names are members of its own array element (an empty section).
    static const PropertyTable<SceneListKey> table{
        {SceneListKey::Files,
         {"Files", "", "Name", "File", "Archetypes"},
         [](const auto& names) {
             return new PropertyVector<Record>(names[0], Record(names[1], {names[2], names[3], names[4]}, {}));
         }},
    };
    return table;
}

void SceneList::Read(const std::string& path)
{
    auto stream = OpenReadFile(path);
    if (!stream)
    {
        Trace("Scenes.json File not found in SceneManager.", 1);
        return;
    }
    nlohmann::json document;
    *stream >> document;
    files->Deserialize(document);
    for (const Record* record : files->elements)
        table.emplace(record->values[0], std::make_pair(record->values[1], record->values[2]));
}

const std::pair<Hash_String, Hash_String>* SceneList::Find(const Hash_String& scene) const
{
    auto it = table.find(scene);
    return it == table.end() ? nullptr : &it->second;
}

} // namespace Vesk
