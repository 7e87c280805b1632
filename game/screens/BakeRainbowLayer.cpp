/*
 * Bakes striped cupcakes out of the bands poured into each cup and hands the chosen one on as a
 * picture file. fillCups() dresses the tin and fills the base's cups_ and batters_; bakeCups()
 * reads both later to lay a striped cake over the raw batter, then reports to the base through
 * bakeDone(). choose() draws the tapped cake again with the same makeStriped(), lifts it and saves
 * its canvas before the next screen is called for. Liners and bands are read from FoodData at each
 * stage, so they must be in place before the cups are filled.
 */
#include "game/screens/BakeRainbowLayer.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/effects/ClippingNode.h"
#include "engine/effects/RenderTexture.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene2d/Sprite.h"
#include "game/app/SceneFlow.h"
#include "game/app/SoundPlayer.h"
#include "game/framework/CocosHelper.h"
#include "game/framework/StudioLayer.h"
#include "game/framework/components/FrameStatus.h"
#include "game/framework/components/TouchMoveComponent.h"
#include "game/screens/GamePeopleLayer.h"
#include "game/screens/MixTextureNode.h"
#include "game/screens/particleLayer.h"

using namespace whisk;

namespace {
constexpr int kBakedZOrder = 5;   // over the raw batter
constexpr int kFrontZOrder = 6;   // the liner's clear front over the cake
constexpr int kChosenZOrder = 45;  // over the tin and the oven door
constexpr int kCheerZOrder = 50;
// Fractions of the cup's own content height: in a cup 200 high the liner is placed at 122 and the
// batter at 120. The baked cake uses the batter's fraction too, so it lands where the batter was.
constexpr float kLinerHeight = 0.61f;
constexpr float kBatterHeight = 0.6f;
// The %s takes a band's name. The tin and the lifted cupcake have separate picture sets, and
// makeStriped() is told which one to use.
const char* const kTinBand = "PNG/rainbow cupcake/3/%s2.png";
const char* const kChosenBand = "PNG/rainbow cupcake/4/%s0.png";

// No second choice and no buttons from the tap until the next screen (the lock goes with the screen).
const char* const kChosenLock = "BakeRainbowLayer: a cupcake is chosen";
}  // namespace

BakeRainbowLayer* BakeRainbowLayer::create() { return createAutoreleased<BakeRainbowLayer>(); }

// --- the striped cupcake ----------------------------------------------------------------------------

MixTextureNode* BakeRainbowLayer::makeStriped(const Size& size, const std::vector<RainbowCupcake>& bands,
                                              const char* format) {
  // Bands are drawn in the order of the vector, the last being the top one. Each level is a
  // fraction of the canvas height: on a canvas 200 high, a level of 0.5 passes 100. An empty list
  // gives a canvas with no bands, not null; null comes back only when the canvas itself could not
  // be made.
  MixTextureNode* striped = MixTextureNode::create(size);
  if (!striped) return nullptr;
  for (const RainbowCupcake& band : bands) {
    RefPtr<Sprite> picture(Sprite::create(formatString(format, band.name.c_str())));
    striped->useTarget(picture.get(), band.level * size.height);  // a missing picture (logged) leaves a gap
  }
  return striped;
}

std::string BakeRainbowLayer::savedPath() { return FileUtils::getInstance().getWritablePath() + "rainbow_cupcake.png"; }

// Only the canvas is written, so the file holds the stripes without the liner pictures that
// choose() puts around them. A null cake or one without a canvas returns false before the old file
// or its texture is touched.
bool BakeRainbowLayer::saveCupcake(MixTextureNode* striped) {
  if (!striped || !striped->getCanvas()) return false;
  FileUtils& files = FileUtils::getInstance();
  const std::string fullPath = savedPath();
  // The next screen must load the new picture, never a cached or half-replaced old one.
  TextureCache::getInstance().removeTextureForKey(fullPath);
  if (files.isFileExist(fullPath)) files.removeFile(fullPath);
  if (!striped->getCanvas()->saveToFile(fullPath)) {
    log("BakeRainbowLayer: the cupcake could not be saved as %s", fullPath.c_str());
    return false;
  }
  return true;
}

