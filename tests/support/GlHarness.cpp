/*
 * Gives rendering tests a window to draw in, pixels to measure and fixtures that order the setup
 * around the X connection. GlFixture draws in a GlHarness window of its own, while EngineFixture
 * starts the real engine and drives its frames one at a time. Both end by closing their window and
 * waiting until the display accepts connections again. Images come from the back buffer, so they
 * have to be read between drawing and swapping.
 */
#include "support/GlHarness.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <stb_image_write.h>

#include "app/InitEngine.hpp"
#include "app/MainLoop.hpp"
#include "app/SystemFactory.hpp"
#include "core/CurrentScene.hpp"
#include "core/System.hpp"
#include "core/WindowSystem.hpp"
#include "support/ProcessState.hpp"

namespace Vesk::Test
{

std::array<std::uint8_t, 4> Image::At(int x, int y) const
{
    // There is no bounds check, so x and y must lie inside the image. At width 320, pixel (2, 1)
    // starts at byte (1 * 320 + 2) * 4 = 1288.
    const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
    return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

double Image::Brightness(int x0, int y0, int x1, int y1) const
{
    double sum = 0.0;
    long count = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, height); ++y)
    {
        for (int x = std::max(x0, 0); x < std::min(x1, width); ++x)
        {
            const auto p = At(x, y);
            sum += (p[0] + p[1] + p[2]) / 3.0;
            ++count;
        }
    }
    return count ? sum / static_cast<double>(count) : 0.0;
}

double Image::DifferenceFrom(const Image& other, int x0, int y0, int x1, int y1) const
{
    double sum = 0.0;
    long count = 0;
    // Clipping to both images keeps each At call within its own pixels even when the sizes differ.
    for (int y = std::max(y0, 0); y < std::min({y1, height, other.height}); ++y)
    {
        for (int x = std::max(x0, 0); x < std::min({x1, width, other.width}); ++x)
        {
            const auto a = At(x, y);
            const auto b = other.At(x, y);
            // Alpha is left out. The bytes promote to int, so a negative difference does not wrap;
            // differences of 30, 0 and 0 add 10 to the sum.
            for (int c = 0; c < 3; ++c)
                sum += std::abs(a[c] - b[c]) / 3.0;
            ++count;
        }
    }
    return count ? sum / static_cast<double>(count) : 0.0;
}

int Image::CountBrighterThan(int threshold) const
{
    int count = 0;
    for (std::size_t at = 0; at + 3 < rgba.size(); at += 4)
        if (rgba[at] > threshold || rgba[at + 1] > threshold || rgba[at + 2] > threshold)
            ++count;
    return count;
}

Image ReadBackBuffer(int width, int height)
{
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    std::vector<std::uint8_t> bottomUp(image.rgba.size());
    glReadBuffer(GL_BACK);
    // Alignment 1 leaves no padding between rows, which matches the width * 4 stride used below.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // GL delivers the bottom row first, so rows are copied in reverse: at height 180, image row 0
    // comes from row 179.
    for (int y = 0; y < height; ++y)
        std::copy_n(bottomUp.data() + (height - 1 - y) * row, row, image.rgba.data() + y * row);
    return image;
}

std::string SaveScreenshot(const Image& image, const std::string& name)
{
    std::error_code error;
    const std::filesystem::path folder = "build/test-screenshots";
    // The error_code overload does not throw; if the folder cannot be made, the write below fails
    // and the empty string is returned.
    std::filesystem::create_directories(folder, error);
    const std::string path = (folder / (name + ".png")).string();
    const int ok = stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4);
    return ok ? path : std::string();
}

bool HaveDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

void WaitForDisplay()
{
    if (!HaveDisplay())
        return;
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    // This connection is only a probe and is closed at once. glfwTerminate also destroys any GLFW
    // window still open, so call this only when none is in use.
    if (ConnectToDisplay())
        glfwTerminate();
}

