#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Vesk
{

// How a mesh is drawn: the first three from the vertex buffer, the strip and fan through the index
// buffer; any other value draws nothing.
enum class MeshPrimitive
{
    Points = 0,
    LineStrip = 1,
    LineLoop = 2,
    TriangleStrip = 3,
    TriangleFan = 4
};

// One shape uploaded once: a vertex array over one buffer holding all positions, then all colours, then
// all texture coordinates (attributes 0, 1 and 2), and a 16-bit index buffer. The CPU lists stay
// readable for the mesh's life (view culling measures a mesh's extent from the positions). Owned by
// ManagerMesh; main thread only.
class Mesh
{
public:
    Mesh(MeshPrimitive kind, std::string name);
    // Deletes the GL objects.
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // Uploads copies of the lists.
    void Finalize();
    void CreateBuffers(std::vector<glm::vec3> positionList, std::vector<std::uint16_t> indexList,
                       std::vector<glm::vec4> colourList, std::vector<glm::vec2> texCoordList);
    void Draw() const;
    void DrawInstanced(int instances) const;

    std::string name;
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    MeshPrimitive kind;
    int count = 0; // indices; also the vertex count of the kinds drawn without them
    std::vector<std::uint16_t> indices;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec4> colours;
    std::vector<glm::vec2> texCoords;
};

} // namespace Vesk
