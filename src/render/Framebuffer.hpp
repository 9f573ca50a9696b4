#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace Vesk
{

// One off-screen render target: a GL framebuffer with one floating-point (GL_RGBA16F) colour texture,
// linear filtering and clamped edges. Sizes are in pixels; a size below 1 is taken as 1, since GL refuses
// a texture without texels. Creating, resizing, clearing and binding need the GL context; main thread
// only. Owned by its user (the lighting manager); the destructor deletes the GL objects, so it must run
// while the context exists.
class Framebuffer
{
public:
    // Creates the framebuffer and its texture; leaves the framebuffer binding as it was and texture 0
    // bound to GL_TEXTURE_2D.
    Framebuffer(int height, int width);
    ~Framebuffer();
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;

    // Saves the current viewport and framebuffer binding (for Clear's restore), sets the viewport to the
    // target's rectangle, binds the framebuffer, attaches each texture to its colour attachment and
    // selects all draw buffers.
    void Bind();
    // Activates the texture unit and binds the target's texture there (0 when it has none). The unit is
    // left active.
    void BindTexture(unsigned unit) const;
    // New textures of the new size (the content is lost); the binding and texture 0 as before.
    void Resize(int height, int width);
    // Clears to the colour: the one attachment given, or all of them when attachment is out of range.
    // The clear colour, the viewport and the framebuffer binding are as before afterwards.
    void Clear(float r, float g, float b, float a, int attachment);
    // Draws the "ScreenQuad" mesh (nothing when it is missing) with the current program.
    static void DrawScreenQuad();

    unsigned Handle() const { return framebuffer_; }
    // The colour texture's GL name (0 when there is none).
    unsigned Texture() const { return textures_.empty() ? 0 : textures_[0]; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The bytes its texels take (8 a texel).
    std::size_t Bytes() const;

private:
    void CreateTextures();

    std::vector<unsigned> textures_;
    std::vector<unsigned> drawBuffers_;
    unsigned framebuffer_ = 0;
    std::array<int, 4> viewport_{0, 0, 0, 0};
    unsigned format_;
    int count_ = 1;
    int width_ = 1;
    int height_ = 1;
    int savedBinding_ = 0;
    std::array<int, 4> savedViewport_{0, 0, 0, 0};
};

// Whether the bound framebuffer is complete; otherwise sends "CheckBuff: " + the status text (level 1)
// and answers false.
bool CheckBuff();

} // namespace Vesk
