#include "game/framework/PicHelp.h"

#include "engine/base/Log.h"
#include "engine/effects/RenderTexture.h"
#include "engine/resources/Image.h"

using namespace whisk;

bool PicHelp::caluteImage(RenderTexture* texture, std::vector<int>& tops, std::vector<int>& bottoms) {
  tops.clear();
  bottoms.clear();
  if (!texture) return false;
  Image image = texture->newImage();
  if (image.empty()) {
    log("PicHelp: the picture to measure could not be read back");
    return false;
  }
  caluteImage(image, tops, bottoms);
  return true;
}

void PicHelp::caluteImage(const Image& image, std::vector<int>& tops, std::vector<int>& bottoms) {
  const int width = image.getWidth();
  const int height = image.getHeight();
  tops.assign(width, 0);
  bottoms.assign(width, 0);
  const uint8_t* pixels = image.getData();
  // Rows top to bottom; the first and last opaque row of each column, found in one pass over the rows
  // so the picture is read in memory order.
  std::vector<int> first(width, -1);
  std::vector<int> last(width, -1);
  for (int row = 0; row < height; ++row) {
    const uint8_t* alpha = pixels + static_cast<size_t>(row) * width * 4 + 3;
    for (int x = 0; x < width; ++x) {
      if (alpha[x * 4] < kOpaqueAlpha) continue;
      if (first[x] < 0) first[x] = row;
      last[x] = row;
    }
  }
  for (int x = 0; x < width; ++x) {
    if (first[x] < 0) continue;
    tops[x] = height - first[x];
    bottoms[x] = height - last[x];
  }
}
