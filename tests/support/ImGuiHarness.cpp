/*
 * Runs Dear ImGui frames without a backend, so tests can feed input to a panel and check what it
 * shows. Every interaction is a series of Frame calls: input is written to ImGuiIO, the next frame
 * consumes it, and the body is drawn again each time. Searches move the mouse point by point and
 * compare ImGui's hovered ID with the wanted one, then hand the point to a click. Text is read
 * either from ImGui's log during a frame or from the finished draw lists. The context is global,
 * so all helpers act on the current one.
 */
#include "support/ImGuiHarness.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace Vesk::Test
{
namespace
{

// Where the harness keeps the two keys it presses among ImGui's key slots.
constexpr int KeyEnter = 257;
constexpr int KeyA = 65;
constexpr int KeyBackspace = 259;

// One frame with the key held, one with it released.
void PressKey(ImGuiHarness& harness, int key, bool control, const std::function<void()>& body)
{
    // ImGui takes key state in at NewFrame, so press and release each need a frame; without the
    // second, a later press of the same key would look like one long hold.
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
    // Null file names keep ImGui from reading or writing settings and log files.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.DisplaySize = ImVec2(1280, 720);
    // A fixed step makes ImGui's clock depend on the number of frames run, not on how fast the
    // test runs.
    io.DeltaTime = 1.0f / 30.0f;
    io.KeyMap[ImGuiKey_Enter] = KeyEnter;
    io.KeyMap[ImGuiKey_A] = KeyA;
    io.KeyMap[ImGuiKey_Backspace] = KeyBackspace;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    // The pixels are not used: asking for them builds the font atlas, which NewFrame requires.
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
    // The text is copied out before the buffer is cleared and the capture ended.
    std::string text = g.LogBuffer.c_str();
    g.LogBuffer.clear();
    ImGui::LogFinish();
    ImGui::End();
    ImGui::Render();
    return text;
}

void ImGuiHarness::Click(float x, float y, const std::function<void()>& body, int button)
{
    ImGuiIO& io = ImGui::GetIO();
    // The first frame has the button up, so the item is already hovered when the press arrives.
    io.MousePos = ImVec2(x, y);
    io.MouseDown[button] = false;
    Frame(body);
    io.MouseDown[button] = true;
    Frame(body);
    io.MouseDown[button] = false;
    Frame(body);
    // This is ImGui's position for no mouse at all, so later frames hover nothing.
    io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
}

void ImGuiHarness::DoubleClick(float x, float y, const std::function<void()>& body)
{
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(x, y);
    // The presses fall in the second and fourth frames, 2/30 of a second (about 0.07 s) apart,
    // well under ImGui's default double-click time of 0.3 s.
    for (bool down : {false, true, false, true, false})
    {
        io.MouseDown[0] = down;
        Frame(body);
    }
    io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
}

void ImGuiHarness::Drag(ImVec2 from, ImVec2 to, int button, int steps, const std::function<void()>& body)
{
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = from;
    io.MouseDown[button] = false;
    Frame(body);
    io.MouseDown[button] = true;
    // The count includes both ends: 4 steps give t = 0, 0.25, 0.5, 0.75 and 1, five frames with
    // the button held. With 0 steps the divisor becomes 1 and the mouse stays at from.
    for (int i = 0; i <= steps; ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(steps > 0 ? steps : 1);
        io.MousePos = ImVec2(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
        Frame(body);
    }
    io.MouseDown[button] = false;
    Frame(body);
    io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
}

void ImGuiHarness::Wheel(float notches, const std::function<void()>& body)
{
    // ImGui clears the wheel at the end of the frame, so the turn lasts one frame. It goes to the
    // window under the mouse, so place the mouse first.
    ImGui::GetIO().MouseWheel = notches;
    Frame(body);
}

void ImGuiHarness::TypeInto(ImVec2 at, const std::string& text, const std::function<void()>& body, bool enter)
{
    // The field stays active once the mouse has left it.
    Click(at.x, at.y, body);
    // Ctrl+A selects the old text, so the first character typed replaces it. An empty text types
    // nothing, hence the Backspace below.
    PressKey(*this, KeyA, true, body);
    if (text.empty())
        PressKey(*this, KeyBackspace, false, body);
    for (char c : text)
    {
        ImGui::GetIO().AddInputCharacter(static_cast<unsigned char>(c));
        Frame(body);
    }
    if (enter)
        PressKey(*this, KeyEnter, false, body);
}

namespace
{

// Every glyph the last frame drew in the windows whose names start with prefix, window by window in
// drawing order: visit(list index, the glyph quad's top-left vertex, the glyph).
template <class Visit> void ForEachGlyph(const std::string& prefix, Visit visit)
{
    const ImDrawData* data = ImGui::GetDrawData();
    const ImFont* font = ImGui::GetIO().Fonts->Fonts.empty() ? nullptr : ImGui::GetIO().Fonts->Fonts[0];
    if (!data || !font)
        return;
    // A glyph quad starts with the glyph's own top-left texture coordinate, which nothing else uses.
    std::map<std::pair<float, float>, const ImFontGlyph*> glyphs;
    // Invisible glyphs such as the space draw no quad, so they are left out here and DrawnText has
    // to infer them from gaps.
    for (const ImFontGlyph& glyph : font->Glyphs)
    {
        if (glyph.Visible)
            glyphs[{glyph.U0, glyph.V0}] = &glyph;
    }
    for (int n = 0; n < data->CmdListsCount; ++n)
    {
        const ImDrawList& list = *data->CmdLists[n];
        // rfind from position 0 can match only at the start, which makes this a prefix test; an
        // empty prefix matches every name.
        if (!list._OwnerName || std::string(list._OwnerName).rfind(prefix, 0) != 0)
            continue;
        // Triangles come in threes; a glyph is two of them sharing a diagonal.
        for (int i = 0; i + 5 < list.IdxBuffer.Size;)
        {
            // A glyph's indices run like 0, 1, 2, 0, 2, 3, so the fourth repeats the first and the
            // fifth the third. Anything else advances by one triangle, which keeps i on a triangle
            // boundary.
            const ImDrawIdx* quad = &list.IdxBuffer[i];
            const ImDrawVert& corner = list.VtxBuffer[quad[0]];
            const auto found =
                quad[3] == quad[0] && quad[4] == quad[2] ? glyphs.find({corner.uv.x, corner.uv.y}) : glyphs.end();
            if (found == glyphs.end())
            {
                i += 3;
                continue;
            }
            visit(n, corner, *found->second);
            i += 6;
        }
    }
}

} // namespace

std::string ImGuiHarness::DrawnText(const std::string& prefix)
{
    const ImFont* font = ImGui::GetIO().Fonts->Fonts.empty() ? nullptr : ImGui::GetIO().Fonts->Fonts[0];
    const float space = font && font->FindGlyph(' ') ? font->FindGlyph(' ')->AdvanceX : 7.0f;
    struct Placed
    {
        int list;
        float line, pen;
        const ImFontGlyph* glyph;
    };
    std::vector<Placed> placed;
    ForEachGlyph(prefix, [&](int list, const ImDrawVert& corner, const ImFontGlyph& glyph) {
        // Taking the glyph's own offset off its corner gives the pen position and the top of the
        // line, so tall and short letters of one row share a line value. Rounding absorbs small
        // float differences. The offsets are unscaled, so this fits text drawn at the font's own
        // size.
        placed.push_back({list, std::round(corner.pos.y - glyph.Y0), corner.pos.x - glyph.X0, &glyph});
    });
    // Draw order within a row need not run left to right, so glyphs are ordered by window, line
    // and pen.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return std::tie(a.list, a.line, a.pen) < std::tie(b.list, b.line, b.pen);
    });
    std::string text;
    for (std::size_t i = 0; i < placed.size(); ++i)
    {
        if (i > 0 && (placed[i].list != placed[i - 1].list || placed[i].line != placed[i - 1].line))
        {
            text += '\n';
        }
        else if (i > 0)
        {
            // With the previous pen at 10, an advance of 7, this pen at 31 and a space of 7, the
            // gap is 14 and two spaces go in. Kerned or overlapping glyphs give a negative gap,
            // which is clamped before the cast to an unsigned size.
            const float gap = placed[i].pen - (placed[i - 1].pen + placed[i - 1].glyph->AdvanceX);
            text.append(static_cast<std::size_t>(std::max(0.0f, std::round(gap / space))), ' ');
        }
        text += static_cast<char>(placed[i].glyph->Codepoint);
    }
    if (!placed.empty())
        text += '\n';
    return text;
}

int ImGuiHarness::TextAlpha(const std::string& prefix)
{
    // -1 means no glyph seen yet, and is also the answer when none is found.
    int weakest = -1;
    ForEachGlyph(prefix, [&](int, const ImDrawVert& corner, const ImFontGlyph&) {
        const int alpha = static_cast<int>((corner.col >> IM_COL32_A_SHIFT) & 0xFF);
        weakest = weakest < 0 ? alpha : std::min(weakest, alpha);
    });
    return weakest;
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
    // Each grid point costs a whole frame, up to 67 by 67 of them, and an item thinner than the 6
    // by 12 pixel spacing can be missed.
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

std::optional<ImVec2> ImGuiHarness::FindHoveredIn(const std::function<ImGuiID()>& id,
                                                 const std::function<void()>& body, ImVec2 min, ImVec2 max)
{
    Sweep area{{}, max.y, 3.0f};
    // For a rectangle from (100, 50) to (200, 90) the columns are 108, 138, 168 and 198, each
    // swept from y = 52. A width of 8 or less gives no column and so no result.
    for (float x = min.x + 8.0f; x < max.x; x += 30.0f)
        area.columns.push_back(x);
    return SweepFor(id, body, area, min.y + 2.0f);
}

void ImGuiHarness::OpenHeader(const std::function<void()>& body)
{
    Frame([&] {
        body();
        // Called straight after body, while the header is still ImGui's last item. The click
        // toggles, so the header must start closed.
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
            // An ID of 0 never matches in SweepFor, so a missing list simply yields nothing. The
            // search covers only the area in sweep, which must therefore reach the open list.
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
    // On this path the list is left open.
    if (!item)
        return false;
    Click(item->x, item->y, body);
    return true;
}

std::optional<ImVec2> ImGuiHarness::SweepFor(const std::function<ImGuiID()>& id, const std::function<void()>& body,
                                            const Sweep& area, float top)
{
    const float bottom = area.bottom, step = area.step;
    ImGuiIO& io = ImGui::GetIO();
    for (float x : area.columns)
    {
        for (float y = top; y < bottom; y += step)
        {
            io.MousePos = ImVec2(x, y);
            ImGuiID wanted = 0;
            // The ID is asked for after body but inside the frame, when the panel's windows exist
            // and the ID stack is the test window's.
            Frame([&] {
                body();
                wanted = id();
            });
            // HoveredId is 0 when nothing is hovered, so without the first check an unknown ID
            // would match the first empty point.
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
