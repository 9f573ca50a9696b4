/*
 * Moves scenes between JSON files and a pair of scene buffers. LoadLevel swaps the buffers first
 * and fills the one now at the back, at once or on a task; a task's result reaches the front when
 * CheckThreads collects it, while the synchronous path leaves the scene in the back buffer.
 * SaveLevel turns the front buffer into JSON on the calling thread and hands the documents to a
 * second task. The two futures keep this apart: LoadLevel waits for both before swapping, and a
 * save is refused while a load is uncollected. Archetypes are read before the level, because scene
 * elements are built from them.
 */
#include "core/SerialSystem.hpp"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <set>
#include <stdexcept>
#include <sstream>
#include <system_error>

#include "core/EventSystem.hpp"
#include "core/FileUtilities.hpp"
#include "core/GameObject.hpp"
#include "core/JsonReaders.hpp"
#include "core/LoaderHooks.hpp"
#include "core/MessageData.hpp"
#include "core/SceneBuffer.hpp"
#include "core/TileMap.hpp"
#include "platform/files/ReadFailure.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;

// The order is left, right, bottom, top, and the loader hooks receive the array in that order. The
// values come from the camera settings, so they belong to the new level only once ReadDocument has
// read that section.
std::array<float, 4> LevelBounds(const SceneBuffer& buffer)
{
    const CameraSettings& camera = buffer.cameraSettings;
    return {camera.BorderLeft(), camera.BorderRight(), camera.BorderBottom(), camera.BorderTop()};
}

// Walks the list in order, so among archetypes of equal name the first one wins; null when none
// matches.
GameObject* FindArchetype(const SceneBuffer& buffer, const Hash_String& name)
{
    for (GameObject* archetype : buffer.archetypes)
    {
        if (archetype->Name() == name)
            return archetype;
    }
    return nullptr;
}

// One line on the error stream for a scene file that could not give what it should: "<file>: <why>".
// Written whole, since the loading task writes it while the main thread may write too.
void ReportFileFailure(const std::string& file, const std::string& why)
{
    std::cerr << (file + ": " + why + "\n") << std::flush;
}

// After the load's failure line: the file and the reader's reason, carried by what the load threw.
void ReportLoadException(const std::exception& error)
{
    std::cout << "CheckThreads: Loading thread threw an error!" << std::endl;
    Trace("CheckThreads: Loading thread threw an error!", 1);
    std::cerr << (std::string(error.what()) + "\n") << std::flush;
}

// Looks at whole path components: "maps/../a.json" is refused, while "maps/a..b.json" passes, and
// so does a name in a subfolder.
bool IsPlainName(const std::string& name)
{
    if (name.empty() || name.front() == '/' || name.front() == '\\')
        return false;
    for (const auto& part : std::filesystem::path(name))
    {
        if (part == "..")
            return false;
    }
    return true;
}

} // namespace

SerialSystem::SerialSystem(SceneBuffers& buffers, std::string dataFolder)
    : buffers_(buffers), dataFolder_(std::move(dataFolder))
{
}

SerialSystem::~SerialSystem()
{
    // The tasks captured this and use its members, so they have to end before the members are
    // destroyed.
    WaitForTasks();
    // Another system may have been installed meanwhile; its pointer must survive the end of this
    // one.
    if (Instance() == this)
        Instance() = nullptr;
}

SerialSystem*& SerialSystem::Instance()
{
    static SerialSystem* instance = nullptr;
    return instance;
}

void SerialSystem::LoadLevel(const FilePair& files, bool withArchetypes, bool asynchronous)
{
    WaitForTasks(); // never swap buffers under a running task
    // Kept because SaveLevel writes back to the files of the last requested scene.
    levelFile = files.level;
    archetypeFile = files.archetypes;
    buffers_.Swap();
    if (asynchronous)
    {
        // Done on the calling thread before the task exists, so the two never work on the back
        // buffer together.
        Back().Clear();
        // The file names are captured by copy, since the caller's pair may be gone while the task
        // runs. Storing the future is what makes LoadPending true.
        loadFuture_ = std::async(std::launch::async, [this, files, withArchetypes] { RunLoad(files, withArchetypes); });
        return;
    }
    // A failure ends here as a report; whatever was built before it stays in the back buffer.
    try
    {
        if (withArchetypes)
            LoadBoth(files);
        else
            LoadLevelOnly(files);
    }
    catch (const std::exception& error)
    {
        ReportLoadException(error);
    }
}

void SerialSystem::RunLoad(const FilePair& files, bool withArchetypes)
{
    EventSystem::HoldObjectListenersOnThisThread(true);
    // A destructor lifts the hold, so a load that throws lifts it too. Registrations made
    // meanwhile stay held until CheckThreads releases them.
    struct Release
    {
        ~Release() { EventSystem::HoldObjectListenersOnThisThread(false); }
    } release;
    if (withArchetypes)
        LoadBoth(files);
    else
        LoadLevelOnly(files);
}