bool ConnectToDisplay()
{
    if (!HaveDisplay())
        return false;
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        if (glfwInit() == GLFW_TRUE)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

void KeepWindowOnFocusLoss()
{
    if (WindowHandle())
        glfwSetWindowAttrib(WindowHandle(), GLFW_AUTO_ICONIFY, GLFW_FALSE);
}

std::unique_ptr<GlHarness> MakeHarness(int width, int height)
{
    // A harness that failed has already cleaned up after itself, so the next attempt starts from
    // an uninitialised GLFW.
    for (int attempt = 0; attempt < 5 && HaveDisplay(); ++attempt)
    {
        WaitForDisplay();
        auto harness = std::make_unique<GlHarness>(width, height);
        if (harness->Ready())
            return harness;
    }
    return nullptr;
}

void GlFixture::SetUp()
{
    BusFixture::SetUp();
    if (!HaveDisplay())
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    harness = MakeHarness(width, height);
    ASSERT_TRUE(harness && harness->Ready());
}

void GlFixture::TearDown()
{
    // The harness goes first: WaitForDisplay terminates GLFW, which would destroy the window while
    // the harness still held its pointer. After a skipped SetUp the pointer is null and the reset
    // does nothing.
    harness.reset();
    WaitForDisplay();
    BusFixture::TearDown();
}

GlHarness::GlHarness(int width, int height) : width_(width), height_(height)
{
    // Every early return leaves window_ null, which is what Ready reports and what keeps the
    // destructor from terminating GLFW again.
    if (!HaveDisplay() || glfwInit() != GLFW_TRUE)
        return;
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 4);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 2);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_DOUBLEBUFFER, GLFW_TRUE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    window_ = glfwCreateWindow(width, height, "GlHarness", nullptr, nullptr);
    if (!window_)
    {
        glfwTerminate();
        return;
    }
    glfwMakeContextCurrent(window_);
    // Lets GLEW load entry points that a core profile does not announce through the old extension
    // string.
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK)
    {
        glfwDestroyWindow(window_);
        window_ = nullptr;
        glfwTerminate();
        return;
    }
    // glewInit can leave an error behind in a core profile; draining the queue keeps it from being
    // blamed on a test.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    glViewport(0, 0, width, height);
}

GlHarness::~GlHarness()
{
    if (window_)
    {
        glfwDestroyWindow(window_);
        glfwTerminate();
    }
}

void GlHarness::Swap()
{
    if (window_)
        glfwSwapBuffers(window_);
}

namespace
{

std::string& FixtureDataFolder()
{
    // CreateFixtureSystem receives only a place, so the folder reaches it through this static,
    // which SetUp fills before InitEngine runs.
    static std::string folder;
    return folder;
}

System* CreateFixtureSystem(int place)
{
    if (place == SystemPlace::GameLogic)
        return CreateGameLogicSystem(FixtureDataFolder());
    return CreateSystem(place);
}

} // namespace

void EngineFixture::SetUp()
{
    ResetProcessState();
    if (!HaveDisplay())
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    ConnectToDisplay();
    FixtureDataFolder() = dataFolder;
    ASSERT_TRUE(InitEngine(&CreateFixtureSystem));
    // Set only once InitEngine has succeeded, so TearDown does not shut down an engine that was
    // skipped or failed to start.
    engineBuilt = true;
    KeepWindowOnFocusLoss();
}

void EngineFixture::TearDown()
{
    if (engineBuilt)
        ShutdownEngine();
    // The connection ConnectToDisplay made, should no window system have taken it over.
    glfwTerminate();
    // Let the server finish tearing the window down before the next test connects.
    WaitForDisplay();
}

void EngineFixture::Frame() { RunFrame(static_cast<float>(FramePeriod)); }

Image EngineFixture::FrameWithReadback(const std::string& screenshotName)
{
    // The frame is run in separate stages so that the read falls after the draw and before
    // PresentFrame.
    StepSystems(static_cast<float>(FramePeriod));
    DrawFrame();
    int width = 0, height = 0;
    glfwGetFramebufferSize(WindowHandle(), &width, &height);
    Image image = ReadBackBuffer(width, height);
    if (!screenshotName.empty())
        SaveScreenshot(image, screenshotName);
    PresentFrame();
    return image;
}

void EngineFixture::Key(int key, int action, int mods)
{
    // GLFW has no getter for the callback; setting null returns the installed one, which is put
    // back at once.
    GLFWkeyfun installed = glfwSetKeyCallback(WindowHandle(), nullptr);
    glfwSetKeyCallback(WindowHandle(), installed);
    if (installed)
        installed(WindowHandle(), key, glfwGetKeyScancode(key), action, mods);
}

} // namespace Vesk::Test
