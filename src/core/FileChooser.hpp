#pragma once

#include <string>
#include <vector>

#include "core/Hash_String.hpp"

namespace Vesk
{

// An inspector widget: a yellow label and a combo box offering the files of one folder (optionally of
// its sub-folders too) with a given extension. The list is built once, when the chooser is made, and
// never refreshed. Drawing needs a Dear ImGui frame; main thread only.
class FileChooser
{
public:
    // folder ends with "/"; every offered entry is folder (or sub-folder) + file name. recursive lists a
    // folder's own files first, then those of each sub-folder, depth first in name order.
    FileChooser(std::string label, const std::string& folder, const std::string& extension,
                const std::string& selection, bool recursive);

    void SetSelection(const std::string& path);
    std::string GetSelection() const;
    const std::vector<Hash_String>& Files() const { return files_; }

    // The label, then on the same line the combo box; choosing a line makes that file the selection.
    // Returns nothing: callers compare GetSelection with what they hold.
    void Draw();

private:
    std::string label_;
    Hash_String selection_;
    std::vector<Hash_String> files_;
};

} // namespace Vesk
