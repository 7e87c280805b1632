// Image: a picture in memory as RGBA8888 pixels, top row first, with PNG and JPEG load and PNG save.
//
// A plain value type (copyable, movable), not a Ref: it is a short-lived buffer between a file and
// a texture, or between a render target and a file, and nothing in the scene graph holds one.
// A PNG carrying the asset build's premultiplied mark (kAlphaKeyword) loads as premultiplied.
// Every PNG flavour (palette, grey, grey + alpha, RGB, 16-bit, interlaced, with or without
// transparency) is converted to straight RGBA8888 on load; a JPEG is turned upright by its EXIF
// orientation (ImageJpeg.h).
// Depends on: libpng, libjpeg, engine/resources/FileUtils.h (names are found through the search paths and
// saves go through its atomic writer), engine/math/Color.h.
// Does not: read other formats (WebP, GIF), keep compressed data, or talk to the GPU.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace whisk {

// Reverses the order of `height` rows of `rowBytes` each, in place (GL's bottom-up rows to top row first).
void flipRows(uint8_t* pixels, size_t rowBytes, int height);

// Multiplies each pixel's colour by its alpha, rounded (255 stays 255, 128 × 128 gives 64).
void premultiplyRGBA(uint8_t* rgba, size_t pixelCount);

class Image {
 public:
  enum class Alpha { straight, premultiplied };

  // The PNG text chunk by which the asset build marks a picture it stored with premultiplied colour
  // (docs/assets.md): such a file loads as premultiplied and is not premultiplied again.
  static constexpr const char* kAlphaKeyword = "whisk-alpha";
  static constexpr const char* kPremultipliedValue = "premultiplied";

  // Pictures with a side above this are refused on load: a corrupt header must not allocate gigabytes.
  static constexpr int kMaxSide = 16384;

  Image() = default;
  // Takes width × height × 4 bytes of RGBA.
  Image(int width, int height, std::vector<uint8_t> rgba, Alpha alpha = Alpha::straight);

  // --- loading (each returns false with one log line and leaves the image empty on failure)
  bool loadFromFile(const std::string& name);
  bool loadFromMemory(const uint8_t* data, size_t size, std::string_view sourceName = "memory");
  // As loadFromMemory, but the reason for a failure is handed back instead of logged: for decoding on a
  // worker thread, whose lines would land in the log at no fixed place.
  bool decodeFromMemory(const uint8_t* data, size_t size, std::string_view sourceName, std::string& error);

  // --- saving (premultiplied pixels are turned back into straight alpha in the file)
  std::vector<uint8_t> encodePNG(bool withAlpha) const;
  // The premultiplied pixels as they are, with the premultiplied mark (kAlphaKeyword), packed at zlib's
  // best level: the asset build's form of a picture. Empty (logged) for a straight-alpha image.
  std::vector<uint8_t> encodeMarkedPremultipliedPNG() const;
  // The path is absolute or relative to the writable directory, as for FileUtils::writeDataToFile.
  bool saveToPNG(const std::string& path, bool withAlpha) const;

  // --- editing
  void flipVertical();
  // Multiplies colour by alpha once; later calls do nothing.
  void premultiplyAlpha();
  // A copy whose longer side is at most maxSide, same aspect, each pixel the area average of the
  // source pixels it covers (colour weighted by alpha so clear pixels do not darken edges).
  Image scaledDown(int maxSide) const;

  // --- access
  bool empty() const { return pixels_.empty(); }
  int getWidth() const { return width_; }
  int getHeight() const { return height_; }
  bool hasPremultipliedAlpha() const { return alpha_ == Alpha::premultiplied; }
  const uint8_t* getData() const { return pixels_.data(); }
  size_t getDataSize() const { return pixels_.size(); }
  Color4B pixelAt(int x, int y) const;
  // Hands the pixel storage out and leaves the image empty: a picture read again and again at one size
  // can reuse it (see RenderTexture::readImage).
  std::vector<uint8_t> releasePixels();

 private:
  int width_ = 0;
  int height_ = 0;
  Alpha alpha_ = Alpha::straight;
  std::vector<uint8_t> pixels_;
};

// A PNG made row by row, for a picture not held whole anywhere (the frame of a screenshot, read back in
// strips). Its bytes are those Image::encodePNG makes of the same pixels, handed to the sink in pieces of
// about 64 KB as they are made. finish() says whether the file is whole, with one log line when not.
struct PngJob;

class PngRowEncoder {
 public:
  // The sink answers false when it cannot take more (a full disk); the encoder then stops.
  using Sink = std::function<bool(const void* bytes, size_t size)>;
  PngRowEncoder(int width, int height, bool withAlpha, Sink sink);
  ~PngRowEncoder();
  PngRowEncoder(const PngRowEncoder&) = delete;
  PngRowEncoder& operator=(const PngRowEncoder&) = delete;

  // The next `rows` rows, top row first, straight RGBA8888 (width × 4 bytes a row). False once anything
  // has failed, or for more rows than the picture has.
  bool writeRows(const uint8_t* rgba, int rows);
  // The same for premultiplied rows, made straight in place first (with the rounding of encodePNG).
  bool writePremultipliedRows(uint8_t* rgba, int rows);
  // Ends the file: true when every row was given and every byte taken.
  bool finish();

 private:
  std::unique_ptr<PngJob> job_;
  int rowsWritten_ = 0;
  bool failed_ = false;
};

}  // namespace whisk
