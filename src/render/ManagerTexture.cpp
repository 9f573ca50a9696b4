#include "render/ManagerTexture.hpp"

#include "core/MessageData.hpp"

namespace Vesk
{

std::vector<Texture*>& ManagerTexture::Cache()
{
    static auto* cache = new std::vector<Texture*>;
    return *cache;
}

ManagerTexture::~ManagerTexture() = default;

void ManagerTexture::Shutdown()
{
    for (Texture* texture : Cache())
        delete texture;
    Cache().clear();
}

Texture* ManagerTexture::GetTexture(std::string path)
{
    if (path.empty())
    {
        PostTrace("Texture File String is empty.", 1);
        return nullptr;
    }
    for (Texture* texture : Cache())
    {
        if (texture->path == path)
            return texture;
    }
    Cache().push_back(new Texture(path, true));
    return Cache().back();
}

} // namespace Vesk
