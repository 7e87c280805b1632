#include "engine/resources/ImageJpeg.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace whisk {

namespace {

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  bool corrupt = false;
};

void onError(j_common_ptr info) {
  auto* manager = reinterpret_cast<ErrorManager*>(info->err);
  (*info->err->format_message)(info, manager->message);
  std::longjmp(manager->jump, 1);
}

// Level -1 is a corrupt-data warning (a file cut short, a damaged scan): libjpeg would go on with grey, and
// a half-grey face is worse than the game's "cannot read" message, so such a picture is refused.
void onWarning(j_common_ptr info, int level) {
  if (level >= 0) return;
  auto* manager = reinterpret_cast<ErrorManager*>(info->err);
  if (!manager->corrupt) (*info->err->format_message)(info, manager->message);
  manager->corrupt = true;
}

uint16_t read16(const uint8_t* p, bool little) { return little ? uint16_t(p[0] | p[1] << 8) : uint16_t(p[0] << 8 | p[1]); }
uint32_t read32(const uint8_t* p, bool little) {
  return little ? uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24)
                : uint32_t(uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]);
}

// The orientation tag (0x0112) of IFD0 of a TIFF block (the body of an "Exif\0\0" APP1 segment).
int tiffOrientation(const uint8_t* tiff, size_t size) {
  if (size < 8) return 1;
  bool little;
  if (tiff[0] == 'I' && tiff[1] == 'I') {
    little = true;
  } else if (tiff[0] == 'M' && tiff[1] == 'M') {
    little = false;
  } else {
    return 1;
  }
  uint32_t ifd = read32(tiff + 4, little);
  if (ifd > size - 2 || ifd < 8) return 1;
  uint16_t count = read16(tiff + ifd, little);
  for (uint16_t i = 0; i < count; ++i) {
    size_t entry = ifd + 2 + size_t(i) * 12;
    if (entry + 12 > size) return 1;
    if (read16(tiff + entry, little) != 0x0112) continue;
    uint16_t value = read16(tiff + entry + 8, little);
    return value >= 1 && value <= 8 ? value : 1;
  }
  return 1;
}

}  // namespace

bool looksLikeJpeg(const uint8_t* data, size_t size) {
  return data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

int jpegExifOrientation(const uint8_t* data, size_t size) {
  if (!looksLikeJpeg(data, size)) return 1;
  size_t at = 2;
  // Walk the marker segments up to the start of the scan.
  while (at + 4 <= size && data[at] == 0xFF) {
    uint8_t marker = data[at + 1];
    if (marker == 0xDA || marker == 0xD9) break;
    size_t length = size_t(data[at + 2]) << 8 | data[at + 3];
    if (length < 2 || at + 2 + length > size) break;
    const uint8_t* body = data + at + 4;
    size_t bodySize = length - 2;
    if (marker == 0xE1 && bodySize > 6 && std::memcmp(body, "Exif\0\0", 6) == 0) {
      return tiffOrientation(body + 6, bodySize - 6);
    }
    at += 2 + length;
  }
  return 1;
}

void applyExifOrientation(int orientation, int& width, int& height, std::vector<uint8_t>& rgba) {
  if (orientation <= 1 || orientation > 8) return;
  const int w = width, h = height;
  const bool swap = orientation >= 5;
  const int outW = swap ? h : w, outH = swap ? w : h;
  std::vector<uint8_t> out(rgba.size());
  for (int y = 0; y < outH; ++y) {
    for (int x = 0; x < outW; ++x) {
      // (x, y) of the upright picture comes from (sx, sy) of the stored one.
      int sx = 0, sy = 0;
      switch (orientation) {
        case 2: sx = w - 1 - x; sy = y; break;              // mirrored
        case 3: sx = w - 1 - x; sy = h - 1 - y; break;      // upside down
        case 4: sx = x; sy = h - 1 - y; break;              // mirrored upside down
        case 5: sx = y; sy = x; break;                      // transposed
        case 6: sx = y; sy = h - 1 - x; break;              // stored turned left: turn right
        case 7: sx = w - 1 - y; sy = h - 1 - x; break;      // transversed
        case 8: sx = w - 1 - y; sy = x; break;              // stored turned right: turn left
      }
      std::memcpy(&out[(size_t(y) * outW + x) * 4], &rgba[(size_t(sy) * w + sx) * 4], 4);
    }
  }
  rgba.swap(out);
  width = outW;
  height = outH;
}

bool decodeJpeg(const uint8_t* data, size_t size, int maxSide, int& width, int& height, std::vector<uint8_t>& rgba,
                std::string& error) {
  if (!looksLikeJpeg(data, size)) {
    error = "not a JPEG file";
    return false;
  }
  jpeg_decompress_struct info;
  ErrorManager errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = onError;
  errors.base.emit_message = onWarning;
  errors.message[0] = '\0';
  std::vector<uint8_t> pixels;  // declared before setjmp so the jump leaves nothing half-made behind
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    error = errors.message[0] ? errors.message : "libjpeg failed";
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  if (int(info.image_width) > maxSide || int(info.image_height) > maxSide) {
    error = "the picture is " + std::to_string(info.image_width) + " x " + std::to_string(info.image_height) +
            ", above " + std::to_string(maxSide);
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.out_color_space = JCS_EXT_RGBA;  // grey, YCbCr and CMYK pictures all come out as RGBA
  jpeg_start_decompress(&info);
  int w = int(info.output_width), h = int(info.output_height);
  pixels.resize(size_t(w) * h * 4);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = &pixels[size_t(info.output_scanline) * w * 4];
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  if (errors.corrupt) {
    error = errors.message;
    return false;
  }
  applyExifOrientation(jpegExifOrientation(data, size), w, h, pixels);
  width = w;
  height = h;
  rgba = std::move(pixels);
  return true;
}

}  // namespace whisk
