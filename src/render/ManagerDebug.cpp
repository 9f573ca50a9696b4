/*
 * Draws queued rectangles by reshaping one private object for each of them and rendering it
 * directly. Init makes that object and must run before Draw, which otherwise returns early. The
 * transform and the sprite are filled in again for every entry, so nothing carries over between
 * rectangles except the fixed layer, precedence and shader.
 */
#include "render/ManagerDebug.hpp"

#include <glm/geometric.hpp>

#include "core/GameObject.hpp"
#include "core/Transform.hpp"
#include "render/ManagerShader.hpp"
#include "render/SourceShape.hpp"
#include "render/SpriteShape.hpp"

namespace Vesk
{

void ManagerDebug::Init()
{
    object_ = new GameObject;
    transform_ = new Transform;
    sprite_ = new SpriteShape;
    object_->AddComponent(transform_);
    object_->AddComponent(sprite_);
    object_->AttachComponents();

    transform_->position = {0.0f, 0.0f};
    *transform_->width = 1.0f;
    *transform_->height = 1.0f;
    transform_->boundingRadius = glm::length(glm::vec2(0.5f, 0.5f));
    transform_->dirty = true;

    sprite_->SetColor({0.0f, 0.0f, 0.0f, 1.0f});
    *sprite_->objectLight = 1.0f;
    *sprite_->layer = DrawLayerConversion("Foreground");
    *sprite_->precedence = 100;
    *sprite_->shader = ShaderTypeConversion("Color");
    sprite_->dirty = true;

    *object_->alive = true;
}

void ManagerDebug::Shutdown()
{
    if (object_)
        object_->Destroy();
    // With the pointers null, a second Shutdown does nothing and a later Draw stops at its check.
    object_ = nullptr;
    transform_ = nullptr;
    sprite_ = nullptr;
}

void ManagerDebug::Clear() { queue.clear(); }

void ManagerDebug::Draw()
{
    ShaderProgram* program = ManagerShader::GetShader(Hash_String("Color"));
    if (!program || !sprite_)
        return;
    program->Use();
    for (const DebugRect& entry : queue)
    {
        transform_->position = {entry.rect.x, entry.rect.y};
        *transform_->width = entry.rect.z;
        *transform_->height = entry.rect.w;
        // Half the diagonal: a 30 by 40 rectangle gives 25.
        transform_->boundingRadius = glm::length(glm::vec2(entry.rect.z / 2.0f, entry.rect.w / 2.0f));
        transform_->dirty = true;
        sprite_->SetColor({entry.color.r, entry.color.g, entry.color.b, entry.color.a});
        // All entries share this one source, so its matrix is worked out for each rectangle before
        // Render.
        sprite_->source->ComputeMatrix(transform_);
        sprite_->source->computed = false;
        sprite_->Render();
    }
    Clear();
}

} // namespace Vesk
