/*
 * Turns inline text into bytes in two independent steps: decodeBase64 undoes the text encoding,
 * and inflateIfCompressed then unpacks the result if its header shows compression. Both clear
 * their output first and return false on bad input.
 */
#include "engine/effects/EmbeddedData.h"

#include <zlib.h>

#include <array>

namespace whisk {
namespace {

constexpr std::array<int8_t, 256> makeBase64Table() {
  std::array<int8_t, 256> table{};
  for (auto& entry : table) entry = -1;
  const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  // Gives 'A' 0 and '/' 63; characters outside the alphabet keep -1, which the decoder rejects.
  for (int i = 0; i < 64; ++i) table[static_cast<uint8_t>(alphabet[i])] = static_cast<int8_t>(i);
  return table;
}
constexpr std::array<int8_t, 256> kBase64 = makeBase64Table();

bool isGzip(const std::vector<uint8_t>& d) { return d.size() >= 2 && d[0] == 0x1f && d[1] == 0x8b; }
// A zlib header: deflate method, and the check bits make the first two bytes a multiple of 31.
bool isZlib(const std::vector<uint8_t>& d) {
  // For example 0x78 0x9c is 30876, which is 31 * 996.
  return d.size() >= 2 && (d[0] & 0x0f) == 8 && ((d[0] << 8) | d[1]) % 31 == 0;
}

}  // namespace

bool decodeBase64(std::string_view text, std::vector<uint8_t>* bytes) {
  bytes->clear();
  bytes->reserve(text.size() / 4 * 3);
  uint32_t buffer = 0;
  int bits = 0;
  bool padding = false;
  for (char ch : text) {
    if (ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t') continue;
    if (ch == '=') {
      padding = true;
      continue;
    }
    // The cast matters where char is signed: a byte above 127 would otherwise be a negative index.
    int8_t value = kBase64[static_cast<uint8_t>(ch)];
    // Bytes decoded before the bad character stay in the output, so a caller must check the
    // result.
    if (value < 0 || padding) return false;  // data after padding is not base64 either
    buffer = (buffer << 6) | uint32_t(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      // "TW" gives 19 and 22, so the buffer is 1238 with 12 bits; shifted right by 4 that is 77,
      // 'M'. The cast drops older bits.
      bytes->push_back(uint8_t(buffer >> bits));
    }
  }
  return true;
}

bool inflateIfCompressed(const std::vector<uint8_t>& data, std::vector<uint8_t>* out, const char** problem) {
  // `out` must not be the same vector as `data`, which would be emptied here.
  out->clear();
  if (!isGzip(data) && !isZlib(data)) {
    *out = data;
    return true;
  }
  z_stream stream{};
  // 16 + MAX_WBITS reads a gzip wrapper, MAX_WBITS a zlib one.
  if (inflateInit2(&stream, isGzip(data) ? 16 + MAX_WBITS : MAX_WBITS) != Z_OK) {
    *problem = "zlib could not start";
    return false;
  }
  stream.next_in = const_cast<Bytef*>(data.data());
  stream.avail_in = static_cast<uInt>(data.size());
  uint8_t chunk[16384];
  int result = Z_OK;
  while (result == Z_OK) {
    stream.next_out = chunk;
    stream.avail_out = sizeof chunk;
    result = inflate(&stream, Z_NO_FLUSH);
    if (result == Z_OK || result == Z_STREAM_END) out->insert(out->end(), chunk, chunk + (sizeof chunk - stream.avail_out));
    // Input is used up and the chunk still has room, so no more output is pending and the end
    // marker never came. A full chunk instead goes round again.
    if (result == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) result = Z_DATA_ERROR;  // truncated
  }
  inflateEnd(&stream);
  if (result != Z_STREAM_END) {
    *problem = "the compressed data is corrupt or truncated";
    out->clear();
    return false;
  }
  return true;
}

}  // namespace whisk
