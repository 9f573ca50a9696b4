#pragma once

#include <string>
#include <vector>

#include "core/Hash_String.hpp"
#include "render/Manager.hpp"
#include "render/ShaderProgram.hpp"

namespace Vesk
{

// Place 1 of the graphics managers: every GLSL program of the game, by name. The eight programs are
// "Color", "Texture", "ParticleColor", "ParticleTexture", "LightCompute", "Blur", "Mix" and "Extract",
// each built from one vertex and one fragment file under "./shaders/" the first time its name is asked
// for; Init asks for all eight, so a missing or broken shader file ends the program (exit code 1) before
// the first frame. Pointers handed out stay valid until Shutdown. Main thread only.
class ManagerShader final : public Manager
{
public:
    struct Entry
    {
        Hash_String name;
        ShaderProgram* program; // owned
    };

    ~ManagerShader() override;

    // Builds "Color", "ParticleColor", "Texture", "ParticleTexture", "LightCompute", "Blur", "Mix" and
    // "Extract", in this order.
    void Init() override;
    void Update(float) override {}
    // Deletes every GL program and entry and empties the table.
    void Shutdown() override;
    void Clear() override {}
    void Draw() override {}

    // The program of that name, built on first request; null (with the level-1 trace "Could not find
    // requested Shader: <name> - Valid input includes: 'Color', and 'Texture'.") for any other name.
    static ShaderProgram* GetShader(const Hash_String& name);
    // Adds and builds an entry unless one of that name exists.
    static void AddShader(const std::string& vertexPath, const std::string& fragmentPath, const Hash_String& name);
    // Builds an entry's program; when it does not link, sends "Unable to compile/link/validate shader
    // programs. " and the program's log (level 1) and ends the process with exit code 1 (AbortStartup).
    static void LoadShader(Entry& entry, const std::string& vertexPath, const std::string& fragmentPath);

    // The table in order of first request.
    static std::vector<Entry>& Table();
};

} // namespace Vesk
