// Saving what a render target (or the screen) holds as a PNG file without holding the picture whole.
// Depends on: Renderer (the strip read-back), resources (PngRowEncoder, FileUtils's atomic writer).
#pragma once

#include <string>

namespace whisk {

class Renderer;

// Writes what `renderer`'s current target holds (the screen, or a pushed target), premultiplied, to a PNG
// file in straight alpha, the same bytes Image::saveToPNG writes for the picture, read back and encoded
// 64 rows at a time. The path is absolute or relative to the writable directory. False (logged) when it
// cannot be written; then nothing is left on disk.
bool saveTargetAsPNG(Renderer& renderer, const std::string& path, bool withAlpha);

}  // namespace whisk
