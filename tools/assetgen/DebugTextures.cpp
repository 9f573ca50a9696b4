/*
 * Fills the checker first and then lays four border strips over it, so the order of the steps
 * decides which colour wins at the edges.
 */
#include "DebugTextures.hpp"

namespace Vesk::AssetGen
{

Image MakeDefaultTexture()
{
    constexpr int Size = 64;
    constexpr int Cell = 8;
    constexpr int Border = 2;
    const Rgba magenta{255, 0, 255, 255};
    const Rgba black{0, 0, 0, 255};
    const Rgba white{255, 255, 255, 255};

    // Starting from black, the loop writes just the cells whose column and row add to an even
    // number.
    Image image(Size, Size, black);
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x)
            if (((x / Cell) + (y / Cell)) % 2 == 0)
                image.Set(x, y, magenta);
    image.FillRect(0, 0, Size, Border, white);
    image.FillRect(0, Size - Border, Size, Border, white);
    image.FillRect(0, 0, Border, Size, white);
    image.FillRect(Size - Border, 0, Border, Size, white);
    return image;
}

} // namespace Vesk::AssetGen
