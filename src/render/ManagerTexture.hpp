#pragma once

#include <string>
#include <vector>

#include "render/Manager.hpp"
#include "render/Texture.hpp"

namespace Vesk
{

// Place 2 of the graphics managers: one Texture per image path, shared by every sprite, particle sheet
// and light that names the same file. Paths compare exactly (case and separators included); a path that
// failed once is cached like any other and not retried. Textures live until Shutdown. Main thread only.
class ManagerTexture final : public Manager
{
public:
    ~ManagerTexture() override;

    void Init() override {}
    void Update(float) override {}
    // Deletes every cached texture (and its GL texture) and empties the cache.
    void Shutdown() override;
    void Clear() override {}
    void Draw() override {}

    // The cached texture of the path, loaded (flipped) on first request; null for an empty path, with the
    // posted level-1 trace "Texture File String is empty.".
    static Texture* GetTexture(std::string path);

    // The cache in order of first request.
    static std::vector<Texture*>& Cache();
};

} // namespace Vesk
