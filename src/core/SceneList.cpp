#include "core/SceneList.hpp"

#include "core/FileUtilities.hpp"
#include "core/MessageData.hpp"

namespace Vesk
{
namespace
{

SceneList::Record MakeRecord()
{
    auto name = [](int key) { return SceneList::PropertyNames(key); };
    static const std::string noSection;
    return SceneList::Record(&noSection, {name(1), name(2), name(3)}, {});
}

} // namespace

const std::string* SceneList::PropertyNames(int key)
{
    static const PropertyNameTable table{{0, "Files"}, {1, "Name"}, {2, "File"}, {3, "Archetypes"}};
    return table.Get(key);
}

SceneList::SceneList() : files(PropertyNames(0), MakeRecord()) {}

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
    files.Deserialize(document);
    for (const Record* record : files.elements)
        table.emplace(record->values[0], std::make_pair(record->values[1], record->values[2]));
}

const std::pair<Hash_String, Hash_String>* SceneList::Find(const Hash_String& scene) const
{
    auto it = table.find(scene);
    return it == table.end() ? nullptr : &it->second;
}

} // namespace Vesk
