#pragma once

#include <vector>

#include <glm/vec4.hpp>

#include "render/Manager.hpp"

namespace Vesk
{

class GameObject;
class SpriteShape;
class Transform;

// One debug rectangle: (x, y, width, height) in world units and an RGBA colour.
struct DebugRect
{
    glm::vec4 rect;
    glm::vec4 color;
};

// Place 6 of the graphics managers: draws the rectangles queued during the frame with a private flat
// square on the Foreground layer, after the sprite layers, and forgets them. Main thread only.
class ManagerDebug final : public Manager
{
public:
    // Makes the private object (a Transform and a SpriteShape: black, light factor 1, "Foreground" 100,
    // "Color"), whose source the graphics system builds at the next bus update.
    void Init() override;
    void Update(float) override {}
    // Deletes the private object.
    void Shutdown() override;
    // Empties the queue.
    void Clear() override;
    // Draws every queued rectangle in order with the program "Color" (nothing, queue kept, without it),
    // then Clear.
    void Draw() override;

    // Queues a rectangle for the next draw pass.
    void AddRect(const glm::vec4& rect, const glm::vec4& color) { queue.push_back({rect, color}); }

    std::vector<DebugRect> queue;

private:
    GameObject* object_ = nullptr;
    Transform* transform_ = nullptr;
    SpriteShape* sprite_ = nullptr;
};

} // namespace Vesk
