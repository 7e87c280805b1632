/*
 * Writes the renderer's current target to a PNG file, passing each strip through a row encoder
 * into the file's sink.
 */
#include "engine/render/TargetPng.h"

#include <memory>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Image.h"

namespace whisk {

bool saveTargetAsPNG(Renderer& renderer, const std::string& path, bool withAlpha) {
  constexpr int kStripRows = 64;  // 276 KB a strip at 1080 pixels a row
  return FileUtils::getInstance().writeStreamedToFile(path, [&](const FileUtils::ByteSink& sink) {
    std::unique_ptr<PngRowEncoder> png;
    bool read = renderer.readPixelsInStrips(kStripRows, [&](int width, int height, int, int rows, uint8_t* pixels) {
      // The size is first known with the first strip, so the encoder is made there.
      if (!png) png = std::make_unique<PngRowEncoder>(width, height, withAlpha, sink);
      return png->writePremultipliedRows(pixels, rows);
    });
    if (!png) log("saveTargetAsPNG: the target has no pixels for '%s'", path.c_str());
    // No strip at all leaves png null and counts as failure.
    return png && png->finish() && read;
  });
}

}  // namespace whisk
