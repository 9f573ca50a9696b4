/*
 * Turns the scene list file into a lookup from scene name to its two files. Read parses the
 * document, lets the bound "Files" property read the records, and copies their values into the
 * table that Find searches. An empty `failure` is the sign of success, so each early return in
 * Read sets it first.
 */
#include "core/SceneList.hpp"

#include <iostream>

#include "core/FileUtilities.hpp"
#include "core/MessageData.hpp"
#include "platform/files/ReadFailure.hpp"

namespace Vesk
{

const PropertyTable<SceneListKey>& SceneList::Table()
{
    // Each record's three names are members of its own array element (an empty section).
    static const PropertyTable<SceneListKey> table{
        {SceneListKey::Files,
         {"Files", "", "Name", "File", "Archetypes"},
         [](const auto& names) {
             // The order of the names fixes the order of a record's values: 0 is "Name", 1 is
             // "File", 2 is "Archetypes". Read picks the values by these indices.
             return new PropertyVector<Record>(names[0], Record(names[1], {names[2], names[3], names[4]}, {}));
         }},
    };
    return table;
}

void SceneList::Read(const std::string& path)
{
    failure.clear();
    auto stream = OpenReadFile(path);
    if (!stream)
    {
        Trace("Scenes.json File not found in SceneManager.", 1);
        failure = Platform::WhyUnreadable(path);
        // The reason can come back empty, which a caller would take for success.
        if (failure.empty())
            failure = "it cannot be opened";
        return;
    }
    try
    {
        const nlohmann::json document = nlohmann::json::parse(*stream);
        if (!document.is_object())
        {
            failure = "it is not a JSON object";
            return;
        }
        const bool complete = files->Deserialize(document);
        const auto list = document.find("Files");
        // Deserialize answers false for a missing array as well as for a bad entry. Ruling out the
        // first here guarantees at least one appended element below, so entry - 1 cannot wrap.
        if (list == document.end() || !list->is_array())
        {
            failure = "it has no \"Files\" array";
            return;
        }
        if (!complete)
        {
            // The entry that stopped the reading is the last one appended.
            const std::size_t entry = files->elements.size();
            // Entries are counted from 1 in the message: if the third one fails, entry is 3 and
            // its JSON is at index 2. An element that is not an object is reported as lacking
            // "Name", the first key tried.
            const nlohmann::json& element = (*list)[entry - 1];
            const char* missing = "Archetypes";
            for (const char* key : {"Name", "File", "Archetypes"})
            {
                if (!element.is_object() || !element.contains(key))
                {
                    missing = key;
                    break;
                }
            }
            std::cerr << path << ": entry " << entry << " of \"Files\" has no \"" << missing
                      << "\"; it and the entries after it are left out." << std::endl;
        }
    }
    catch (const nlohmann::json::exception& error)
    {
        // A type error can strike after some records were appended; they are dropped so that no
        // half-read list remains.
        files->Clear();
        failure = error.what();
        return;
    }
    for (const Record* record : files->elements)
        table.emplace(record->values[0], std::make_pair(record->values[1], record->values[2]));
}

const std::pair<Hash_String, Hash_String>* SceneList::Find(const Hash_String& scene) const
{
    auto it = table.find(scene);
    return it == table.end() ? nullptr : &it->second;
}

} // namespace Vesk
