// The emitter path of the instanced batch: one instance per live or held particle of an emitter.
#include "render/SpriteBatch.hpp"

#include "render/Emitter.hpp"
#include "render/GraphicsSystem.hpp"
#include "render/ManagerCamera.hpp"
#include "render/Particle.hpp"
#include "render/ParticleManager.hpp"
#include "render/ParticleManagerTexture.hpp"
#include "render/SourceShape.hpp"
#include "render/SourceSheet.hpp"

namespace Vesk
{

// Program, mesh and texture are selected before any instance is written, because a change of one
// of them draws what the batch still holds. The manager's type name then decides between the flat
// shape path and the sheet path. An emitter without a manager adds nothing.
void SpriteBatch::AddEmitter(Sprite& sprite, const Hash_String& shaderText)
{
    auto* emitter = dynamic_cast<Emitter*>(&sprite);
    if (!emitter || !emitter->manager)
        return;
    ParticleManager& manager = *emitter->manager;
    SelectShader(shaderText);

    // Particles are placed in world units (HUD units on the HUD layer) and drawn without parallax: one
    // projection serves every particle of the emitter.
    glm::mat4 projection(1.0f);
    if (emitter->layer->value == DrawLayer::HUD)
        projection = ManagerCamera::GetHudMatrix();
    else if (const ManagerCamera* camera = CameraManager())
        projection = camera->GetViewProjection(0.0f, glm::vec2(0.0f));
    else
        return;
    const glm::vec4 tint(emitter->color[0], emitter->color[1], emitter->color[2], emitter->color[3]);

    if (manager.typeName == ParticleManager::ShapeName())
    {
        auto* source = dynamic_cast<SourceShape*>(manager.source);
        if (!source)
            return;
        SelectMesh(manager.MeshText(), source->mesh);
        for (Particle* particle : manager.pool)
        {
            if (!particle->alive && !particle->held)
                continue;
            source->matrix = projection * particle->ModelMatrix();
            transforms[count] = source->matrix;
            tints[count] = tint * particle->color;
            // Flushing inside the loop keeps count a valid index: with 98 instances held, five
            // particles fill slots 98 and 99, cause a draw, then fill 0, 1 and 2.
            if (++count >= Capacity)
                Flush();
        }
        return;
    }

    auto* textured = dynamic_cast<ParticleManagerTexture*>(&manager);
    auto* source = dynamic_cast<SourceSheet*>(manager.source);
    if (!textured || !source)
        return;
    SelectMesh(manager.MeshText(), source->mesh);
    SelectTexture(textured->GetTexture(), source->texture);
    const unsigned rows = textured->GetRows(), columns = textured->GetColumns();
    // Signed, so that 0 rows or columns give a last cell of -1 and no frame passes the range test
    // below; unsigned arithmetic would wrap to a huge limit.
    const long cells = static_cast<long>(rows) * static_cast<long>(columns);
    // No valid frame equals -1, so the first particle with a valid frame sets the cell.
    int lastFrame = -1;
    for (Particle* particle : manager.pool)
    {
        if (!particle->alive && !particle->held)
            continue;
        const int frame = particle->GetFrame();
        // Consecutive particles on the same cell share one SetFrame. A 4 by 4 sheet accepts frames
        // 0 to 15; a frame outside the range leaves the source on the cell it already has.
        if (frame >= 0 && frame <= cells - 1 && frame != lastFrame)
            source->SetFrame(static_cast<unsigned>(frame), rows, columns);
        lastFrame = frame;
        scales[count] = source->scale;
        frames[count] = source->offset;
        source->matrix = projection * particle->ModelMatrix();
        transforms[count] = source->matrix;
        tints[count] = tint * particle->color;
        lights[count] = *emitter->objectLight;
        if (++count >= Capacity)
            Flush();
    }
}

} // namespace Vesk
