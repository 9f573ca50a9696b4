#pragma once

#include <string>
#include <vector>

#include "render/Manager.hpp"
#include "render/Mesh.hpp"

namespace Vesk
{

// Place 3 of the graphics managers: the shapes everything is drawn with, built on first request by name:
// "Point", "Line", "Triangle", "Square" (the unit square centred on the origin), "ScreenQuad" (one
// triangle covering the clip square) and "Circle" + n for any segment count n. Meshes live until Shutdown.
// Main thread only.
class ManagerMesh final : public Manager
{
public:
    // The segment counts a circle may have: at least a triangle, and its n + 2 vertices must fit the
    // 16-bit index buffer.
    static constexpr unsigned MinCircleSegments = 3;
    static constexpr unsigned MaxCircleSegments = 65533;

    ~ManagerMesh() override;

    void Init() override {}
    void Update(float) override {}
    // Deletes every mesh with its GL objects and empties the cache.
    void Shutdown() override;
    void Clear() override {}
    void Draw() override {}

    // The mesh of that name, built on first request. The name "Circle" becomes "Circle" + n, with n first
    // clamped to [MinCircleSegments, MaxCircleSegments]; any uncached name starting with "Circle" builds
    // (and answers) the n-segment circle; n matters for nothing else. Any other name posts the level-1
    // trace "Could not find requested Mesh: <name> - Valid input includes: 'Point', 'Line', 'Triangle',
    // 'Square', 'ScreenQuad', and 'Circle'." and answers null.
    static Mesh* GetMesh(std::string name, unsigned segments);

    // Each builds its mesh, caches and uploads it, and answers its name.
    static std::string BuildPoint();
    static std::string BuildLine();
    static std::string BuildTriangle();
    static std::string BuildSquare();
    static std::string BuildScreenQuad();
    static std::string BuildCircle(unsigned segments);

    // The cache in creation order.
    static std::vector<Mesh*>& Cache();
};

} // namespace Vesk
