// PicHelp: measuring pictures. caluteImage reads the opaque outline of a rendered node column by
// column, which the sprinkles use to land on the cream and nowhere else.
// Depends on: RenderTexture, Image.
#pragma once

#include <vector>

namespace whisk {
class Image;
class RenderTexture;
}  // namespace whisk

class PicHelp {
 public:
  // A pixel counts as opaque from this alpha on.
  static constexpr int kOpaqueAlpha = 151;

  // For every pixel column x of the picture: tops[x] = height - (first opaque row from the top) and
  // bottoms[x] = height - (last opaque row), i.e. how high the column's opaque part reaches and where it
  // starts, in y-up units of the picture; both 0 for a column without an opaque pixel. Both vectors are
  // replaced. The render texture is read back once; false (logged) when it cannot be read.
  static bool caluteImage(whisk::RenderTexture* texture, std::vector<int>& tops, std::vector<int>& bottoms);
  static void caluteImage(const whisk::Image& image, std::vector<int>& tops, std::vector<int>& bottoms);
};
