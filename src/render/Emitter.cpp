/*
 * Connects an object to the particle manager that makes its effect, from reading JSON to releasing
 * bursts. Construction from JSON or by copy attaches a manager, Start settles the burst rate and
 * resets the pool, Update advances the manager, and Emit releases a burst on demand. RebuildSource
 * goes through Start again, so the pool is reset after each rebuild. The Emitter owns its manager:
 * the destructor and both ways of replacing it delete the old one.
 */
#include "render/Emitter.hpp"

#include <climits>

#include "core/ComponentRegistry.hpp"
#include "core/GameObject.hpp"
#include "core/Property.hpp"
#include "core/Transform.hpp"
#include "render/Particle.hpp"
#include "render/ParticleManager.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Component, Emitter> emitterPrototype;

} // namespace

const Hash_String& Emitter::Family()
{
    static const Hash_String family("Emitter");
    return family;
}

const PropertyTable<EmitterKey>& Emitter::Table()
{
    static const PropertyTable<EmitterKey> table{
        Field(EmitterKey::ParticleNumber, "ParticleNumber", 100),
        Field(EmitterKey::EmitterRate, "EmitterRate", 0),
        Field(EmitterKey::EmissionTimer, "EmissionTimer", 0.5f),
    };
    return table;
}

Emitter::Emitter(GameObject* owner) : ComponentBase(Family(), owner) {}

Emitter::Emitter(const Emitter& other) : ComponentBase(other)
{
    // An empty object names no kind, so the other Emitter's manager is cloned; if it has none, the
    // result is the inert manager.
    AttachManagerFromJson(nlohmann::json::object(), other.manager);
}

Emitter::Emitter(const Emitter& prototype, const nlohmann::json& object)
    : ComponentBase(prototype, object)
{
    // Corrected before the manager is attached, because the manager is created with this Emitter
    // and should find a valid pool size.
    if (*particleNumber < 0)
    {
        PostTrace("Emitter \"ParticleNumber\" " + std::to_string(*particleNumber) + " is negative: the pool is empty.", 2);
        *particleNumber = 0;
    }
    AttachManagerFromJson(object, prototype.manager);
}

Emitter::~Emitter() { delete manager; }

void Emitter::ApplyShaderRule()
{
    const bool shape = manager && manager->typeName == ParticleManager::ShapeName();
    *shader = ShaderTypeConversion(shape ? SpriteShaderType::ParticleColor : SpriteShaderType::ParticleTexture);
    dirty = true;
}

void Emitter::AttachManagerFromJson(const nlohmann::json& object, const ParticleManager* templateManager)
{
    ParticleManager* made = nullptr;
    if (templateManager)
    {
        auto member = object.is_object() ? object.find(templateManager->typeName.str()) : object.end();
        // With a "Texture" template, an object holding a "Texture" member is read over the
        // template's values; one without it gets a plain clone.
        made = object.is_object() && member != object.end() ? templateManager->CreateFromJson(*member, this)
                                                            : templateManager->Clone(this);
    }
    else
    {
        // When the object names several kinds, the first in registry order is taken.
        for (const auto& [kind, prototype] : ParticleManagerRegistry::Global().Entries())
        {
            if (object.contains(kind.str()))
            {
                made = prototype->CreateFromJson(object.at(kind.str()), this);
                break;
            }
        }
        // An inert manager: it emits nothing and its source rebuilds are traced.
        if (!made)
            made = new ParticleManager(ParticleManager::ShapeName());
    }
    // Deleted only once the replacement exists, so an exception while reading leaves the old
    // manager in place.
    delete manager;
    manager = made;
    ApplyShaderRule();
}

void Emitter::SetManager(ParticleManager* newManager)
{
    if (!newManager)
        return;
    // Passing the current manager again keeps it alive and only rebinds and resets it.
    if (newManager != manager)
        delete manager;
    manager = newManager;
    manager->emitter = this;
    manager->ResetPool();
}

nlohmann::json Emitter::SerializeDiff(const Component& other) const
{
    const auto* same = dynamic_cast<const Emitter*>(&other);
    nlohmann::json out = ComponentBase::SerializeDiff(other);
    if (!manager)
        return out;
    if (!out.is_object())
        out = nlohmann::json::object();
    // Without a manager to compare with, the whole manager is written instead of its differences.
    NamedJson written = same && same->manager ? manager->WriteJsonDiff(*same->manager) : manager->WriteJson();
    out[written.name.str()] = std::move(written.value);
    return out;
}

NamedJson Emitter::Serialize() const
{
    NamedJson result = ComponentBase::Serialize();
    if (manager)
        AddNamedJson(result.value, manager->WriteJson());
    return result;
}

void Emitter::Start()
{
    if (owner && !transform)
        Sprite::SetOwner(owner);
    if (!manager)
        return;
    // A derived rate that is not 0 is kept by later starts; setting the rate back to 0 has it
    // derived afresh.
    if (*emitterRate == 0)
    {
        const glm::vec2 lifeValues = manager->LifeProperty();
        double mean = (static_cast<double>(lifeValues.x) + lifeValues.y) / 2.0;
        // Avoids dividing by zero; the rate then equals the particle number.
        if (mean == 0.0)
            mean = 1.0;
        // For 100 particles living 1 to 3 seconds the mean is 2 and the rate 50. The limits are
        // tested as doubles because converting an out-of-range double to int is undefined.
        const double rate = *particleNumber / mean;
        // Truncated; kept inside int for absurd lives read from a file.
        *emitterRate = rate >= INT_MAX ? INT_MAX : rate <= INT_MIN ? INT_MIN : static_cast<int>(rate);
    }
    manager->ResetPool();
}

void Emitter::Update(float dt)
{
    if (manager)
        manager->Update(dt);
}

void Emitter::RebuildSource()
{
    if (manager)
    {
        manager->RebuildSource();
        Start();
    }
    dirty = false;
}

void Emitter::Emit()
{
    SetEnabled(true);
    if (!manager)
        return;
    manager->SetFinished(false);
    const bool randomX = manager->randomFlip->first, randomY = manager->randomFlip->second;
    auto* sibling = owner ? dynamic_cast<Sprite*>(owner->FindComponent(Sprite::Family())) : nullptr;
    // With both axes random, nothing is taken from the sprite and the loop is skipped.
    if (sibling && !(randomX && randomY))
    {
        for (Particle* particle : manager->pool)
        {
            // Particles in use keep their flips, so a new burst does not mirror them in
            // mid-flight.
            if (particle->alive || particle->held)
                continue;
            // A random axis draws its own value per particle; the other axis copies the sprite.
            particle->flipX = randomX ? RandomFlip() == 1 : sibling->GetFlipX();
            particle->flipY = !randomX && randomY ? RandomFlip() == 1 : sibling->GetFlipY();
            particle->dirty = true;
        }
    }
    // Done before the burst, so particles released after the object has moved start from its new
    // place.
    if (transform && transform->dirty)
        manager->PlaceAtOrigin();
    manager->EmitBurst();
}

} // namespace Vesk
