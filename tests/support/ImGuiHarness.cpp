#include "support/ImGuiHarness.hpp"

#include <imgui_internal.h>

namespace Vesk::Test
{

ImGuiHarness::ImGuiHarness()
{
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.DisplaySize = ImVec2(1280, 720);
    io.DeltaTime = 1.0f / 30.0f;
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

void ImGuiHarness::RememberItem()
{
    itemMin = ImGui::GetItemRectMin();
    itemMax = ImGui::GetItemRectMax();
}

} // namespace Vesk::Test
