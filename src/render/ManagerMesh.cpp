/*
 * Builds shapes by name on first request and hands the same mesh back afterwards. A request goes
 * through the static GetMesh to the current manager, whose Get searches the cached meshes and, on
 * a miss, picks a builder. The builders only list vertices; the shared Build turns them into an
 * indexed mesh, caches it and finalizes it. The list of raw pointers owns the meshes, so a pointer
 * handed out dangles after Shutdown.
 */
#include "render/ManagerMesh.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "core/MessageData.hpp"

namespace Vesk
{
namespace
{

struct Vertex
{
    glm::vec2 position;
    glm::vec4 colour{1.0f};
    glm::vec2 texCoord;
};

// Derives the texture coordinate from the position, so the unit square centred on the origin maps
// onto 0 to 1: (0.5, -0.5) gets (1, 0).
Vertex At(float x, float y) { return Vertex{{x, y}, glm::vec4(1.0f), {x + 0.5f, y + 0.5f}}; }

ManagerMesh*& Current()
{
    static ManagerMesh* current = nullptr;
    return current;
}

// Indices simply count up, so the order of the vertices is the order in which the strip or fan is
// drawn. The 16-bit cast holds for the largest circle: 65535 vertices use indices 0 to 65534.
std::string Build(std::vector<Mesh*>& meshes, MeshPrimitive kind, const std::string& name,
                  const std::vector<Vertex>& vertices)
{
    auto* mesh = new Mesh(kind, name);
    meshes.push_back(mesh);
    for (std::size_t i = 0; i < vertices.size(); ++i)
    {
        mesh->indices.push_back(static_cast<std::uint16_t>(i));
        mesh->positions.emplace_back(vertices[i].position, 1.0f);
        mesh->colours.push_back(vertices[i].colour);
        mesh->texCoords.push_back(vertices[i].texCoord);
    }
    mesh->count = static_cast<int>(mesh->indices.size());
    mesh->Finalize();
    return name;
}

} // namespace

ManagerMesh::ManagerMesh() { Current() = this; }

ManagerMesh::~ManagerMesh()
{
    Shutdown();
    // A manager made later may have taken over by now; it must stay the current one.
    if (Current() == this)
        Current() = nullptr;
}

void ManagerMesh::Shutdown()
{
    for (Mesh* mesh : meshes_)
        delete mesh;
    // Emptying the list lets the destructor call Shutdown again without deleting a mesh twice.
    meshes_.clear();
}

Mesh* ManagerMesh::Find(const std::string& name) const
{
    for (Mesh* mesh : meshes_)
    {
        if (mesh->name == name)
            return mesh;
    }
    return nullptr;
}

Mesh* ManagerMesh::GetMesh(std::string name, unsigned segments)
{
    ManagerMesh* current = Current();
    return current ? current->Get(std::move(name), segments) : nullptr;
}

Mesh* ManagerMesh::Get(std::string name, unsigned segments)
{
    segments = std::clamp(segments, MinCircleSegments, MaxCircleSegments);
    // The clamp comes first so that the cached name carries the real count: "Circle" with 2
    // segments becomes "Circle3".
    if (name == "Circle")
        name += std::to_string(segments);
    if (Mesh* mesh = Find(name))
        return mesh;

    std::string built;
    if (name == "Point")
        built = BuildPoint();
    else if (name == "Line")
        built = BuildLine();
    else if (name == "Triangle")
        built = BuildTriangle();
    else if (name == "Square")
        built = BuildSquare();
    else if (name == "ScreenQuad")
        built = BuildScreenQuad();
    else if (name.compare(0, 6, "Circle") == 0)
        built = BuildCircle(segments);
    else
    {
        PostTrace("Could not find requested Mesh: " + name +
                      " - Valid input includes: 'Point', 'Line', 'Triangle', 'Square', 'ScreenQuad', and 'Circle'.",
                  1);
        return nullptr;
    }
    // The built name can differ from the requested one: an uncached "Circle12" asked for with 20
    // segments yields "Circle20".
    return Find(built);
}

std::string ManagerMesh::BuildPoint()
{
    return Build(meshes_, MeshPrimitive::Points, "Point", {At(0.0f, 0.0f)});
}

std::string ManagerMesh::BuildLine()
{
    return Build(meshes_, MeshPrimitive::LineStrip, "Line", {At(0.5f, 0.0f), At(-0.5f, 0.0f)});
}

std::string ManagerMesh::BuildTriangle()
{
    return Build(meshes_, MeshPrimitive::TriangleStrip, "Triangle",
                 {At(0.0f, 0.5f), At(0.5f, -0.5f), At(-0.5f, -0.5f)});
}

std::string ManagerMesh::BuildSquare()
{
    return Build(meshes_, MeshPrimitive::TriangleStrip, "Square",
                 {At(0.5f, -0.5f), At(0.5f, 0.5f), At(-0.5f, -0.5f), At(-0.5f, 0.5f)});
}

std::string ManagerMesh::BuildScreenQuad()
{
    // At's offset of 0.5 does not suit clip coordinates, so the vertices are written out. Texture
    // coordinates are (position + 1) / 2, which puts (1, 1) at the clip corner (1, 1), midway
    // along the long edge.
    const glm::vec4 colour(3.0f);
    return Build(meshes_, MeshPrimitive::TriangleStrip, "ScreenQuad",
                 {{{-1.0f, -1.0f}, colour, {0.0f, 0.0f}},
                  {{3.0f, -1.0f}, colour, {2.0f, 0.0f}},
                  {{-1.0f, 3.0f}, colour, {0.0f, 2.0f}}});
}

std::string ManagerMesh::BuildCircle(unsigned segments)
{
    segments = std::clamp(segments, MinCircleSegments, MaxCircleSegments);
    constexpr double Pi = 3.141592653589793;
    std::vector<Vertex> vertices{At(0.0f, 0.0f)};
    vertices.reserve(segments + 2);
    // The last step repeats the first rim point to close the fan: 4 segments give the centre plus
    // 5 rim points.
    for (unsigned i = 0; i <= segments; ++i)
    {
        const double angle = -(2.0 * i * Pi / segments);
        vertices.push_back(At(static_cast<float>(0.5 * std::cos(angle)), static_cast<float>(0.5 * std::sin(angle))));
    }
    return Build(meshes_, MeshPrimitive::TriangleFan, "Circle" + std::to_string(segments), vertices);
}

} // namespace Vesk
