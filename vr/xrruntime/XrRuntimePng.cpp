// PNG files of captured eye images, through libpng's simplified writer.

#include <png.h>

#include <cstdio>

#include "vr/xrruntime/XrRuntime.h"

namespace xrrt {

// The pixels are 8-bit BGRA, top row first. rowBytes is the distance between row starts and may
// exceed width * 4 when rows are padded.
bool WritePngBgra(const std::string& path, uint32_t width, uint32_t height, const uint8_t* pixels,
                  uint32_t rowBytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_BGRA;
    if (!png_image_write_to_file(&image, path.c_str(), 0, pixels, png_int_32(rowBytes), nullptr)) {
        // Printed before the image is freed, as the message is stored inside it.
        std::fprintf(stderr, "%s: cannot write %s: %s\n", kRuntimeName, path.c_str(), image.message);
        png_image_free(&image);
        return false;
    }
    return true;
}

}  // namespace xrrt
