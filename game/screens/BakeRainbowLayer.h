// BakeRainbowLayer: the baking screen of the rainbow cupcake. The oven rolls in, then the four-cup tin
// with the rainbow liners and raw batter in the colour of each cup's top band; the player drags the tin
// into the oven (let go elsewhere, it flies back). The door shuts, the oven hums and its timer knob turns
// back for six seconds while each cup bakes into a cupcake striped in the bands poured into it
// (MixTextureNode). The tin comes out and the player taps one cupcake: it is drawn again in its bands,
// lifted to the centre in its liner and its bands are saved as "rainbow_cupcake.png" in the writable
// directory for the cream and decoration screens; the customers cheer and the cream screen follows.
// Depends on: BakeLayer (the oven, the tin's drag and poses, the door, the tap areas: shared with the
// normal cupcake), MixTextureNode, FoodData (liners, bands, the saved choice), GamePeopleLayer.
// Does not: bake the normal cupcake (BakeLayer) or add any cream.
#pragma once

#include <string>
#include <vector>

#include "game/app/FoodData.h"
#include "game/screens/BakeLayer.h"

class MixTextureNode;

class BakeRainbowLayer : public BakeLayer {
 public:
  static constexpr const char* kScene = "BakeRainbowLayer.csb";
  static constexpr int kRainbowCups = 4;

  static BakeRainbowLayer* create();

  // The striped cupcake of `bands` into a canvas of `size`, its band pictures from `format` (a printf
  // format taking the colour name), each up to its level × the canvas height. Shared by the tin's cups and
  // the chosen cupcake (and the benchmark).
  static MixTextureNode* makeStriped(const whisk::Size& size, const std::vector<RainbowCupcake>& bands,
                                     const char* format);
  // Writes the canvas as the rainbow cupcake's picture in the writable directory (the path the cream and
  // decoration screens read, FoodData::getDecorationCupcake), dropping the old picture and its cached
  // texture first; false (logged) when it cannot be written.
  static bool saveCupcake(MixTextureNode* striped);
  static std::string savedPath();

  // --- state --------------------------------------------------------------------------------------
  const std::vector<MixTextureNode*>& getBakedCups() const { return bakedCups_; }
  MixTextureNode* getChosenBands() const { return chosenBands_; }

 protected:
  const char* sceneFile() const override { return kScene; }
  // Each cup shows its rainbow liner and raw batter in the colour of its top band.
  void fillCups() override;
  void bakeCups() override;
  void choose(int cup) override;

 private:
  std::vector<MixTextureNode*> bakedCups_;
  MixTextureNode* chosenBands_ = nullptr;
};
