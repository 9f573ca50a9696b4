#pragma once

#include <string>
#include <vector>

#include "render/Manager.hpp"
#include "render/Texture.hpp"

namespace Vesk
{

class MessageData;

// Place 2 of the graphics managers: one Texture per image path, shared by every sprite, particle sheet
// and light that names the same file. Paths compare exactly (case and separators included); a path that
// failed once is cached like any other and not retried. The manager owns its textures; they live until
// its Shutdown or destruction. Its textures are deferred: an image is decoded when something first draws
// it, so art of hidden objects (menus, closing scenes) costs nothing until it shows. When a scene's load
// is collected (the scene message "LOADING_END") every texture alive gives its pixels back, the previous
// scene's included; what the new scene draws is decoded again at its first use. The manager made last is
// the one GetTexture asks, until it is destroyed. Main thread only.
class ManagerTexture final : public Manager
{
public:
    // Becomes the manager GetTexture asks.
    ManagerTexture();
    // Deletes the textures left and stops being asked.
    ~ManagerTexture() override;
    ManagerTexture(const ManagerTexture&) = delete;
    ManagerTexture& operator=(const ManagerTexture&) = delete;

    // Subscribes to the scene messages, for the release at the end of each load.
    void Init() override;
    void Update(float) override {}
    // Deletes every cached texture (and its GL texture) and empties the cache.
    void Shutdown() override;
    void Clear() override {}
    void Draw() override {}

    // The cached texture of the path, loaded (flipped) on first request; null for an empty path, with the
    // posted level-1 trace "Texture File String is empty.".
    Texture* Get(const std::string& path);
    // Get of the current manager; null while there is none.
    static Texture* GetTexture(const std::string& path);

    // The bus callback for scene messages: Texture::ReleaseAll on "LOADING_END".
    static void OnSceneMessage(MessageData* message, void* owner);

    // The textures in order of first request.
    const std::vector<Texture*>& Cache() const { return textures_; }

private:
    std::vector<Texture*> textures_;
};

} // namespace Vesk
