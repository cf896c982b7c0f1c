// A save to be killed: loads the image file named by its argument, inverts its rows, prints
// "saving" and saves it back in place through ovImageSave, then prints "saved". Exit code: the
// result of the load or the save.
#include "ovImageIO.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 100;
    ImageIODesc desc{};
    int result = ovImageLoad(argv[1], &desc, nullptr, 0);
    if (result != OV_IMAGEIO_OK)
        return result;
    const int rowBytes = desc.rowBytes;
    auto* rows = desc.bitsPerChannel == 8 ? desc.pixels8 : reinterpret_cast<uint8_t*>(desc.pixels16);
    for (int y = 0; y < desc.height; ++y)
        for (int i = 0; i < desc.width * 3; ++i) {
            if (desc.bitsPerChannel == 8)
                rows[size_t(y) * rowBytes + i] = uint8_t(255 - rows[size_t(y) * rowBytes + i]);
            else {
                auto* row = reinterpret_cast<uint16_t*>(rows + size_t(y) * rowBytes);
                row[i] = uint16_t(32768 - row[i]);
            }
        }
    std::printf("saving\n");
    std::fflush(stdout);
    result = ovImageSave(argv[1], &desc, 0);
    std::printf("saved\n");
    std::fflush(stdout);
    ovImageRelease(&desc);
    return result;
}
