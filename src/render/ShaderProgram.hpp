#pragma once

#include <string>
#include <utility>
#include <vector>

#include <glm/mat2x2.hpp>
#include <glm/mat4x4.hpp>

namespace Vesk
{

// One GL program built from shader files. It gets its GL name with the first file accepted and becomes
// linked at most once; the log keeps the text of the last failure. The uniform setters look the location
// up on every call and write to the program that is current, so callers make this program current first
// (Use); a uniform the program lacks sends "Uniform variable <name> doesn't exist." (level 1) and sets
// nothing. Owned by ManagerShader; main thread only.
class ShaderProgram
{
public:
    ShaderProgram() = default;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and attaches each {shader type, file path} in order, then links (unless linked already)
    // and validates. False at the first failure, with the log holding its text; a program that linked
    // but failed validation answers false and stays linked.
    bool Build(const std::vector<std::pair<unsigned, std::string>>& shaders);
    // Compiles one file and attaches it; false with the log set ("File not found. ", "Cannot create program
    // handle. ", "Error opening file <path>.", "Incorrect shader type. ", "Vertex shader compilation
    // failed.\n" + the driver's log).
    bool CompileAttach(unsigned type, const std::string& path);
    std::string GetLog() const { return log_; }

    // Makes the program current when it has a GL name and is linked; answers whether it did.
    bool Use() const;
    // Whether the program has a GL name and is linked.
    bool Usable() const { return program_ != 0 && linked_; }

    void SetInt(const std::string& name, int value) const;
    void SetFloat(const std::string& name, float value) const;
    // "TextureFrame".
    void SetTextureFrame(float x, float y) const;
    void SetVec4(const std::string& name, float x, float y, float z, float w) const;
    void SetMat2(const std::string& name, const glm::mat2& value) const;
    // "TransformVertex".
    void SetTransformVertex(const glm::mat4& value) const;

    unsigned Handle() const { return program_; }
    bool Linked() const { return linked_; }
    // Deletes the GL program (ManagerShader::Shutdown).
    void Delete();

private:
    // The location of a uniform, or -1 after the "doesn't exist" trace.
    int Locate(const std::string& name) const;

    unsigned program_ = 0;
    bool linked_ = false;
    std::string log_;
};

} // namespace Vesk