void SerialSystem::LoadBoth(const FilePair& files)
{
    // LoadArchetypes only appends. Archetypes left from the previous scene would come first in the
    // list and win over new ones of the same name.
    Back().ClearArchetypes();
    // A file that cannot be opened is only reported, and the level is still read; a parse error
    // throws and skips the level.
    LoadFile(files.archetypes, Archetypes);
    LoadFile(files.level, Level);
}

void SerialSystem::LoadLevelOnly(const FilePair& files) { LoadFile(files.level, Level); }

void SerialSystem::CheckThreads()
{
    // An empty future must not be waited on, hence valid first. While a load runs, this can hold
    // up the frame for as long as pollWait.
    if (loadFuture_.valid() && loadFuture_.wait_for(pollWait) == std::future_status::ready)
    {
        try
        {
            // Empties the future, even when it rethrows what the task threw, so LoadPending is
            // false from here on.
            loadFuture_.get();
        }
        catch (const std::exception& error)
        {
            ReportLoadException(error);
        }
        // The object registrations the task made may take effect now that its objects are ours.
        EventSystem::ReleaseHeldObjectListeners();
        // Activation has to come before the swap, because Back() names the loaded buffer only
        // until then. A failed load passes through the same steps with what it managed to build.
        Back().Activate();
        buffers_.Swap();
        (new SceneMessageData(Hash_String("LOADING_END")))->Send();
    }
    if (saveFuture_.valid() && saveFuture_.wait_for(pollWait) == std::future_status::ready)
        saveFuture_.get();
}

void SerialSystem::SaveLevel()
{
    if (LoadPending())
    {
        Trace("Serializer: a save was refused while a level is loading.", 1);
        return;
    }
    // Two saves at once would write the same temporary files.
    if (saveFuture_.valid())
        saveFuture_.wait();
    // Both documents are built before the task starts and then moved into it, so the task reads
    // nothing of the front buffer, which may change again from the next frame on.
    json level = BuildLevelJson();
    json archetypes = BuildArchetypesJson();
    const FilePair files{levelFile, archetypeFile};
    saveFuture_ = std::async(std::launch::async, [this, files, level = std::move(level),
                                                  archetypes = std::move(archetypes)] {
        SaveBoth(files, level, archetypes);
    });
}

void SerialSystem::SaveBoth(const FilePair& files, const json& level, const json& archetypes)
{
    // The files are written independently: a level that SaveFile could not write does not hold
    // back the archetypes.
    SaveFile(files.level, level);
    SaveFile(files.archetypes, archetypes);
}

void SerialSystem::WaitForTasks()
{
    // Waiting neither collects a result nor rethrows an error. A finished load stays pending until
    // CheckThreads takes it.
    if (loadFuture_.valid())
        loadFuture_.wait();
    if (saveFuture_.valid())
        saveFuture_.wait();
}

SceneBuffer& SerialSystem::Back() { return buffers_.Back(); }
SceneBuffer& SerialSystem::Front() { return buffers_.Front(); }

std::string SerialSystem::DataPath(const std::string& name) const
{
    // Folder and name are joined as they stand, so dataFolder_ has to end in a separator.
    return IsPlainName(name) ? dataFolder_ + name : std::string();
}

void SerialSystem::LoadFile(const Hash_String& name, int mode)
{
    const std::string path = DataPath(name.str());
    FileBytes& bytes = fileBytes_;
    try
    {
        // An unusable name or file ends in a plain return and not in an exception, so the caller
        // goes on with its next file.
        if (path.empty() || !bytes.Read(path))
        {
            Trace("Serializer: Failed to open " + name.str(), 1);
            if (path.empty())
                ReportFileFailure(name.str(), "refused: a scene file is a plain name inside " + dataFolder_);
            else
            {
                const std::string why = Platform::WhyUnreadable(path);
                ReportFileFailure(path,
                                  "cannot be loaded: " + (why.empty() ? std::string("it cannot be opened") : why));
            }
            return;
        }
        // Parsed from memory rather than through a stream, and as a stream is read: one value, whatever
        // follows it unread.
        json document;
        const char* const begin = bytes.Data();
        // The detail namespace is internal to the JSON library, so an update of the library can
        // require changes here. A syntax error throws, and the handler below adds the path to it.
        nlohmann::detail::parser<json, nlohmann::detail::iterator_input_adapter<const char*>>(
            nlohmann::detail::input_adapter(begin, begin + bytes.Size()))
            .parse(false, document);
        ReadDocument(name, path, document, mode);
    }
    catch (const std::exception& error)
    {
        // The reading stops here, as the format says; the message keeps the file it came from.
        throw std::runtime_error(path + ": " + error.what());
    }
}

