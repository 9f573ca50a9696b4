/*
 * Turns a program name into a built shader program, using a fixed list of file pairs and one table
 * shared by the whole process. GetShader searches the table first, then the list; on a match
 * AddShader files a new entry and LoadShader builds it. Because the table is static, requests need
 * no manager instance. Init requests the listed programs up front, and Shutdown releases them.
 */
#include "render/ManagerShader.hpp"

#include <GL/glew.h>

#include "core/MessageData.hpp"
#include "core/StartupFailure.hpp"

namespace Vesk
{
namespace
{

struct KnownProgram
{
    const char* name;
    const char* vertex;
    const char* fragment;
};

const KnownProgram Known[] = {
    {"Color", "./shaders/ColorMesh_Vertex.vert", "./shaders/ColorMesh_Fragment.frag"},
    {"Texture", "./shaders/TextureMesh_Vertex.vert", "./shaders/TextureMesh_Fragment.frag"},
    {"ParticleColor", "./shaders/ColorMesh_VertexInstanced.vert", "./shaders/ColorMesh_FragmentInstanced.frag"},
    {"ParticleTexture", "./shaders/TextureMesh_VertexInstanced.vert", "./shaders/TextureMesh_FragmentInstanced.frag"},
    {"LightCompute", "./shaders/TextureMesh_Vertex.vert", "./shaders/TextureMesh_LightCompute.frag"},
    {"Blur", "./shaders/Blur.vert", "./shaders/Blur.frag"},
    {"Mix", "./shaders/Mix.vert", "./shaders/Mix.frag"},
    {"Extract", "./shaders/BrightExtract.vert", "./shaders/BrightExtract.frag"},
};

ShaderProgram* Find(const Hash_String& name)
{
    for (ManagerShader::Entry& entry : ManagerShader::Table())
    {
        if (entry.name == name)
            return entry.program;
    }
    return nullptr;
}

} // namespace

std::vector<ManagerShader::Entry>& ManagerShader::Table()
{
    // The vector itself is never deleted, so it stays usable even while other static objects are
    // being destroyed.
    static auto* table = new std::vector<Entry>;
    return *table;
}

// Releases no programs; that happens in Shutdown alone.
ManagerShader::~ManagerShader() = default;

void ManagerShader::Init()
{
    for (const char* name : {"Color", "ParticleColor", "Texture", "ParticleTexture", "LightCompute", "Blur", "Mix",
                             "Extract"})
        GetShader(Hash_String(name));
}

void ManagerShader::Shutdown()
{
    for (Entry& entry : Table())
    {
        entry.program->Delete();
        delete entry.program;
    }
    Table().clear();
}

ShaderProgram* ManagerShader::GetShader(const Hash_String& name)
{
    if (ShaderProgram* found = Find(name))
        return found;
    for (const KnownProgram& known : Known)
    {
        if (name.Hash() == Hash_String::ComputeHash(known.name))
        {
            AddShader(known.vertex, known.fragment, Hash_String(known.name));
            return Find(name);
        }
    }
    Trace("Could not find requested Shader: " + name.str() + " - Valid input includes: 'Color', and 'Texture'.", 1);
    return nullptr;
}

void ManagerShader::AddShader(const std::string& vertexPath, const std::string& fragmentPath, const Hash_String& name)
{
    // The first entry of a name wins; the paths of a later call are then ignored.
    if (Find(name))
        return;
    // Programs are allocated separately, so pointers handed out survive when the table grows and
    // moves its entries. The reference to the last entry is good only until the next insertion.
    Table().push_back(Entry{name, new ShaderProgram});
    LoadShader(Table().back(), vertexPath, fragmentPath);
}

void ManagerShader::LoadShader(Entry& entry, const std::string& vertexPath, const std::string& fragmentPath)
{
    // The entry is already in the table here, and success is read from Linked afterwards.
    entry.program->Build({{GL_VERTEX_SHADER, vertexPath}, {GL_FRAGMENT_SHADER, fragmentPath}});
    if (entry.program->Linked())
        return;
    AbortStartup({"Unable to compile/link/validate shader programs. ", entry.program->GetLog()}, entry.name.str());
}

} // namespace Vesk
