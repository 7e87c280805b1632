// PNG decoding and encoding for Image, through libpng's classic interface.
//
// libpng reports errors by longjmp. Each function that calls setjmp keeps only plain locals and
// keeps every buffer in a job object owned by its caller, so the jump skips no destructor and
// leaves no indeterminate C++ object behind.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Image.h"
#include "engine/resources/ImageJpeg.h"

namespace whisk {

// One picture's decoding or encoding with libpng (PngRowEncoder holds one between its calls).
struct PngJob {
  // reading
  const uint8_t* input = nullptr;
  size_t inputSize = 0;
  size_t inputOffset = 0;
  // writing
  bool withAlpha = true;
  bool markPremultiplied = false;  // the asset build's pictures: the mark, and zlib's best packing
  std::vector<uint8_t> output;     // the encoded bytes, or those not yet handed to the sink
  PngRowEncoder::Sink sink;        // empty: everything stays in output
  bool sinkRefused = false;
  png_structp writer = nullptr;    // between beginEncoding and endEncoding
  png_infop writerInfo = nullptr;
  // both
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  std::vector<png_bytep> rows;
  bool premultiplied = false;  // reading: the file carries the asset build's mark (Image.h)
  char error[512] = {};
  char lastWarning[256] = {};
};

namespace {

void onPngError(png_structp png, png_const_charp message) {
  auto* job = static_cast<PngJob*>(png_get_error_ptr(png));
  // libpng often explains an error in the warning just before it ("width exceeds user limit").
  if (job->lastWarning[0]) {
    // The two limits of 250 plus the brackets, space and terminator come to 504 bytes, so the
    // closing bracket always fits in the 512.
    std::snprintf(job->error, sizeof job->error, "%.250s (%.250s)", message, job->lastWarning);
  } else {
    std::snprintf(job->error, sizeof job->error, "%s", message);
  }
  // libpng does not allow an error handler to return. The message is copied into the job first, so
  // it outlives the jump back to the setjmp in decode or encode.
  std::longjmp(png_jmpbuf(png), 1);
}

// Warnings (unknown chunks, odd colour profiles) do not stop a picture from showing; the last one is
// kept to explain a following error.
void onPngWarning(png_structp png, png_const_charp message) {
  auto* job = static_cast<PngJob*>(png_get_error_ptr(png));
  std::snprintf(job->lastWarning, sizeof job->lastWarning, "%s", message);
}

void readFromJob(png_structp png, png_bytep out, size_t length) {
  auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
  // png_error does not return, so the copy below runs only when enough bytes remain. Comparing the
  // remainder avoids the overflow that adding length to the offset could cause.
  if (job->inputSize - job->inputOffset < length) png_error(png, "the data ends early");
  std::memcpy(out, job->input + job->inputOffset, length);
  job->inputOffset += length;
}

// What a streamed encoder gathers before handing it on: libpng writes a chunk's header, data and CRC
// separately, a few kilobytes at a time.
constexpr size_t kSinkPiece = 64 * 1024;

// Hands what is gathered to the sink. No longjmp from here: a refusal is remembered and reported once
// the picture is done, so libpng finishes its work normally.
void handToSink(PngJob& job) {
  if (!job.sink || job.output.empty()) return;
  if (!job.sinkRefused && !job.sink(job.output.data(), job.output.size())) job.sinkRefused = true;
  job.output.clear();
}

void writeToJob(png_structp png, png_bytep data, size_t length) {
  auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
  job->output.insert(job->output.end(), data, data + length);
  if (job->output.size() >= kSinkPiece) handToSink(*job);
}

// Passed explicitly because libpng replaces a null flush function with its default, which would
// treat the job pointer as a FILE*.
void flushNothing(png_structp) {}

// The asset build's mark of a picture stored with premultiplied colour: a tEXt chunk before the picture
// data (Image::kAlphaKeyword = Image::kPremultipliedValue).
bool hasPremultipliedMark(png_structp png, png_infop info) {
  png_textp texts = nullptr;
  int count = png_get_text(png, info, &texts, nullptr);
  for (int i = 0; i < count; ++i) {
    if (std::strcmp(texts[i].key, Image::kAlphaKeyword) == 0 && texts[i].text &&
        std::strcmp(texts[i].text, Image::kPremultipliedValue) == 0) {
      return true;
    }
  }
  return false;
}

// libpng reads a text or profile chunk whole into one buffer of the length its header claims, and past
// its chunk limit it only warns: a 400-byte file asked for 1.9 GB. A chunk before the picture data that
// claims more bytes than the file holds could only end in "the data ends early", so it ends here, first.
bool chunksFitInTheFile(PngJob& job) {
  size_t at = 8;  // after the signature
  while (job.inputSize - at >= 8) {
    const uint8_t* header = job.input + at;
    const size_t length = size_t(header[0]) << 24 | size_t(header[1]) << 16 | size_t(header[2]) << 8 | header[3];
    if (std::memcmp(header + 4, "IDAT", 4) == 0) return true;  // from here libpng reads as it goes
    if (length > job.inputSize - at - 8) {
      std::snprintf(job.error, sizeof(job.error), "a %.4s chunk claims %zu bytes, more than the file holds",
                    reinterpret_cast<const char*>(header + 4), length);
      return false;
    }
    at += 12 + length;  // length, type, data, CRC
    if (at > job.inputSize) return true;  // the CRC cut off: libpng says so
  }
  return true;
}

// Decodes job.input into job.rgba as straight RGBA8888, top row first.
bool decode(PngJob& job) {
  if (!chunksFitInTheFile(job)) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job, onPngError, onPngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_user_limits(png, Image::kMaxSide, Image::kMaxSide);
#ifdef PNG_IGNORE_ADLER32
  // zlib's own checksum over the picture data is not verified: every chunk's CRC still is, and a picture
  // is decoded while its screen is built, where the second pass over the data shows (docs/performance.md).
  png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
  png_set_read_fn(png, &job, readFromJob);
  png_read_info(png, info);

  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colourType = 0;
  png_get_IHDR(png, info, &width, &height, &bitDepth, &colourType, nullptr, nullptr, nullptr);
  job.premultiplied = hasPremultipliedMark(png, info);
  bool hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (hasTransparency) png_set_tRNS_to_alpha(png);
  if (bitDepth == 16) png_set_scale_16(png);
  if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  if (!(colourType & PNG_COLOR_MASK_ALPHA) && !hasTransparency) png_set_filler(png, 0xff, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) png_error(png, "unexpected row layout");

  job.width = static_cast<int>(width);
  job.height = static_cast<int>(height);
  job.rgba.resize(static_cast<size_t>(width) * height * 4);
  job.rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) job.rows[y] = job.rgba.data() + static_cast<size_t>(y) * width * 4;
  png_read_image(png, job.rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// Encoding in three steps, so that a picture can be handed over in strips: the header, rows (straight
// RGBA8888, top row first, any number at a time), the end. Each step answers false once libpng has
// failed (job.error says why); the writer is then gone and later steps do nothing.
bool beginEncoding(PngJob& job) {
  job.writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, &job, onPngError, onPngWarning);
  if (!job.writer) return false;
  job.writerInfo = png_create_info_struct(job.writer);
  if (!job.writerInfo) {
    png_destroy_write_struct(&job.writer, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(job.writer))) {
    png_destroy_write_struct(&job.writer, &job.writerInfo);
    return false;
  }
  png_structp png = job.writer;
  png_set_write_fn(png, &job, writeToJob, flushNothing);
  // Pictures are written while the game runs (a saved cupcake, a face photo): zlib's fastest level with
  // the one "up" filter packs our flat art nearly as small as the defaults in a fraction of the time.
  // The asset build packs its pictures once, for every load: zlib's best level and libpng's own choice
  // of filter for each row.
  png_set_compression_level(png, job.markPremultiplied ? 9 : 1);
  if (!job.markPremultiplied) png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_set_IHDR(png, job.writerInfo, job.width, job.height, 8, job.withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Before the picture data, where the loader reads it with the header (hasPremultipliedMark).
  png_text mark{};
  if (job.markPremultiplied) {
    mark.compression = PNG_TEXT_COMPRESSION_NONE;
    mark.key = const_cast<png_charp>(Image::kAlphaKeyword);
    mark.text = const_cast<png_charp>(Image::kPremultipliedValue);
    png_set_text(png, job.writerInfo, &mark, 1);
  }
  png_write_info(png, job.writerInfo);
  // Rows in memory always carry four bytes a pixel; for RGB files libpng drops the fourth.
  if (!job.withAlpha) png_set_filler(png, 0, PNG_FILLER_AFTER);
  return true;
}

bool encodeRows(PngJob& job, const uint8_t* rgba, int rows) {
  if (!job.writer) return false;
  if (setjmp(png_jmpbuf(job.writer))) {
    png_destroy_write_struct(&job.writer, &job.writerInfo);
    return false;
  }
  for (int y = 0; y < rows; ++y) {
    png_write_row(job.writer, const_cast<png_bytep>(rgba + static_cast<size_t>(y) * job.width * 4));
  }
  return true;
}

bool endEncoding(PngJob& job) {
  if (!job.writer) return false;
  if (setjmp(png_jmpbuf(job.writer))) {
    png_destroy_write_struct(&job.writer, &job.writerInfo);
    return false;
  }
  png_write_end(job.writer, nullptr);
  png_destroy_write_struct(&job.writer, &job.writerInfo);
  handToSink(job);
  if (job.sinkRefused) std::snprintf(job.error, sizeof job.error, "the file refused the bytes");
  return !job.sinkRefused;
}

// Undoes premultiplied colour with the rounding the game has always saved with, so a file's bytes stay
// the same; opaque pixels (nearly all of a frame) are left as they are.
void unpremultiply(uint8_t* rgba, size_t pixelCount) {
  for (size_t i = 0; i < pixelCount * 4; i += 4) {
    unsigned alpha = rgba[i + 3];
    if (alpha == 255) continue;
    for (size_t c = 0; c < 3; ++c) {
      rgba[i + c] = alpha == 0 ? 0 : static_cast<uint8_t>(std::min(255u, (rgba[i + c] * 255u + alpha / 2) / alpha));
    }
  }
}

// The picture `rgba` (straight unless `premultiplied`) encoded whole, or empty with one log line.
// Premultiplied rows are made straight a strip at a time, never in a copy of the whole picture.
std::vector<uint8_t> encodedOrLogged(PngJob& job, const uint8_t* rgba, bool premultiplied) {
  bool encoded = beginEncoding(job);
  if (!premultiplied) {
    encoded = encoded && encodeRows(job, rgba, job.height);
  } else {
    constexpr int kStripRows = 16;
    const size_t rowBytes = static_cast<size_t>(job.width) * 4;
    std::vector<uint8_t> strip;
    for (int y = 0; encoded && y < job.height; y += kStripRows) {
      const int rows = std::min(kStripRows, job.height - y);
      strip.assign(rgba + y * rowBytes, rgba + (y + rows) * rowBytes);
      unpremultiply(strip.data(), rows * static_cast<size_t>(job.width));
      encoded = encodeRows(job, strip.data(), rows);
    }
  }
  if (!(encoded && endEncoding(job))) {
    log("Image: cannot encode a %dx%d picture: %s", job.width, job.height, job.error[0] ? job.error : "libpng failed");
    return {};
  }
  return std::move(job.output);
}

}  // namespace

bool Image::loadFromFile(const std::string& name) {
  FileUtils& files = FileUtils::getInstance();
  std::string path = files.fullPathForFilename(name);
  if (path.empty()) {
    *this = Image();
    logOnce("Image: '%s' not found in the search paths", name.c_str());
    return false;
  }
  std::vector<uint8_t> data = files.getDataFromFile(path);
  return loadFromMemory(data.data(), data.size(), name);
}

bool Image::loadFromMemory(const uint8_t* data, size_t size, std::string_view sourceName) {
  std::string error;
  if (decodeFromMemory(data, size, sourceName, error)) return true;
  logOnce("Image: %s", error.c_str());
  return false;
}

bool Image::decodeFromMemory(const uint8_t* data, size_t size, std::string_view sourceName, std::string& error) {
  *this = Image();
  std::string name(sourceName);
  if (looksLikeJpeg(data, size)) {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    std::string reason;
    if (!decodeJpeg(data, size, kMaxSide, width, height, rgba, reason)) {
      error = "cannot decode '" + name + "': " + reason;
      return false;
    }
    *this = Image(width, height, std::move(rgba));
    return true;
  }
  if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) {
    error = "'" + name + "' is not a PNG file";
    return false;
  }
  PngJob job;
  job.input = data;
  job.inputSize = size;
  if (!decode(job)) {
    error = "cannot decode '" + name + "': " + (job.error[0] ? job.error : "libpng failed");
    return false;
  }
  *this = Image(job.width, job.height, std::move(job.rgba), job.premultiplied ? Alpha::premultiplied : Alpha::straight);
  return true;
}

std::vector<uint8_t> Image::encodePNG(bool withAlpha) const {
  if (empty()) {
    log("Image: cannot encode an empty image");
    return {};
  }
  PngJob job;
  job.width = width_;
  job.height = height_;
  job.withAlpha = withAlpha;
  return encodedOrLogged(job, pixels_.data(), alpha_ == Alpha::premultiplied);
}

std::vector<uint8_t> Image::encodeMarkedPremultipliedPNG() const {
  if (empty() || alpha_ != Alpha::premultiplied) {
    log("Image: only a premultiplied picture is encoded with the premultiplied mark");
    return {};
  }
  PngJob job;
  job.width = width_;
  job.height = height_;
  job.markPremultiplied = true;
  return encodedOrLogged(job, pixels_.data(), false);
}

bool Image::saveToPNG(const std::string& path, bool withAlpha) const {
  std::vector<uint8_t> encoded = encodePNG(withAlpha);
  // An empty result means encoding failed, so the writer is not called and a file already at that
  // path is left alone.
  return !encoded.empty() && FileUtils::getInstance().writeDataToFile(encoded, path);
}

// --- PngRowEncoder

PngRowEncoder::PngRowEncoder(int width, int height, bool withAlpha, Sink sink) : job_(std::make_unique<PngJob>()) {
  job_->width = width;
  job_->height = height;
  job_->withAlpha = withAlpha;
  job_->sink = std::move(sink);
  job_->output.reserve(kSinkPiece + 16 * 1024);
  if (width <= 0 || height <= 0) {
    std::snprintf(job_->error, sizeof job_->error, "no pixels");
    failed_ = true;
  } else {
    failed_ = !beginEncoding(*job_);
  }
}

PngRowEncoder::~PngRowEncoder() {
  if (job_->writer) png_destroy_write_struct(&job_->writer, &job_->writerInfo);
}

bool PngRowEncoder::writePremultipliedRows(uint8_t* rgba, int rows) {
  if (!failed_ && rows > 0 && rows <= job_->height - rowsWritten_) {
    unpremultiply(rgba, static_cast<size_t>(rows) * job_->width);
  }
  return writeRows(rgba, rows);
}

bool PngRowEncoder::writeRows(const uint8_t* rgba, int rows) {
  if (failed_) return false;
  if (rows < 0 || rows > job_->height - rowsWritten_) {
    std::snprintf(job_->error, sizeof job_->error, "%d rows more than the picture's %d", rowsWritten_ + rows, job_->height);
    failed_ = true;
    return false;
  }
  failed_ = !encodeRows(*job_, rgba, rows);
  rowsWritten_ += rows;
  return !failed_;
}

bool PngRowEncoder::finish() {
  if (!failed_ && rowsWritten_ != job_->height) {
    std::snprintf(job_->error, sizeof job_->error, "%d of its %d rows were given", rowsWritten_, job_->height);
    failed_ = true;
  }
  failed_ = failed_ || !endEncoding(*job_);
  if (failed_) {
    log("Image: cannot encode a %dx%d picture: %s", job_->width, job_->height, job_->error[0] ? job_->error : "libpng failed");
  }
  return !failed_;
}

}  // namespace whisk