// Each cup shows its rainbow liner and raw batter in the colour of its top band.
void BakeRainbowLayer::fillCups() {
  // Runs over the shorter of the tin's cups and the saved liners, so with three liners the fourth
  // cup is left as the scene shows it.
  const std::vector<int>& liners = FoodData::getCupIndexs();
  const std::vector<std::vector<RainbowCupcake>>& bands = FoodData::getRainbowCupcakes();
  for (size_t i = 0; i < kRainbowCups && i < liners.size(); ++i) {
    Node* cup = studioLayer_->getNodeByName(formatString("cup%d", static_cast<int>(i)));
    if (!cup) continue;
    cups_.push_back(cup);
    // With the cascade off, zero opacity hides just the cup's own placeholder picture; the liner,
    // batter and cake added as its children stay visible.
    cup->setCascadeOpacityEnabled(false);
    cup->setOpacity(0);
    const Size size = cup->getContentSize();
    if (ClippingNode* clip = CocosHelper::addCentredClip(cup, Sprite::create(kLinerMask))) {
      if (Sprite* liner = Sprite::create(formatString("PNG/rainbow cupcake/3/cup%d.png", liners[i]))) {
        liner->setPosition(size.width * 0.5f, size.height * kLinerHeight);
        clip->addChild(liner);
      }
    }
    // The clear front of the liner, over the cake once it has baked.
    if (Sprite* front = Sprite::create(formatString("PNG/rainbow cupcake/2/cup%d_1.png", liners[i]))) {
      front->setPosition(CocosHelper::centreOf(cup));
      cup->addChild(front, kFrontZOrder);
    }
    // This check must come before back() below, which needs at least one band. Such a cup keeps
    // its liner but gets no batter.
    if (i >= bands.size() || bands[i].empty()) {
      log("BakeRainbowLayer: cup %d has no batter", static_cast<int>(i));
      continue;
    }
    // Bands are stored from the bottom up, so the last one gives the colour seen from above.
    Sprite* batter = Sprite::create("PNG/rainbow cupcake/3/" + bands[i].back().name + "0.png");
    ClippingNode* clip = batter ? CocosHelper::addCentredClip(cup, Sprite::create(kBatterMask)) : nullptr;
    if (!clip) continue;
    batter->setPosition(size.width * 0.5f, size.height * kBatterHeight);
    clip->addChild(batter);
    batters_.push_back(batter);
  }
}

// --- baking -----------------------------------------------------------------------------------------

void BakeRainbowLayer::bakeCups() {
  const std::vector<std::vector<RainbowCupcake>>& bands = FoodData::getRainbowCupcakes();
  // Stops at the shortest of the three lists, so no index runs past a cup, a batter or its bands.
  for (size_t i = 0; i < batters_.size() && i < cups_.size() && i < bands.size(); ++i) {
    Sprite* batter = batters_[i];
    MixTextureNode* cake = makeStriped(batter->getContentSize(), bands[i], kTinBand);
    if (!cake) continue;
    Node* cup = cups_[i];
    cake->setPosition(cup->getContentSize().width * 0.5f, cup->getContentSize().height * kBatterHeight);
    // The cake waits unseen over the batter; after kBakeSeconds the callback shows it and hides
    // the batter in the same step, so the cup is never empty.
    cake->setVisible(false);
    cup->addChild(cake, kBakedZOrder);
    bakedCups_.push_back(cake);
    // The cakes finish together, but only the one at index 0 reports, so the tin is not sent out
    // once per cup.
    const bool first = i == 0;
    cake->runAction(Sequence::create(FadeIn::create(kBakeSeconds), CallFunc::create([this, cake, batter, first] {
                                       cake->setVisible(true);
                                       batter->setVisible(false);
                                       if (first) bakeDone();
                                     })));
  }
  if (bakedCups_.empty()) bakeDone();  // nothing to watch: the tin still comes out
}

