/*
 * Files each window in a name-ordered registry for as long as it lives, and keeps its starting
 * values beside the live ones so that a reset can restore them.
 */
#include "editor/Gui_Window.hpp"

namespace Vesk
{

Gui_Window::Gui_Window(std::string windowName, bool openAtStart, ImVec2 defaultSize, ImVec2 defaultPosition)
    : open(openAtStart), name(std::move(windowName)), size(defaultSize), position(defaultPosition),
      openAtStart_(openAtStart), defaultSize_(defaultSize), defaultPosition_(defaultPosition)
{
    GetRegistry()[name] = this;
}

Gui_Window::~Gui_Window()
{
    listeners.Clear();
    auto& registry = GetRegistry();
    const auto entry = registry.find(name);
    // A later window of the same name may have taken over the entry; erasing it then would unlist
    // that one.
    if (entry != registry.end() && entry->second == this)
        registry.erase(entry);
}

void Gui_Window::ResetState()
{
    positioned = false;
    refresh = false;
    open = openAtStart_;
    size = defaultSize_;
    position = defaultPosition_;
}

std::map<std::string, Gui_Window*>& Gui_Window::GetRegistry()
{
    // Never destroyed: windows built before main are filed here, and none is removed at exit.
    static auto* registry = new std::map<std::string, Gui_Window*>;
    return *registry;
}

} // namespace Vesk
