#include "support/ImGuiHarness.hpp"

#include <imgui_internal.h>

namespace Vesk::Test
{
namespace
{

// Where the harness keeps the two keys it presses among ImGui's key slots.
constexpr int KeyEnter = 257;
constexpr int KeyA = 65;

// One frame with the key held, one with it released.
void PressKey(ImGuiHarness& harness, int key, bool control, const std::function<void()>& body)
{
    ImGuiIO& io = ImGui::GetIO();
    io.KeyCtrl = control;
    io.KeysDown[key] = true;
    harness.Frame(body);
    io.KeysDown[key] = false;
    io.KeyCtrl = false;
    harness.Frame(body);
}

} // namespace

ImGuiHarness::ImGuiHarness()
{
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.DisplaySize = ImVec2(1280, 720);
    io.DeltaTime = 1.0f / 30.0f;
    io.KeyMap[ImGuiKey_Enter] = KeyEnter;
    io.KeyMap[ImGuiKey_A] = KeyA;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
}

ImGuiHarness::~ImGuiHarness() { ImGui::DestroyContext(); }

std::string ImGuiHarness::Frame(const std::function<void()>& body)
{
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(1280, 720));
    ImGui::Begin("Test", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
    // Depth 0: logging must not open tree nodes and headers by itself.
    ImGui::LogToBuffer(0);
    body();
    ImGuiContext& g = *GImGui;
    std::string text = g.LogBuffer.c_str();
    g.LogBuffer.clear();
    ImGui::LogFinish();
    ImGui::End();
    ImGui::Render();
    return text;
}

void ImGuiHarness::Click(float x, float y, const std::function<void()>& body)
{
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(x, y);
    io.MouseDown[0] = false;
    Frame(body);
    io.MouseDown[0] = true;
    Frame(body);
    io.MouseDown[0] = false;
    Frame(body);
    io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
}

void ImGuiHarness::TypeInto(ImVec2 at, const std::string& text, const std::function<void()>& body)
{
    // The field stays active once the mouse has left it.
    Click(at.x, at.y, body);
    PressKey(*this, KeyA, true, body);
    for (char c : text)
    {
        ImGui::GetIO().AddInputCharacter(static_cast<unsigned char>(c));
        Frame(body);
    }
    PressKey(*this, KeyEnter, false, body);
}

ImGuiID ImGuiHarness::IdOf(const char* label)
{
    // The test window's ID seeds the ID stack of everything drawn in it.
    const ImGuiID window = ImHashStr("Test");
    return ImHashStr(label, 0, window);
}

bool ImGuiHarness::FindItem(ImGuiID id, const std::function<void()>& body, ImVec2& at)
{
    ImGuiIO& io = ImGui::GetIO();
    for (float y = 2.0f; y < 400.0f; y += 6.0f)
    {
        for (float x = 2.0f; x < 800.0f; x += 12.0f)
        {
            io.MousePos = ImVec2(x, y);
            Frame(body);
            if (GImGui->HoveredId == id)
            {
                at = ImVec2(x, y);
                io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
                return true;
            }
        }
    }
    io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
    return false;
}

std::optional<ImVec2> ImGuiHarness::FindHovered(const std::function<ImGuiID()>& id, const std::function<void()>& body,
                                               std::initializer_list<float> columns, float bottom, float step)
{
    const Sweep area{std::vector<float>(columns), bottom, step};
    return SweepFor(id, body, area);
}

std::optional<ImVec2> ImGuiHarness::FindHovered(const std::function<ImGuiID()>& id, const std::function<void()>& body)
{
    return SweepFor(id, body, sweep);
}

void ImGuiHarness::OpenHeader(const std::function<void()>& body)
{
    Frame([&] {
        body();
        RememberItem();
    });
    Click((itemMin.x + itemMax.x) / 2, (itemMin.y + itemMax.y) / 2, body);
}

bool ImGuiHarness::OpenCombo(const std::function<ImGuiID()>& combo, const std::function<void()>& body)
{
    const std::optional<ImVec2> box = FindHovered(combo, body);
    if (!box)
        return false;
    Click(box->x, box->y, body);
    return true;
}

std::optional<ImVec2> ImGuiHarness::FindComboItem(const std::string& label, const std::function<void()>& body)
{
    return FindHovered(
        [&label] {
            // The list of the open combo box is the first popup window.
            ImGuiWindow* list = ImGui::FindWindowByName("##Combo_00");
            return list ? list->GetID(label.c_str()) : 0u;
        },
        body);
}

bool ImGuiHarness::ChooseComboItem(const std::function<ImGuiID()>& combo, const std::string& label,
                                   const std::function<void()>& body)
{
    if (!OpenCombo(combo, body))
        return false;
    const std::optional<ImVec2> item = FindComboItem(label, body);
    if (!item)
        return false;
    Click(item->x, item->y, body);
    return true;
}

std::optional<ImVec2> ImGuiHarness::SweepFor(const std::function<ImGuiID()>& id, const std::function<void()>& body,
                                            const Sweep& area)
{
    const float bottom = area.bottom, step = area.step;
    ImGuiIO& io = ImGui::GetIO();
    for (float x : area.columns)
    {
        for (float y = 2.0f; y < bottom; y += step)
        {
            io.MousePos = ImVec2(x, y);
            ImGuiID wanted = 0;
            Frame([&] {
                body();
                wanted = id();
            });
            if (wanted != 0 && GImGui->HoveredId == wanted)
            {
                io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
                return ImVec2(x, y);
            }
        }
    }
    io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
    return std::nullopt;
}

void ImGuiHarness::RememberItem()
{
    itemMin = ImGui::GetItemRectMin();
    itemMax = ImGui::GetItemRectMax();
}

} // namespace Vesk::Test
