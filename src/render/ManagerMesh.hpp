#pragma once

#include <string>
#include <vector>

#include "render/Manager.hpp"
#include "render/Mesh.hpp"

namespace Vesk
{

// Place 3 of the graphics managers: the shapes everything is drawn with, built on first request by name:
// "Point", "Line", "Triangle", "Square" (the unit square centred on the origin), "ScreenQuad" (one
// triangle covering the clip square) and "Circle" + n for any segment count n. The manager owns its
// meshes; they live until its Shutdown or destruction. The manager made last is the one GetMesh asks,
// until it is destroyed. Main thread only.
class ManagerMesh final : public Manager
{
public:
    // The segment counts a circle may have: at least a triangle, and its n + 2 vertices must fit the
    // 16-bit index buffer.
    static constexpr unsigned MinCircleSegments = 3;
    static constexpr unsigned MaxCircleSegments = 65533;

    // Becomes the manager GetMesh asks.
    ManagerMesh();
    // Deletes the meshes left and stops being asked.
    ~ManagerMesh() override;
    ManagerMesh(const ManagerMesh&) = delete;
    ManagerMesh& operator=(const ManagerMesh&) = delete;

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
    Mesh* Get(std::string name, unsigned segments);
    // Get of the current manager; null while there is none.
    static Mesh* GetMesh(std::string name, unsigned segments);

    // The meshes in creation order.
    const std::vector<Mesh*>& Cache() const { return meshes_; }

private:
    // Each builds its mesh, caches and uploads it, and answers its name.
    std::string BuildPoint();
    std::string BuildLine();
    std::string BuildTriangle();
    std::string BuildSquare();
    std::string BuildScreenQuad();
    std::string BuildCircle(unsigned segments);
    Mesh* Find(const std::string& name) const;

    std::vector<Mesh*> meshes_;
};

} // namespace Vesk
