// JPEG decoding for Image: photos from the camera and the album, and the few photographic backdrops.
// Decoded through Debian's libjpeg (libjpeg-turbo) to straight RGBA8888, top row first, then turned
// upright by the file's EXIF orientation (1..8), as a phone's gallery shows it.
// Depends on: libjpeg. Does not: write JPEG, keep the EXIF data, or read other metadata.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace whisk {

// The data starts like a JPEG file (FF D8 FF).
bool looksLikeJpeg(const uint8_t* data, size_t size);

// The EXIF orientation (1..8) of a JPEG file's APP1 segment; 1 when there is none or it cannot be read.
int jpegExifOrientation(const uint8_t* data, size_t size);

// Turns top-row-first RGBA pixels by an EXIF orientation; width and height swap for 5..8.
void applyExifOrientation(int orientation, int& width, int& height, std::vector<uint8_t>& rgba);

// Decodes and turns upright; false with `error` set when the data is not a readable JPEG, is corrupt or
// cut short (libjpeg's corrupt-data warnings), or a side is above maxSide.
bool decodeJpeg(const uint8_t* data, size_t size, int maxSide, int& width, int& height,
                std::vector<uint8_t>& rgba, std::string& error);

}  // namespace whisk
