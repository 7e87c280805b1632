// premultiply-pictures: the asset build's last picture step. Every PNG of a built asset tree is stored
// with its colour already multiplied by its alpha and marked so (a "whisk-alpha" text chunk, Image.h), so
// the game's loader takes the pixels as they are instead of premultiplying each picture as it loads.
//
//   premultiply-pictures ASSET_ROOT [--skip FOLDER]...
//
// The multiply is the engine's own (premultiplyRGBA), so a marked picture gives the very texture the
// loader made from the straight one. Pictures already marked are left alone (the step is incremental),
// and so is every folder given with --skip, relative to the root (the launcher icons, which the desktop
// reads with straight alpha). Each file is replaced atomically (written beside it, then renamed); it is then
// newer than its source still, so the picture build keeps seeing it as up to date.
// Exits 1 naming every picture that cannot be read or written.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/resources/Image.h"

namespace fs = std::filesystem;
using whisk::Image;

namespace {

uint32_t readBigEndian(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// Whether the chunks before the picture data hold the mark: read from the bytes, no decoding.
bool isMarked(const std::vector<uint8_t>& data) {
  size_t at = 8;  // after the signature
  std::string wanted = std::string(Image::kAlphaKeyword) + '\0' + Image::kPremultipliedValue;
  while (at + 8 <= data.size()) {
    uint32_t length = readBigEndian(&data[at]);
    const char* type = reinterpret_cast<const char*>(&data[at + 4]);
    if (std::memcmp(type, "IDAT", 4) == 0) return false;
    if (std::memcmp(type, "tEXt", 4) == 0 && at + 8 + length <= data.size() && length == wanted.size() &&
        std::memcmp(&data[at + 8], wanted.data(), length) == 0) {
      return true;
    }
    at += 12 + size_t(length);
  }
  return false;
}

std::vector<uint8_t> readFile(const fs::path& path) {
  std::ifstream stream(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

bool writeAtomically(const fs::path& path, const std::vector<uint8_t>& bytes) {
  fs::path temporary = path;
  temporary += ".premultiplying";
  {
    std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
    stream.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!stream.good()) return false;
  }
  std::error_code error;
  fs::permissions(temporary, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                 fs::perms::others_read, error);
  fs::rename(temporary, path, error);
  return !error;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s ASSET_ROOT [--skip FOLDER]...\n", argv[0]);
    return 2;
  }
  fs::path root = argv[1];
  std::vector<fs::path> skipped;
  for (int i = 2; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--skip") != 0) {
      std::fprintf(stderr, "%s: unknown option %s\n", argv[0], argv[i]);
      return 2;
    }
    skipped.push_back((root / argv[i + 1]).lexically_normal());
  }
  std::string lastLine;
  whisk::setLogToStderr(false);
  whisk::setLogSink([&lastLine](std::string_view line) { lastLine = line; });

  int done = 0, alreadyMarked = 0;
  std::vector<std::string> failures;
  std::error_code error;
  for (fs::recursive_directory_iterator it(root, error), end; it != end; it.increment(error)) {
    const fs::path& path = it->path();
    bool skip = false;
    for (const fs::path& folder : skipped) {
      std::string prefix = folder.string() + "/";
      if (path.string().rfind(prefix, 0) == 0) skip = true;
    }
    if (skip || !it->is_regular_file() || path.extension() != ".png") continue;
    std::vector<uint8_t> data = readFile(path);
    if (isMarked(data)) {
      ++alreadyMarked;
      continue;
    }
    Image image;
    std::string reason;
    if (!image.decodeFromMemory(data.data(), data.size(), path.string(), reason)) {
      failures.push_back(reason);
      continue;
    }
    image.premultiplyAlpha();
    std::vector<uint8_t> encoded = image.encodeMarkedPremultipliedPNG();
    if (encoded.empty() || !writeAtomically(path, encoded)) {
      failures.push_back(path.string() + ": cannot be written" + (lastLine.empty() ? "" : " (" + lastLine + ")"));
      continue;
    }
    ++done;
  }
  if (error) failures.push_back(root.string() + ": " + error.message());
  std::printf("premultiply-pictures: %d pictures premultiplied, %d already were\n", done, alreadyMarked);
  for (const std::string& failure : failures) std::fprintf(stderr, "premultiply-pictures: %s\n", failure.c_str());
  return failures.empty() ? 0 : 1;
}
