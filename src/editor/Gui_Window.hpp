#pragma once

#include <map>
#include <string>

#include <imgui.h>

#include "core/Listener.hpp"

namespace Vesk
{

class GameObject;

// The base of the editor's free-standing tool windows. A window files itself in the registry under its
// name when it is built; the "Windows" menu (SystemEditor::DrawWindowsMenu) shows one check box per
// registered window, places a window at its default size and position the first time it is opened, and
// draws its contents between the Begin and End it issues. The game's windows are built once before main
// and live until the process ends. Main thread only.
class Gui_Window
{
public:
    // Files the window under its name; a later window of the same name replaces the entry (the earlier
    // one stays alive, unlisted). openAtStart is also what ResetState puts back.
    Gui_Window(std::string name, bool openAtStart, ImVec2 size, ImVec2 position);
    // Withdraws the window's registrations and its registry entry (when the entry is still this window).
    virtual ~Gui_Window();
    Gui_Window(const Gui_Window&) = delete;
    Gui_Window& operator=(const Gui_Window&) = delete;

    // The window's contents for this frame, inside the Begin and End of the caller; dt is the frame step.
    virtual void Draw(float dt) = 0;
    // A scene other than "LOADING_END" was asked for: the window lets go of everything that belongs to
    // the scene being left. The base does nothing.
    virtual void OnSceneChange() {}
    // The object this window lets follow the mouse right now, while it lives (saving leaves it out).
    virtual GameObject* FloatingObject() const { return nullptr; }
    // Puts the window back as the process started it: open as built, its default size and position, not
    // positioned, no refresh request. Windows with state of their own extend it.
    virtual void ResetState();

    // The process-wide registry of windows by name, ordered by byte-wise name comparison.
    static std::map<std::string, Gui_Window*>& GetRegistry();

    ListenerList listeners{this};
    bool positioned = false; // given its default size and position once
    bool refresh = false;    // rebuild cached data at the next draw (set by "LOADING_END")
    bool open;
    std::string name;
    ImVec2 size;
    ImVec2 position;

private:
    bool openAtStart_;
    ImVec2 defaultSize_;
    ImVec2 defaultPosition_;
};

// Builds a window of class T before main, never destroyed: `const RegisterWindow<LightWindow> light;`.
template <class T> struct RegisterWindow
{
    RegisterWindow() : window(new T) {}
    T* window;
};

} // namespace Vesk
