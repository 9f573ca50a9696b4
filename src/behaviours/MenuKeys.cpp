/*
 * Holds the menu's key lists and cooldown, and overlays the lists with an optional JSON file.
 * LoadSelectKeys checks from the outside in: the file, the JSON, the "Keys" object, then each list
 * by itself, so a fault costs no more than the level it is found at. The table supplies the member
 * names for reading and the default values for ResetMenuKeys.
 */
#include "behaviours/MenuKeys.hpp"

#include <iostream>

#include "core/FileUtilities.hpp"
#include "core/MessageData.hpp"

namespace Vesk
{
namespace
{

const char* const KeyFileName = "SelectKeys.json";

// A trace for the reader of the key file, who is usually not looking at the bus.
void Complain(const std::string& path, const std::string& what)
{
    const std::string text = "SelectKeys: " + path + ": " + what;
    Trace(text, 1);
    std::cerr << text << std::endl;
}

// [68, 37] passes and so does an empty array; [68, "A"] and [68.0] fail, as one element that is
// not an integer rejects the whole list.
bool IsListOfCodes(const nlohmann::json& value)
{
    if (!value.is_array())
        return false;
    for (const nlohmann::json& element : value)
    {
        if (!element.is_number_integer())
            return false;
    }
    return true;
}

} // namespace

const PropertyTable<MenuKey>& MenuKeyLists::Table()
{
    static const PropertyTable<MenuKey> table{
        Field(MenuKey::LeftKey, "LeftKey", std::vector<int>{68}),
        Field(MenuKey::RightKey, "RightKey", std::vector<int>{65}),
        Field(MenuKey::UpKey, "UpKey", std::vector<int>{87}),
        Field(MenuKey::DownKey, "DownKey", std::vector<int>{83}),
        Field(MenuKey::SelectKey, "SelectKey", std::vector<int>{69}),
    };
    return table;
}

MenuKeyLists& MenuKeys()
{
    static auto* keys = new MenuKeyLists;
    return *keys;
}

float& MenuCooldown()
{
    static float cooldown = 0.0f;
    return cooldown;
}

const std::string& SelectKeysFolder()
{
    static const std::string folder = "./Kolt_Assets/Data_Assets/";
    return folder;
}

bool LoadSelectKeys(const std::string& folder)
{
    const std::string path = folder + KeyFileName;
    const std::shared_ptr<std::ifstream> file = OpenReadFile(path);
    if (!file || !file->is_open())
        return false;

    // With exceptions turned off, a syntax error gives a discarded value instead of a throw. An
    // empty file ends up there too.
    const nlohmann::json document = nlohmann::json::parse(*file, nullptr, false);
    if (document.is_discarded())
    {
        Complain(path, "not valid JSON; the menu keys keep their defaults.");
        // Still true: the result tells whether the file opened, not whether its content was
        // usable.
        return true;
    }
    if (!document.is_object() || !document.contains("Keys"))
        return true;
    // The document is const, so operator[] cannot add a missing member; the contains test above
    // has to come first.
    const nlohmann::json& keys = document["Keys"];
    if (!keys.is_object())
    {
        Complain(path, "\"Keys\" is not an object; the menu keys keep their defaults.");
        return true;
    }
    // Each list on its own, so one bad list does not cost the others.
    MenuKeyLists& menu = MenuKeys();
    for (const auto& [key, property] : menu.lists.Properties())
    {
        const std::string& name = MenuKeyLists::Table().Name(static_cast<MenuKey>(key));
        const auto member = keys.find(name);
        if (member == keys.end())
            continue;
        if (!IsListOfCodes(*member))
        {
            Complain(path, "\"" + name + "\" is not an array of integer key codes; it keeps its keys.");
            continue;
        }
        // Deserialize receives the whole "Keys" object, not the member that was just checked.
        property->Deserialize(keys);
    }
    return true;
}

void ResetMenuKeys()
{
    // Values are copied into the existing properties rather than replacing them, so the bound
    // pointers in MenuKeyLists keep their targets.
    const PropertyVariables& defaults = MenuKeyLists::Table().Prototypes();
    for (const auto& [key, property] : MenuKeys().lists.Properties())
        property->Assign(*defaults.Find(key));
    MenuCooldown() = 0.0f;
}

} // namespace Vesk
