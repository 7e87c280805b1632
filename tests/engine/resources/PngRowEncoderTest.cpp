// A PNG made row by row is the file encodePNG makes of the same pixels, and a failure leaves no file.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/resources/FileUtils.h"
#include "engine/resources/Image.h"
#include "tests/engine/resources/TestSupport.h"

namespace whisk::testing {
namespace {

// Noise (so the file is several sink pieces long) with clear, translucent and opaque pixels.
std::vector<uint8_t> noisyPixels(int width, int height, bool premultiplied) {
  std::vector<uint8_t> pixels(size_t(width) * height * 4);
  // A fixed start makes the noise the same on each run, so a failure can be repeated.
  uint32_t state = 12345;
  for (size_t i = 0; i < pixels.size(); i += 4) {
    for (size_t c = 0; c < 4; ++c) {
      state = state * 1664525u + 1013904223u;
      // Takes the top byte, since the low bits of such a generator repeat after short periods.
      pixels[i + c] = uint8_t(state >> 24);
    }
    // `i` counts bytes, so this makes every third pixel opaque and the next line every seventh
    // clear. Where both apply, as at pixel 0, clear wins because it comes last.
    if (i % 12 == 0) pixels[i + 3] = 255;
    if (i % 28 == 0) pixels[i + 3] = 0;
    if (premultiplied) {
      // Must follow the alpha changes above. It keeps each colour at or below its alpha, as
      // premultiplied data requires.
      for (size_t c = 0; c < 3; ++c) pixels[i + c] = uint8_t(pixels[i + c] * pixels[i + 3] / 255);
    }
  }
  return pixels;
}

// `pixels` is taken by value, so whatever the row calls do to the buffer, the caller's pixels stay
// as they were.
std::vector<uint8_t> encodedInStrips(int width, int height, std::vector<uint8_t> pixels, bool premultiplied,
                                     bool withAlpha, int stripRows, size_t* largestPiece = nullptr) {
  std::vector<uint8_t> file;
  PngRowEncoder png(width, height, withAlpha, [&](const void* bytes, size_t size) {
    const auto* begin = static_cast<const uint8_t*>(bytes);
    file.insert(file.end(), begin, begin + size);
    if (largestPiece) *largestPiece = std::max(*largestPiece, size);
    return true;
  });
  const size_t rowBytes = size_t(width) * 4;
  for (int y = 0; y < height; y += stripRows) {
    // The last strip may be shorter: 200 rows in strips of 7 make 28 full strips and one of 4.
    // Passing 7 again would exceed the picture and read past the buffer.
    int rows = std::min(stripRows, height - y);
    bool written = premultiplied ? png.writePremultipliedRows(pixels.data() + y * rowBytes, rows)
                                 : png.writeRows(pixels.data() + y * rowBytes, rows);
    EXPECT_TRUE(written);
  }
  // Comes after the last row; the collected bytes are a complete file only once this has
  // succeeded.
  EXPECT_TRUE(png.finish());
  return file;
}

TEST(PngRowEncoderTest, TheFileIsTheOneEncodePngMakes) {
  struct Case {
    int width, height;
    bool premultiplied, withAlpha;
    int stripRows;
  };
  // The strip heights are chosen to split unevenly (7 and 64 into 200, 2 into 3), to go row by
  // row, and to hand over the whole picture at once. None of this may change the bytes.
  for (Case c : {Case{300, 200, false, true, 7}, Case{300, 200, true, false, 64}, Case{300, 200, true, true, 1},
                 Case{5, 3, false, false, 3}, Case{5, 3, true, true, 2}}) {
    std::vector<uint8_t> pixels = noisyPixels(c.width, c.height, c.premultiplied);
    Image whole(c.width, c.height, pixels, c.premultiplied ? Image::Alpha::premultiplied : Image::Alpha::straight);
    size_t largestPiece = 0;
    std::vector<uint8_t> streamed =
        encodedInStrips(c.width, c.height, pixels, c.premultiplied, c.withAlpha, c.stripRows, &largestPiece);
    std::vector<uint8_t> expected = whole.encodePNG(c.withAlpha);
    ASSERT_FALSE(expected.empty());
    // Compares inside EXPECT_TRUE so that a mismatch prints the two sizes rather than whole files
    // of bytes.
    EXPECT_TRUE(streamed == expected) << c.width << "x" << c.height << " premultiplied " << c.premultiplied
                                      << " alpha " << c.withAlpha << ", " << c.stripRows << " rows a strip: "
                                      << streamed.size() << " bytes against " << expected.size();
    // Only a large file has to arrive in pieces; a small one may come in a single call. With
    // alpha, 300 by 200 is 240,000 bytes of noise, which hardly compresses.
    if (expected.size() > 200 * 1024) EXPECT_LT(largestPiece, expected.size() / 2) << "handed over in pieces";
  }
}

TEST(PngRowEncoderTest, TheWrongNumberOfRowsOrARefusingSinkFails) {
  std::vector<uint8_t> pixels = noisyPixels(300, 200, false);
  {
    LogRecorder log;
    PngRowEncoder png(300, 200, true, [](const void*, size_t) { return true; });
    EXPECT_TRUE(png.writeRows(pixels.data(), 150));
    // 150 + 51 = 201 rows. The call is refused as a whole, and finish then fails as well without
    // adding a second log line.
    EXPECT_FALSE(png.writeRows(pixels.data(), 51)) << "one row more than the picture has";
    EXPECT_FALSE(png.finish());
    EXPECT_EQ(log.lines().size(), 1u);
  }
  {
    LogRecorder log;
    PngRowEncoder png(300, 200, true, [](const void*, size_t) { return true; });
    EXPECT_TRUE(png.writeRows(pixels.data(), 199));
    EXPECT_FALSE(png.finish()) << "a row short";
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("199 of its 200 rows"), std::string::npos) << log.lines()[0];
  }
  {
    LogRecorder log;
    int pieces = 0;
    // Accepts the first piece (1 < 2) and refuses the second (2 < 2).
    PngRowEncoder png(300, 200, true, [&](const void*, size_t) { return ++pieces < 2; });
    // The result is not checked, because whether the refusal shows here or only in finish depends
    // on when the encoder hands over its pieces.
    png.writeRows(pixels.data(), 200);
    EXPECT_FALSE(png.finish()) << "the sink refused its second piece";
    EXPECT_EQ(pieces, 2) << "nothing is offered after a refusal";
    EXPECT_EQ(log.lines().size(), 1u);
  }
  {
    LogRecorder log;
    // A width of zero makes the encoder unusable from the start. Both later calls fail, but the
    // reason is logged once.
    PngRowEncoder png(0, 10, true, [](const void*, size_t) { return true; });
    EXPECT_FALSE(png.writeRows(pixels.data(), 1));
    EXPECT_FALSE(png.finish());
    EXPECT_EQ(log.lines().size(), 1u);
  }
}

class StreamedFileTest : public FileUtilsTest {};

TEST_F(StreamedFileTest, AFileWrittenInPiecesIsWholeOrNotThere) {
  std::vector<uint8_t> pixels = noisyPixels(300, 200, true);
  // Reports success only if the rows and the ending both went through; when the rows fail, finish
  // is not called.
  auto produceShot = [&](const FileUtils::ByteSink& sink) {
    PngRowEncoder png(300, 200, false, sink);
    // The encoder gets a copy because `pixels` is needed unchanged for the comparison below.
    std::vector<uint8_t> copy = pixels;
    return png.writePremultipliedRows(copy.data(), 200) && png.finish();
  };
  ASSERT_TRUE(files.writeStreamedToFile("shot.png", produceShot));
  Image saved;
  ASSERT_TRUE(saved.loadFromFile(writable() + "shot.png"));
  EXPECT_EQ(files.getDataFromFile(writable() + "shot.png"),
            Image(300, 200, pixels, Image::Alpha::premultiplied).encodePNG(false));

  // A producer that fails part way leaves the earlier file as it was, and no temporary file.
  LogRecorder log;
  EXPECT_FALSE(files.writeStreamedToFile("shot.png", [](const FileUtils::ByteSink& sink) {
    // Some bytes have already reached the temporary file when the producer gives up, so the writer
    // has to throw away real content.
    sink("\x89PNG", 4);
    return false;
  }));
  EXPECT_TRUE(log.lines().empty()) << "the producer says why, not the file writer";
  ASSERT_TRUE(saved.loadFromFile(writable() + "shot.png"));
  EXPECT_EQ(saved.getWidth(), 300);
  int entries = 0;
  for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(writable())) ++entries;
  // One entry means that only shot.png is there; an abandoned temporary file would make it two.
  EXPECT_EQ(entries, 1);
}

}  // namespace
}  // namespace whisk::testing
