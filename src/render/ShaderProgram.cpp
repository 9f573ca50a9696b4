/*
 * Turns shader files into one linked GL program and writes its uniforms. Build passes each file to
 * CompileAttach, links what was attached and then validates; a failing step leaves its text in
 * log_ and ends the build. The setters share Locate, which asks this program for the location,
 * while the write that follows goes to whichever program is current, so Use has to come first.
 */
#include "render/ShaderProgram.hpp"

#include <fstream>
#include <iterator>

#include <GL/glew.h>
#include <glm/gtc/type_ptr.hpp>

#include "core/MessageData.hpp"

namespace Vesk
{
namespace
{

std::string ProgramInfoLog(GLuint program)
{
    // The length GL reports includes the closing zero, and 0 means there is no log. The buffer is
    // sized to it, and the text is then cut at the first zero so that the terminator does not end
    // up inside the string.
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    if (length < 1)
        return {};
    std::string text(static_cast<std::size_t>(length), '\0');
    glGetProgramInfoLog(program, length, nullptr, text.data());
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    return text;
}

std::string ShaderInfoLog(GLuint shader)
{
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    if (length < 1)
        return {};
    std::string text(static_cast<std::size_t>(length), '\0');
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    return text;
}

} // namespace

bool ShaderProgram::Build(const std::vector<std::pair<unsigned, std::string>>& shaders)
{
    for (const auto& [type, path] : shaders)
    {
        if (!CompileAttach(type, path))
            return false;
    }
    // Reached with an empty list before any file was accepted: there is nothing to link, and the
    // log keeps its earlier text.
    if (program_ == 0)
        return false;
    // A later Build on a linked program skips this block and goes straight to validation.
    if (!linked_)
    {
        glLinkProgram(program_);
        GLint status = GL_FALSE;
        glGetProgramiv(program_, GL_LINK_STATUS, &status);
        if (status != GL_TRUE)
        {
            log_ = "Failed to link shader program.\n" + ProgramInfoLog(program_);
            return false;
        }
        linked_ = true;
    }
    // Validation judges the program against the GL state of this moment, so the result can differ
    // between calls. linked_ is already set here, which is why a program that fails validation
    // still counts as usable.
    glValidateProgram(program_);
    GLint valid = GL_FALSE;
    glGetProgramiv(program_, GL_VALIDATE_STATUS, &valid);
    if (valid == GL_TRUE)
        return true;
    log_ = "Failed to validate shader program for current OpenGL context.\n" + ProgramInfoLog(program_);
    return false;
}

bool ShaderProgram::CompileAttach(unsigned type, const std::string& path)
{
    {
        // Tried before the program is created, so a missing first file leaves program_ at 0.
        std::ifstream probe(path, std::ios::binary);
        if (!probe.good())
        {
            log_ = "File not found. ";
            return false;
        }
    }
    // Created once and shared by the files that follow. If a later step fails the name stays, but
    // with linked_ false Use refuses it.
    if (program_ == 0)
    {
        program_ = glCreateProgram();
        if (program_ == 0)
        {
            log_ = "Cannot create program handle. ";
            return false;
        }
    }
    std::ifstream file(path, std::ios::binary);
    if (file.fail() || file.bad())
    {
        log_ = "Error opening file " + path + ".";
        return false;
    }
    const std::string source((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());

    // The type is checked before glCreateShader, so a wrong one leaves no shader object to delete.
    switch (type)
    {
    case GL_FRAGMENT_SHADER:
    case GL_VERTEX_SHADER:
    case GL_GEOMETRY_SHADER:
    case GL_TESS_EVALUATION_SHADER:
    case GL_TESS_CONTROL_SHADER:
        break;
    default:
        log_ = "Incorrect shader type. ";
        return false;
    }

    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    // With no length array, GL reads the source up to its terminating zero, which c_str provides.
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE)
    {
        glAttachShader(program_, shader);
        return true;
    }
    log_ = "Vertex shader compilation failed.\n" + ShaderInfoLog(shader);
    glDeleteShader(shader);
    return false;
}

bool ShaderProgram::Use() const
{
    if (!Usable())
        return false;
    glUseProgram(program_);
    return true;
}

int ShaderProgram::Locate(const std::string& name) const
{
    // GL also answers -1 for a uniform that is declared but that the linker dropped because no
    // stage uses it.
    const GLint location = glGetUniformLocation(program_, name.c_str());
    if (location < 0)
        Trace("Uniform variable " + name + " doesn't exist.", 1);
    return location;
}

void ShaderProgram::SetInt(const std::string& name, int value) const
{
    const int location = Locate(name);
    if (location >= 0)
        glUniform1i(location, value);
}

void ShaderProgram::SetFloat(const std::string& name, float value) const
{
    const int location = Locate(name);
    if (location >= 0)
        glUniform1f(location, value);
}

void ShaderProgram::SetTextureFrame(float x, float y) const
{
    static const std::string name("TextureFrame");
    const int location = Locate(name);
    if (location >= 0)
        glUniform2f(location, x, y);
}

void ShaderProgram::SetVec4(const std::string& name, float x, float y, float z, float w) const
{
    const int location = Locate(name);
    if (location >= 0)
        glUniform4f(location, x, y, z, w);
}

void ShaderProgram::SetMat2(const std::string& name, const glm::mat2& value) const
{
    const int location = Locate(name);
    // No transpose is needed: glm stores matrices column by column, as GL expects them.
    if (location >= 0)
        glUniformMatrix2fv(location, 1, GL_FALSE, glm::value_ptr(value));
}

void ShaderProgram::SetTransformVertex(const glm::mat4& value) const
{
    static const std::string name("TransformVertex");
    const int location = Locate(name);
    if (location >= 0)
        glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(value));
}

void ShaderProgram::Delete()
{
    if (program_ != 0)
        glDeleteProgram(program_);
    // Clearing both fields makes Usable false and lets a later Build start with a new program; a
    // second Delete does nothing.
    program_ = 0;
    linked_ = false;
}

} // namespace Vesk
