/*
 * Offers the files of a folder in an ImGui combo box and remembers the one picked. The list is
 * read once, in the constructor, so files added later do not appear in an existing chooser.
 */
#include "core/FileChooser.hpp"

#include <imgui.h>

#include "core/FileUtilities.hpp"

namespace Vesk
{

FileChooser::FileChooser(std::string label, const std::string& folder, const std::string& extension,
                         const std::string& selection, bool recursive)
    : label_(std::move(label)), selection_(selection)
{
    if (recursive)
        ListFilesRecursive(folder, extension, files_);
    else
        ListFilesHashed(folder, extension, files_);
}

void FileChooser::SetSelection(const std::string& path) { selection_ = Hash_String(path); }

std::string FileChooser::GetSelection() const { return selection_.str(); }

void FileChooser::Draw()
{
    ImGui::TextColored(ImVec4(1.0f, 1.0f, 0.0f, 1.0f), "%s", label_.c_str());
    ImGui::SameLine();
    // ImGui hides text after "##" but still derives the widget's ID from it.
    const std::string id = "##" + selection_.str();
    if (ImGui::BeginCombo(id.c_str(), selection_.c_str()))
    {
        for (const Hash_String& file : files_)
        {
            if (ImGui::Selectable(file.c_str(), false))
                selection_ = file;
        }
        // Allowed only when BeginCombo returned true.
        ImGui::EndCombo();
    }
}

} // namespace Vesk