// --- choosing ---------------------------------------------------------------------------------------

void BakeRainbowLayer::choose(int cup) {
  // chosen_ doubles as the mark that a choice was made: once it is set, a further tap changes
  // neither the saved liner nor the picture.
  if (cup >= static_cast<int>(cups_.size()) || chosen_) return;
  setTapAreasEnabled(false);
  const int liner = FoodData::getCupIndexs().at(cup);
  FoodData::saveDecorationCupindex(liner);
  // A cup without an entry in the bands gets an empty list, and the lifted cupcake is then drawn
  // without stripes.
  const std::vector<RainbowCupcake> bands = cup < static_cast<int>(FoodData::getRainbowCupcakes().size())
                                                ? FoodData::getRainbowCupcakes()[cup]
                                                : std::vector<RainbowCupcake>{};
  log("BakeRainbowLayer: the cupcake in cup %d (liner %d, %zu bands) is chosen", cup, liner, bands.size());
  Node* cupNode = cups_[cup];
  cupNode->setVisible(false);
  stopPrompt();
  lockInput(kChosenLock);

  const std::vector<std::string> cupPictures = FoodData::getDecorationCupPath();
  chosen_ = Sprite::create(cupPictures.front());
  // Without the cup picture there is nothing to lift, so the screen changes at once, with no
  // cheer.
  if (!chosen_) {
    SceneFlow::replaceSlide(kNextScreen);
    return;
  }
  // Goes through world space because the cup and the new picture have different parents. The
  // picture starts exactly where the hidden cup was.
  chosen_->setPosition(convertToNodeSpace(cupNode->convertToWorldSpace(CocosHelper::centreOf(cupNode))));
  chosen_->setScale(cupNode->getContentSize().width / chosen_->getContentSize().height);
  addChild(chosen_, kChosenZOrder);
  // The canvas takes the size of the lifted picture, not of the small cup in the tin. As a child
  // of chosen_ it moves and grows with it.
  chosenBands_ = makeStriped(chosen_->getContentSize(), bands, kChosenBand);
  if (chosenBands_) {
    chosenBands_->setPosition(CocosHelper::centreOf(chosen_));
    chosen_->addChild(chosenBands_);
  }
  if (cupPictures.size() > 1) {
    // The second picture is the front of the liner: order 1 puts it over the stripes, which are
    // added at the default order.
    if (Sprite* front = Sprite::create(cupPictures[1])) {
      front->setPosition(CocosHelper::centreOf(chosen_));
      chosen_->addChild(front, 1);
    }
  }

  Director* director = Director::getInstance();
  Vec2 centre = convertToNodeSpace(director->getVisibleOrigin() + Vec2(director->getVisibleSize().width / 2,
                                                                       director->getVisibleSize().height / 2));
  // The move and the growth run side by side for kLiftSeconds, and the follow-up hangs on the
  // growth alone. The save and the cheer come at 0.7 s and the next screen at 0.7 + 2.2 = 2.9 s,
  // so the file has been written before that screen is asked for.
  chosen_->runAction(MoveTo::create(kLiftSeconds, centre));
  chosen_->runAction(Sequence::create(
      ScaleTo::create(kLiftSeconds, 1.0f), CallFunc::create([this] {
        if (saveCupcake(chosenBands_)) log("BakeRainbowLayer: the cupcake is saved in the writable folder");
        if (customers_) customers_->happyAnimal();
        if (particleLayer* cheer = particleLayer::create()) addChild(cheer, kCheerZOrder);
      }),
      DelayTime::create(kCheerSeconds), CallFunc::create([] { SceneFlow::replaceSlide(kNextScreen); })));
}
