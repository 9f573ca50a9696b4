#pragma once

#include <array>
#include <vector>

#include "core/Hash_String.hpp"

namespace Vesk
{

class GameObject;

// The editor category: which kind of object the object list shows, picking in the scene reaches and the
// level editor's palettes offer. 0 "Tile", 1 "Design", 2 "Foreground", 3 "MidGround", 4 "Background",
// 5 "Audio"; 0 at start. Main thread only.
int& EditorCategory();

inline constexpr int EditorCategoryCount = 6;

// The category's name in the object list's "Select Layer:" combo; null outside 0 to 5.
const char* EditorCategoryName(int category);

// The editor tags ("EditorType" entries) that belong to a category; empty outside 0 to 5.
const std::vector<Hash_String>& EditorCategoryTags(int category);

// Whether one of the object's editor tags belongs to the current category; false for a null object, an
// object without tags, or a category outside 0 to 5.
bool MatchesEditorCategory(const GameObject* object);

} // namespace Vesk