void SerialSystem::ReadDocument(const Hash_String& name, const std::string& path, json& document, int mode)
{
    if (mode == Archetypes)
    {
        auto array = document.is_object() ? document.find("Archetypes") : document.end();
        if (document.is_object() && array != document.end() && array->is_array())
            LoadArchetypes(*array);
        else
        {
            Trace(name.str() + " had no Archetypes array!", 1);
            ReportFileFailure(path, "it has no \"Archetypes\" array, so no archetype comes from it");
        }
        return;
    }

    if (!document.is_object() || !document.contains("Scene"))
    {
        Trace(name.str() + " had no Scene array!", 1);
        ReportFileFailure(path, "it has no \"Scene\" array, so nothing of the level is loaded");
        return;
    }
    SceneBuffer& back = Back();
    // The camera section has to be read before any object is made, because CreateObject takes the
    // level bounds from it.
    ReadCameraSettings(back.cameraSettings, document);
    ReadLightLevels(back.lightLevels, document);
    json& scene = document["Scene"];
    if (!scene.is_array())
    {
        Trace(name.str() + " had no Scene array!", 1);
        ReportFileFailure(path, "its \"Scene\" is not an array, so no object of the level is loaded");
        return;
    }
    // Makes room for one object per element; a tile map yields many and reserves its own room in
    // ExpandTileMap.
    back.objects.reserve(back.objects.size() + scene.size());
    archetypesByName_.clear();
    for (GameObject* archetype : back.archetypes)
        archetypesByName_.emplace_back(archetype->Name().Hash(), archetype);
    // Stable, so that equal hashes keep list order and the search finds the first archetype.
    // Hashes 9, 4, 9 sort to 4, 9, 9 with the earlier 9 still in front.
    std::stable_sort(archetypesByName_.begin(), archetypesByName_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Empties the index on every way out, exceptions included. Left filled, it would keep pointers
    // to archetypes that a later load replaces, and IndexedArchetype would go on using them.
    struct Forget
    {
        std::vector<std::pair<std::uint32_t, GameObject*>>& index;
        ~Forget() { index.clear(); }
    } forget{archetypesByName_};
    std::set<std::string> missingArchetypes;
    for (std::size_t index = 0; index < scene.size(); ++index)
    {
        json& element = scene[index];
        switch (CreateObject(element))
        {
        case Created::NoArchetypeName:
            // {"Empty": 0} is what a save writes for an empty level: nothing is missing there.
            if (element != json{{"Empty", 0}})
                ReportFileFailure(path, "element " + std::to_string(index + 1) +
                                            " of \"Scene\" names no \"Archetype\"; it is left out");
            break;
        case Created::UnknownArchetype:
        {
            const std::string archetype = element["Archetype"].get<std::string>();
            // The insertion succeeds once per name, so fifty elements asking for the same missing
            // archetype give one line.
            if (missingArchetypes.insert(archetype).second)
                ReportFileFailure(path, "no archetype \"" + archetype +
                                            "\" was loaded; the objects made from it are left out");
            break;
        }
        case Created::Done:
            break;
        }
        // Released while its nodes are still in the cache, and for the next object's allocations to
        // reuse, instead of all at once with the document.
        element = nullptr;
    }
    // Runs once after the last element, as it goes through all tile maps; a call per element would
    // give the earlier maps further colliders.
    BuildTileMapColliders();
}

void SerialSystem::LoadArchetypes(const json& array)
{
    SceneBuffer& back = Back();
    for (const json& element : array)
    {
        auto* archetype = new GameObject(element);
        // Set by hand because archetypes go straight into their list and not through AddObject.
        archetype->sceneBuffer = &back;
        back.archetypes.push_back(archetype);
    }
}

SerialSystem::Created SerialSystem::CreateObject(const json& element)
{
    Hash_String archetypeName;
    if (!ReadHashString(element, "Archetype", archetypeName))
    {
        Trace("Could not find Archetype Name.", 1);
        return Created::NoArchetypeName;
    }
    SceneBuffer& back = Back();
    GameObject* archetype = IndexedArchetype(archetypeName);
    if (!archetype)
    {
        Trace("Could not find Archetype by Name.", 1);
        return Created::UnknownArchetype;
    }
    static const std::string tiles = "Tiles";
    // The presence of "Tiles" alone decides that the element is a tile map. It then becomes a
    // record with many tiles instead of one object.
    if (FindMember(element, tiles))
    {
        ExpandTileMap(back, *archetype, element, LevelBounds(back));
        return Created::Done;
    }
    auto* object = new GameObject(*archetype, element);
    if (const LoaderHooks& hooks = GetLoaderHooks(); hooks.giveLevelBounds)
        hooks.giveLevelBounds(*object, LevelBounds(back));
    // An object that AddObject turns down is destroyed here, and the element still counts as done,
    // so ReadDocument reports nothing.
    if (!back.AddObject(object, false))
        object->Destroy();
    return Created::Done;
}

GameObject* SerialSystem::IndexedArchetype(const Hash_String& name) const
{
    // The index is filled only while ReadDocument goes through a scene; a call at another time
    // walks the list.
    if (archetypesByName_.empty())
        return FindArchetype(buffers_.Back(), name);
    // Gives the first entry whose hash is not below the wanted one, or the end, so equality still
    // has to be checked. The hash alone decides the match here.
    const auto at = std::lower_bound(archetypesByName_.begin(), archetypesByName_.end(), name.Hash(),
                                     [](const auto& entry, std::uint32_t hash) { return entry.first < hash; });
    return at != archetypesByName_.end() && at->first == name.Hash() ? at->second : nullptr;
}

void SerialSystem::BuildTileMapColliders()
{
    const LoaderHooks& hooks = GetLoaderHooks();
    if (!hooks.tileMapCollides || !hooks.buildTileMapCollider)
        return;
    SceneBuffer& back = Back();
    for (const TileMapRecord* record : back.tileMaps)
    {
        if (!record->archetype || !hooks.tileMapCollides(*record->archetype))
            continue;
        // The hook may answer null, and the map then has no collider.
        if (GameObject* collider = hooks.buildTileMapCollider(*record))
        {
            if (!back.AddObject(collider, false))
                collider->Destroy();
        }
    }
}

bool SerialSystem::SaveFile(const Hash_String& name, const json& document)
{
    namespace fs = std::filesystem;
    const std::string path = DataPath(name.str());
    if (path.empty())
    {
        Trace("Serializer: Failed to open " + name.str(), 1);
        return false;
    }
    // Lies beside the target, so the rename stays within one folder.
    const std::string temporary = path + ".saving";
    {
        auto stream = OpenWriteFile(temporary);
        if (!stream)
        {
            Trace("Serializer: Failed to open " + name.str(), 1);
            return false;
        }
        *stream << document.dump(2);
        // Output may still sit in the stream's buffer, and a full disk would show only when it is
        // flushed; hence the flush before the test.
        stream->flush();
        if (!*stream)
        {
            // Closes the file first, since some platforms do not remove an open one.
            stream.reset();
            std::error_code ignored;
            fs::remove(temporary, ignored);
            Trace("Serializer: Failed to write " + name.str(), 1);
            return false;
        }
    }
    std::error_code error;
    // The stream was closed at the end of the block above. The error code form keeps a failed
    // rename from throwing out of the saving task.
    fs::rename(temporary, path, error);
    if (error)
    {
        fs::remove(temporary, error);
        Trace("Serializer: Failed to write " + name.str(), 1);
        return false;
    }
    return true;
}

json SerialSystem::BuildArchetypesJson()
{
    json array = json::array();
    for (const GameObject* archetype : Front().archetypes)
    {
        json form;
        archetype->SerializeFull(form);
        array.push_back(std::move(form));
    }
    if (array.empty())
    {
        array.push_back({{"Empty", 0}});
        Trace("Archetypes List for Serialization was empty!", 2);
    }
    // The inner braces form a key and its value, so this is an object with one member.
    return json{{"Archetypes", std::move(array)}};
}

json SerialSystem::BuildLevelJson()
{
    SceneBuffer& front = Front();
    static const Hash_String tileMapName("TileMap");
    json scene = json::array();
    for (const GameObject* object : front.objects)
    {
        // Objects of this name are the colliders, which the next load builds again from the maps.
        if (object->Name() == tileMapName)
            continue;
        bool isTile = false;
        // A tile is known by its pointer to one of this buffer's records. It is left out here
        // because FoldTileMaps writes it as part of its map's grid.
        for (const TileMapRecord* record : front.tileMaps)
            isTile = isTile || object->tileMap == record;
        if (isTile)
            continue;
        scene.push_back(object->Serialize(FindArchetype(front, object->ArchetypeName())));
    }
    // Maps follow the plain objects, whatever order the level file had. Folding also rewrites the
    // grids held in the front buffer's records.
    for (json& element : FoldTileMaps(front))
        scene.push_back(std::move(element));
    if (scene.empty())
    {
        scene.push_back({{"Empty", 0}});
        Trace("Active List for Serialization was empty!", 2);
    }
    json document;
    const NamedJson camera = WriteCameraSettings(front.cameraSettings);
    const NamedJson light = WriteLightLevels(front.lightLevels);
    document[camera.name.str()] = camera.value;
    document[light.name.str()] = light.value;
    document["Scene"] = std::move(scene);
    return document;
}

} // namespace Vesk
