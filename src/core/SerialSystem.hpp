#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "core/Hash_String.hpp"

namespace Vesk
{

class SceneBuffer;
struct SceneBuffers;

// Reads and writes the scene files of the data folder: archetype files (full-form objects), level files
// (camera and light sections, override-form objects and tile maps) into the back buffer, and level and
// archetype documents built from the front buffer.
//
// Threads: LoadFile and what it calls run on the level-loading task and touch only the back buffer (plus
// the locked camera, lighting and bus state); the Build functions run on the main thread.
class SerialSystem
{
public:
    // The folder every file name is taken relative to.
    static constexpr const char* DataFolder = "./Kolt_Assets/Data_Assets/";

    explicit SerialSystem(SceneBuffers& buffers, std::string dataFolder = DataFolder);

    enum FileMode
    {
        Level = 0,
        Archetypes = 1
    };

    // Reads one file into the back buffer. Failures are traced ("Serializer: Failed to open " + name, a
    // document without its "Scene" or "Archetypes" array); a JSON syntax or type error throws.
    void LoadFile(const Hash_String& name, int mode);
    // One archetype per element, appended to the back buffer's archetypes.
    void LoadArchetypes(const nlohmann::json& array);
    // One "Scene" element: an object built from its archetype, or a tile map with its tiles.
    void CreateObject(const nlohmann::json& element);
    // The collider objects of the back buffer's midground tile maps.
    void BuildTileMapColliders();

    // Writes a document (indent 2) to a file of the data folder, through a temporary file that replaces
    // the target only once it is completely written: a failed write is traced and keeps the old file.
    // Answers whether the file was written.
    bool SaveFile(const Hash_String& name, const nlohmann::json& document);
    // The level document of the front buffer (tiles folded back into their maps).
    nlohmann::json BuildLevelJson();
    // The archetype document of the front buffer.
    nlohmann::json BuildArchetypesJson();

    // The full path of a data file; empty for a name that is not a plain name inside the data folder (an
    // absolute path or one with a ".." component).
    std::string DataPath(const std::string& name) const;

    SceneBuffer& Back();
    SceneBuffer& Front();

    const std::string& Folder() const { return dataFolder_; }

    Hash_String levelFile;
    Hash_String archetypeFile;

private:
    SceneBuffers& buffers_;
    std::string dataFolder_;
};

} // namespace Vesk
