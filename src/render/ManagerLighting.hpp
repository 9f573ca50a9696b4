#pragma once

#include "render/Manager.hpp"

namespace Vesk
{

// Place 0 of the graphics managers: the light pass, which runs first in every frame's draw and leaves
// the light map on texture unit 1 for the sprite programs. Until the light map is built it leaves a 1x1
// white texture there, so every sprite draws unlit, and puts the normal blend function back in force
// (a skeleton's slot may have changed it in the previous frame). Main thread only.
class ManagerLighting final : public Manager
{
public:
    // Creates the white texture.
    void Init() override;
    void Update(float) override {}
    // Deletes the white texture.
    void Shutdown() override;
    void Clear() override {}
    // Binds the white texture to unit 1, leaves unit 0 active, restores the normal blend function.
    void Draw() override;

    // The texture the sprite programs read as the light map (GL name; 0 before Init).
    unsigned LightMapTexture() const { return white_; }

private:
    unsigned white_ = 0;
};

} // namespace Vesk
