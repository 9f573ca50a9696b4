/*
 * Keeps one process-wide category number and answers whether an object carries a tag that belongs
 * to it. The match reads the number through the same reference callers use to change it, then
 * looks up that category's tags. Names and tags are indexed by the same number, so both tables
 * must keep the same order.
 */
#include "editor/EditorCategory.hpp"

#include "core/GameObject.hpp"

namespace Vesk
{

int& EditorCategory()
{
    static int category = 0;
    return category;
}

const char* EditorCategoryName(int category)
{
    static const char* const names[EditorCategoryCount] = {"Tile",      "Design",     "Foreground",
                                                           "MidGround", "Background", "Audio"};
    return category >= 0 && category < EditorCategoryCount ? names[category] : nullptr;
}

const std::vector<Hash_String>& EditorCategoryTags(int category)
{
    static const auto* tags = new std::array<std::vector<Hash_String>, EditorCategoryCount>{{
        {Hash_String("Static Platform"), Hash_String("Nonstatic Platform")},
        {Hash_String("Character"), Hash_String("Environmental"), Hash_String("Lighting"), Hash_String("Interface")},
        {Hash_String("Foreground")},
        {Hash_String("Midground")},
        {Hash_String("Background")},
        {Hash_String("Audio")},
    }};
    static const std::vector<Hash_String> none;
    // The range is tested before indexing: -1 or 6 yields the shared empty vector, which in turn
    // makes every match fail.
    return category >= 0 && category < EditorCategoryCount ? (*tags)[category] : none;
}

bool MatchesEditorCategory(const GameObject* object)
{
    if (!object)
        return false;
    const std::vector<Hash_String>& wanted = EditorCategoryTags(EditorCategory());
    for (const Hash_String& tag : object->GetTags())
    {
        // One tag in common is enough.
        for (const Hash_String& candidate : wanted)
        {
            if (tag == candidate)
                return true;
        }
    }
    return false;
}

} // namespace Vesk
