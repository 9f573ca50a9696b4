#pragma once

#include <string>
#include <vector>

namespace Vesk
{

// The folders that image, skeleton and atlas paths taken from data must lie in, relative to the working
// directory: "Kolt_Assets" (the shipped pack). Tests and tools that read fixtures elsewhere add their
// own folders. Main thread only.
std::vector<std::string>& AssetFolders();

// The asset folders for a message: "Kolt_Assets/" (several are joined by " or ").
std::string AssetFoldersText();

// Whether a path taken from data names a file inside one of AssetFolders(): not empty, not absolute (no
// leading '/' or '\', no drive letter), no ".." component anywhere, and, after any "." components, an
// asset folder's components followed by at least one more. '/' and '\' both separate components; names
// compare exactly. Only the text is judged (links are not followed), so it is safe on any thread while
// AssetFolders() does not change.
bool InsideAssetFolder(const std::string& path);

} // namespace Vesk
