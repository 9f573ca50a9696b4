#pragma once

#include "render/Sprite.hpp"

namespace Vesk
{

class ParticleManager;

enum class EmitterKey
{
    ParticleNumber,
    EmitterRate,
    EmissionTimer
};

// The sprite component that gives an object a particle effect (family and type name "Emitter"). It owns
// one particle manager ("Shape" or "Texture", its JSON member of that name) that keeps the particle pool;
// the sprite batch draws one instance per live particle. Its own properties: "ParticleNumber" (pool size,
// 100), "EmitterRate" (particles per burst; 0 is derived at start as ParticleNumber over the mean life and
// written back) and "EmissionTimer" (seconds between bursts, 0.5).
//
// An Emitter with a manager is always visible (updated and drawn whatever the camera sees); one without
// (the registered prototype) never is. Built on the loading task; started, updated, emitted and drawn on
// the main thread.
class Emitter : public ComponentBase<Emitter, Sprite, EmitterKey>
{
public:
    // Default properties and no manager (the registered prototype).
    explicit Emitter(GameObject* owner = nullptr);
    // Copies of the values and a clone of the manager.
    Emitter(const Emitter& other);
    // The prototype's values read from the object and a manager from it (the prototype's as template).
    // A negative "ParticleNumber" is traced and stored as 0.
    Emitter(const Emitter& prototype, const nlohmann::json& object);
    // Deletes the manager.
    ~Emitter() override;

    static const Hash_String& Family();
    // "ParticleNumber" 100, "EmitterRate" 0, "EmissionTimer" 0.5.
    static const PropertyTable<EmitterKey>& Table();

    // With the manager's member: its written form, or its differences from the other Emitter's manager.
    nlohmann::json SerializeDiff(const Component& other) const override;
    NamedJson Serialize() const override;
    // The base panel, the sprite's and then the Emitter's properties, each only after the former succeeded.
    bool DrawImGui() override;
    bool IsInView(Transform*) override { return manager != nullptr; }
    // The rate rule, then the manager's pool reset. Nothing without a manager.
    void Start() override;
    void Update(float dt) override;
    void EditorWindow(unsigned index) override { DrawParticleEditor(index); }
    // Emitters draw only through the sprite batch.
    void Render() override {}
    // The manager's source rebuild, then Start; clears dirty.
    void RebuildSource() override;

    // Starts the effect now: enabled, emission resumed, idle particles' flips from the object's sprite,
    // idle particles re-placed at the origin, one burst released.
    void Emit();
    // Gives the Emitter its manager from its JSON object: the template's kind (its values as defaults) or,
    // without a template, the first registered kind named in the object; an inert "Shape" manager when
    // none is. Then the "Shader" becomes "ParticleColor" or "ParticleTexture" by kind, and dirty is set.
    void AttachManagerFromJson(const nlohmann::json& object, const ParticleManager* templateManager);
    // Replaces (and deletes) the manager, binds the new one to this Emitter and resets its pool. Null: nothing.
    void SetManager(ParticleManager* newManager);
    // The inspector's particle editor panel. Needs a Dear ImGui frame.
    void DrawParticleEditor(unsigned index);

    Bound<int> particleNumber = Bind<int>(EmitterKey::ParticleNumber);
    Bound<int> emitterRate = Bind<int>(EmitterKey::EmitterRate);
    Bound<float> emissionTimer = Bind<float>(EmitterKey::EmissionTimer);
    ParticleManager* manager = nullptr;

private:
    void ApplyShaderRule();
};

} // namespace Vesk
