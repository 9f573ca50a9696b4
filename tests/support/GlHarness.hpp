#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/BusFixture.hpp"

struct GLFWwindow;

namespace Vesk::Test
{

// RGBA8 pixels, top row first.
struct Image
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    std::array<std::uint8_t, 4> At(int x, int y) const;
    // Pixels whose red, green or blue is above the threshold.
    int CountBrighterThan(int threshold) const;
    // The mean of red, green and blue over the rectangle [x0, x1) by [y0, y1), clipped to the image
    // (0 when nothing is left).
    double Brightness(int x0, int y0, int x1, int y1) const;
    // The mean absolute difference of red, green and blue from another image of the same size over the
    // same rectangle (clipped to the image; 0 when nothing is left).
    double DifferenceFrom(const Image& other, int x0, int y0, int x1, int y1) const;
};

// Reads width by height pixels from the bottom-left corner of the current context's back buffer, so
// call it after drawing and before the swap.
Image ReadBackBuffer(int width, int height);

// Writes the image as a PNG into build/test-screenshots/ (made when missing; relative to the working
// directory, the repository root in tests) and returns the path, or the empty text on failure.
std::string SaveScreenshot(const Image& image, const std::string& name);

// Whether an X display is there for GL tests (they run under xvfb-run).
bool HaveDisplay();

// A window of its own with a 4.2 core-profile context (Mesa gives 4.5), current after construction, for
// rendering tests. Initialises GLFW and terminates it again when destroyed, so it must not live at the
// same time as the engine's window. Main thread only.
class GlHarness
{
public:
    explicit GlHarness(int width = 320, int height = 180);
    ~GlHarness();
    GlHarness(const GlHarness&) = delete;
    GlHarness& operator=(const GlHarness&) = delete;

    // Whether GLFW, the window, the context and GLEW all came up.
    bool Ready() const { return window_ != nullptr; }
    GLFWwindow* Window() const { return window_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // The whole back buffer.
    Image ReadPixels() const { return ReadBackBuffer(width_, height_); }
    void Swap();

private:
    GLFWwindow* window_ = nullptr;
    int width_;
    int height_;
};

// Xvfb refuses connections for a moment while it tears down a window (the connect fails with EAGAIN:
// "Failed to open display"), its own test's or, under a parallel ctest, another's; and the engine's
// window system ends the process when it cannot connect. Gives the server a moment, then waits (up to
// two seconds) until GLFW can connect. Nothing without a display.
void WaitForDisplay();

// Initialises GLFW, waiting (up to two seconds) while the display refuses the connection, and leaves it
// initialised: the engine's window system, made next, then finds GLFW connected (a second glfwInit does
// nothing) instead of connecting once more, and its shutdown ends the connection. Whether GLFW is
// initialised (false without a display).
bool ConnectToDisplay();

// Makes the engine's full-screen window keep its place when it loses the X focus, as it does under a
// window manager: without one, GLFW's iconifying on the loss fails and posts a level-1 trace ("GLFW
// error: X11: Iconification of full screen windows requires a WM ..."), which any window another test
// opens on the display would cause. Nothing without the window.
void KeepWindowOnFocusLoss();

// A harness window, retried while the display refuses the connection; null without a display or when
// every attempt failed.
std::unique_ptr<GlHarness> MakeHarness(int width = 320, int height = 180);

// The fixture of tests that draw with a context of their own and no engine: a live bus (BusFixture) and
// a harness window of width by height (a derived fixture may change them before SetUp), made once the
// display takes connections. Skips the test without a display and fails it when no window comes up.
// TearDown closes the window and waits for the display again: a derived TearDown frees its GL objects
// first, while the context is current.
class GlFixture : public BusFixture
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Whether the window came up (a derived SetUp returns at once when it did not).
    bool Ready() const { return harness && harness->Ready(); }

    int width = 320;
    int height = 180;
    std::unique_ptr<GlHarness> harness;
};

// A fixture that builds the real engine (InitEngine: full-screen window, every system initialised) for
// each test and shuts it down afterwards, waiting for the display before both (ConnectToDisplay); its
// window keeps its place on a focus loss (KeepWindowOnFocusLoss) but hears the focus. Skips the test without a
// display. The game logic system reads
// its scenes from dataFolder (the shipped pack unless a fixture sets another before SetUp).
class EngineFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // One whole frame with the frame period.
    void Frame();
    // A frame whose back buffer is read (and saved when a name is given) before the swap.
    Image FrameWithReadback(const std::string& screenshotName = "");
    // Calls the key callback installed on the window, as GLFW does for a real key event (so the event
    // goes through every back-end that chained itself in).
    void Key(int key, int action, int mods = 0);

    bool engineBuilt = false;
    std::string dataFolder = "./Kolt_Assets/Data_Assets/";
};

} // namespace Vesk::Test
