#pragma once

#include <chrono>
#include <cstdint>
#include <future>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/FileUtilities.hpp"
#include "core/Hash_String.hpp"

namespace Vesk
{

class GameObject;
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
    // Waits for a running load or save.
    ~SerialSystem();

    // The serial system of the running game (set by the game logic system), or null.
    static SerialSystem*& Instance();

    // A scene's files.
    struct FilePair
    {
        Hash_String level;
        Hash_String archetypes;
    };

    // Makes the pair the current files, swaps the buffers (the shown one becomes the back buffer and
    // receives the scene) and loads the pair into the new back buffer: on a task when asynchronous (the
    // back buffer's objects are cleared first), else at once. With archetypes the back buffer's archetypes
    // are replaced; without, the level is rebuilt from the ones it holds. Must not be called while a load
    // is pending (the scene flow keeps requests until the load is collected).
    void LoadLevel(const FilePair& files, bool withArchetypes, bool asynchronous);
    // The bodies of a load: archetypes then level, or the level only.
    void LoadBoth(const FilePair& files);
    void LoadLevelOnly(const FilePair& files);
    // The per-frame poll: waits up to the poll wait for a running load; once it has finished, activates
    // the loaded buffer, swaps it to the front and sends "LOADING_END". A load that threw is reported
    // ("CheckThreads: Loading thread threw an error!" on stdout and as a level-1 trace, then what it threw
    // on the error stream: the file and the reader's reason) and what it built is shown all the same.
    // Also collects a finished save.
    void CheckThreads();
    // Whether a load has been started and not yet collected.
    bool LoadPending() const { return loadFuture_.valid(); }
    // Builds the shown scene's documents and writes them on a task. Refused (level-1 trace) while a load is
    // pending: the current files are then those of the scene being loaded.
    void SaveLevel();
    // The body of the saving task.
    void SaveBoth(const FilePair& files, const nlohmann::json& level, const nlohmann::json& archetypes);
    // Waits for a running load and save (at shutdown, before any system goes away).
    void WaitForTasks();

    std::chrono::milliseconds pollWait{10};

    enum FileMode
    {
        Level = 0,
        Archetypes = 1
    };

    // Reads one file into the back buffer. Failures are traced ("Serializer: Failed to open " + name, a
    // document without its "Scene" or "Archetypes" array) and told on the error stream as one line
    // "<file>: <why>" (also once per archetype name a level asks for and no archetype has, and for an
    // element without "Archetype" other than the {"Empty": 0} of an empty level). A JSON syntax or type
    // error, or any other error of the reading, ends it with a std::runtime_error whose text is
    // "<file>: " and the reader's message (the load's handler writes it to the error stream). One call at a
    // time (the file's bytes are read into pages the system keeps for the next call).
    void LoadFile(const Hash_String& name, int mode);
    // One archetype per element, appended to the back buffer's archetypes.
    void LoadArchetypes(const nlohmann::json& array);

    // What CreateObject made of an element.
    enum class Created
    {
        Done,            // an object or a tile map (or an object the buffer refused, destroyed)
        NoArchetypeName, // no "Archetype" text: left out
        UnknownArchetype // no archetype of that name in the back buffer: left out
    };
    // One "Scene" element: an object built from its archetype, or a tile map with its tiles.
    Created CreateObject(const nlohmann::json& element);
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
    // LoadFile's reading of the parsed document of the file at path (its "Scene" elements are released
    // as their objects are built).
    void ReadDocument(const Hash_String& name, const std::string& path, nlohmann::json& document, int mode);
    // Runs a load body as the loading task: object registrations it makes are held until collected.
    void RunLoad(const FilePair& files, bool withArchetypes);

    SceneBuffers& buffers_;
    std::string dataFolder_;
    // The bytes of the file LoadFile reads, kept between loads (only LoadFile touches them).
    FileBytes fileBytes_;
    // While a level's elements are read: the back buffer's archetypes by the hash of their names, in list
    // order among equal names (a level asks for one archetype per element, and walking the archetypes'
    // own memory for each would cost a cache miss per archetype passed).
    std::vector<std::pair<std::uint32_t, GameObject*>> archetypesByName_;
    // The first back-buffer archetype of the name (through the index while it is filled), or null.
    GameObject* IndexedArchetype(const Hash_String& name) const;
    std::future<void> loadFuture_;
    std::future<void> saveFuture_;
};

} // namespace Vesk
