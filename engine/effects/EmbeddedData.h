// Decoding of binary data that text files carry inline: base64, optionally gzip- or zlib-compressed.
// Particle files store their texture this way ("textureImageData": a PNG, gzip-compressed, in base64).
//
// Depends on: zlib. Does not: encode, or know what the decoded bytes are (the caller hands them to Image).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace whisk {

// The bytes of base64 `text` (whitespace ignored, padding optional). False for any other character.
bool decodeBase64(std::string_view text, std::vector<uint8_t>* bytes);

// Inflates gzip or zlib data (told apart by their headers); other data is returned unchanged, because
// designers also embed uncompressed pictures. False (with *problem set) for a corrupt stream.
bool inflateIfCompressed(const std::vector<uint8_t>& data, std::vector<uint8_t>* out, const char** problem);

}  // namespace whisk
