/*
 * Judges paths from data by their text alone: the path is split into components, which are
 * compared with those of each allowed folder.
 */
#include "core/AssetPaths.hpp"

#include <algorithm>

namespace Vesk
{
namespace
{

// The components of a path, without the empty and "." ones.
std::vector<std::string> Components(const std::string& path)
{
    std::vector<std::string> parts;
    std::string part;
    // Runs one step past the end so that the last component is stored too.
    for (std::size_t i = 0; i <= path.size(); ++i)
    {
        if (i == path.size() || path[i] == '/' || path[i] == '\\')
        {
            if (!part.empty() && part != ".")
                parts.push_back(part);
            part.clear();
        }
        else
            part += path[i];
    }
    return parts;
}

} // namespace

std::vector<std::string>& AssetFolders()
{
    // Never deleted, so the list stays usable while other static objects are destroyed.
    static auto* folders = new std::vector<std::string>{"Kolt_Assets"};
    return *folders;
}

std::string AssetFoldersText()
{
    std::string text;
    for (const std::string& folder : AssetFolders())
        text += (text.empty() ? "" : " or ") + folder + "/";
    return text;
}

bool InsideAssetFolder(const std::string& path)
{
    if (path.empty() || path.front() == '/' || path.front() == '\\' || path.find('\0') != std::string::npos)
        return false;
    if (path.size() >= 2 && path[1] == ':')
        return false;
    const std::vector<std::string> parts = Components(path);
    for (const std::string& part : parts)
    {
        if (part == "..")
            return false;
    }
    for (const std::string& asset : AssetFolders())
    {
        const std::vector<std::string> folder = Components(asset);
        // Strictly longer, so the folder itself is refused: "Kolt_Assets/" gives one component and
        // fails, "Kolt_Assets/./a.png" gives two and passes.
        if (parts.size() > folder.size() && std::equal(folder.begin(), folder.end(), parts.begin()))
            return true;
    }
    return false;
}

} // namespace Vesk
