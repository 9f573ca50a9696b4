/*
 * Wraps one off-screen colour target and keeps its GL state handling local. Construction and
 * Resize both go through CreateTextures, which needs the framebuffer bound, so each binds it first
 * and puts the earlier binding back. Bind records the caller's viewport and binding in members,
 * and only Clear reads them back, so code that calls Bind directly must restore its own state
 * after drawing. CheckBuff stands apart and tests whichever framebuffer is bound at the time.
 */
#include "render/Framebuffer.hpp"

#include <algorithm>
#include <string>

#include <GL/glew.h>

#include "core/MessageData.hpp"
#include "render/ManagerMesh.hpp"

namespace Vesk
{

Framebuffer::Framebuffer(int height, int width)
    : drawBuffers_{GL_COLOR_ATTACHMENT0}, format_(GL_RGBA16F), width_(std::max(width, 1)),
      height_(std::max(height, 1))
{
    viewport_ = {0, 0, width_, height_};
    // The earlier binding is read back rather than assumed to be 0, so a target can be created
    // while another one is in use.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    CreateTextures();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glBindTexture(GL_TEXTURE_2D, 0);
}

Framebuffer::~Framebuffer()
{
    if (!textures_.empty())
        glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
    if (framebuffer_ != 0)
        glDeleteFramebuffers(1, &framebuffer_);
}

// Attaches to whatever is bound to GL_FRAMEBUFFER, so framebuffer_ must be bound on entry. The old
// names are overwritten without being deleted; Resize therefore deletes them beforehand.
void Framebuffer::CreateTextures()
{
    textures_.assign(static_cast<std::size_t>(count_), 0);
    glGenTextures(count_, textures_.data());
    for (int i = 0; i < count_; ++i)
    {
        glBindTexture(GL_TEXTURE_2D, textures_[i]);
        // The null pointer allocates storage without filling it, so the texels are undefined until
        // a clear or a draw.
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format_), width_, height_, 0, GL_RGBA, GL_FLOAT, nullptr);
        // No mipmaps are made, and GL's default minifying filter needs them; without this line the
        // texture would be incomplete for sampling.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_TEXTURE_2D, textures_[i], 0);
    }
}

std::size_t Framebuffer::Bytes() const
{
    // Four 16-bit channels make 8 bytes a texel, so 1920 by 1080 with one texture gives
    // 16,588,800. Widening before multiplying keeps large sizes from overflowing int.
    return 8u * static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * textures_.size();
}

// Holds one level of saved state: a second Bind, including the one inside Clear, overwrites it.
void Framebuffer::Bind()
{
    glGetIntegerv(GL_VIEWPORT, savedViewport_.data());
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &savedBinding_);
    glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    for (std::size_t i = 0; i < textures_.size(); ++i)
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i), GL_TEXTURE_2D,
                               textures_[i], 0);
    // The draw buffer selection belongs to the bound framebuffer, so this has to follow the bind.
    glDrawBuffers(static_cast<GLsizei>(drawBuffers_.size()), drawBuffers_.data());
}

void Framebuffer::BindTexture(unsigned unit) const
{
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, Texture());
}

void Framebuffer::Resize(int height, int width)
{
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    // The framebuffer may still refer to the deleted textures if it is not bound here;
    // CreateTextures replaces those attachments below.
    if (!textures_.empty())
        glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
    textures_.clear();
    viewport_ = {0, 0, width_, height_};
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    CreateTextures();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glBindTexture(GL_TEXTURE_2D, 0);
}

void Framebuffer::Clear(float r, float g, float b, float a, int attachment)
{
    Bind();
    GLfloat previous[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, previous);
    glClearColor(r, g, b, a);
    // With count_ at 1, attachment 0 takes the single-buffer branch, while -1 or 1 clears through
    // the full list.
    if (attachment < 0 || attachment >= count_)
        glDrawBuffers(static_cast<GLsizei>(drawBuffers_.size()), drawBuffers_.data());
    else
    {
        const GLenum one = GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(attachment);
        glDrawBuffers(1, &one);
    }
    glClear(GL_COLOR_BUFFER_BIT);
    // The full selection is put back while this framebuffer is still bound; otherwise a
    // single-attachment clear would leave later draws limited to that attachment.
    glDrawBuffers(static_cast<GLsizei>(drawBuffers_.size()), drawBuffers_.data());
    glClearColor(previous[0], previous[1], previous[2], previous[3]);
    glViewport(savedViewport_[0], savedViewport_[1], savedViewport_[2], savedViewport_[3]);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(savedBinding_));
}

void Framebuffer::DrawScreenQuad()
{
    if (Mesh* quad = ManagerMesh::GetMesh("ScreenQuad", 0))
        quad->Draw();
}

bool CheckBuff()
{
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE)
        return true;
    // Stays in place for a status without its own case, including the 0 that GL returns when the
    // check itself fails.
    const char* text = "Unknown error with framebuffer!";
    switch (status)
    {
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT:
        text = "Frame buffer had an incomplete attachment. (Perhaps the texture was incorrect?)";
        break;
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT:
        text = "Frame buffer was completely missing an attachment.";
        break;
    case 0x8CD9: // GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT
        text = "Frame buffer had inconsistent dimensions.";
        break;
    case GL_FRAMEBUFFER_UNSUPPORTED:
        text = "Internal formats of framebuffer attachments is wrong.";
        break;
    default:
        break;
    }
    Trace(std::string("CheckBuff") + ": " + text, 1);
    return false;
}

} // namespace Vesk
