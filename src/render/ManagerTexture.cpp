/*
 * Caches textures by path in a plain vector, searched from the front on each request. The static
 * GetTexture reaches the newest manager through the pointer held in Current, which the constructor
 * sets.
 */
#include "render/ManagerTexture.hpp"

#include "core/MessageData.hpp"

namespace Vesk
{
namespace
{

ManagerTexture*& Current()
{
    static ManagerTexture* current = nullptr;
    return current;
}

} // namespace

ManagerTexture::ManagerTexture() { Current() = this; }

void ManagerTexture::Init() { listeners.Listen(MessageType::Scene, &ManagerTexture::OnSceneMessage); }

void ManagerTexture::OnSceneMessage(MessageData* message, void*)
{
    static const Hash_String loadingEnd("LOADING_END");
    // The type is checked before the cast, since only a scene message carries the hash.
    if (message && message->type == MessageType::Scene &&
        static_cast<SceneMessageData*>(message)->hash == loadingEnd.Hash())
        Texture::ReleaseAll();
}

ManagerTexture::~ManagerTexture()
{
    Shutdown();
    // A manager made later may have taken the place already, and must keep it.
    if (Current() == this)
        Current() = nullptr;
}

void ManagerTexture::Shutdown()
{
    for (Texture* texture : textures_)
        delete texture;
    // Leaves nothing to delete twice when the destructor runs Shutdown again.
    textures_.clear();
}

Texture* ManagerTexture::GetTexture(const std::string& path)
{
    ManagerTexture* current = Current();
    return current ? current->Get(path) : nullptr;
}

Texture* ManagerTexture::Get(const std::string& path)
{
    if (path.empty())
    {
        PostTrace("Texture File String is empty.", 1);
        return nullptr;
    }
    for (Texture* texture : textures_)
    {
        if (texture->path == path)
            return texture;
    }
    textures_.push_back(new Texture(path, true, true));
    return textures_.back();
}

} // namespace Vesk
