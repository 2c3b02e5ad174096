/*
 * Copies the pixels just drawn out of OpenGL, drops their alpha and writes them as a PNG, filling
 * `error` at the first step that fails.
 */
#include "render/FrameCapture.h"

#include <cstdint>
#include <vector>

#include <stb_image_write.h>

#include "render/GlApi.h"

namespace render {

bool CaptureFrame(const std::string& path, int width, int height, std::string& error) {
    // A negative size would turn into a huge allocation once cast to size_t.
    if (width <= 0 || height <= 0) {
        error = "the window has no pixels to capture";
        return false;
    }
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (glGetError() != GL_NO_ERROR) {
        error = "reading the frame failed";
        return false;
    }
    // The picture is opaque whatever the frame's alpha holds; rows come bottom-up from OpenGL.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    // Four bytes in, three out: pixel 2 is read from byte 8 and written to byte 6.
    for (std::size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3) {
        rgb[j] = rgba[i];
        rgb[j + 1] = rgba[i + 1];
        rgb[j + 2] = rgba[i + 2];
    }
    // stb keeps this setting for the whole process, so later writes flip too.
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3)) {
        error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}

} // namespace render
