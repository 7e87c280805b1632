/*
 * Holds the player's choices in static members and derives picture paths from them. Rainbow
 * choices are stored as indexes into one colour table, so a path is found by going from bag to
 * colour index to colour name. Flavour names go into paths directly, in lower case for some
 * folders and as stored for others. Decoration pieces are kept apart from the choices, in
 * reference-holding lists by category.
 */
#include "game/app/FoodData.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/resources/FileUtils.h"
#include "game/platform/FilePathUtil.h"

using whisk::formatString;

namespace {
// The position of a name is its colour index, used by the saved rainbow choices and the path
// builders. Reordering the list changes the meaning of the default indexes below.
const std::vector<std::string> kRainbowColours = {"blue", "cyan", "green", "orange", "purple", "red", "yellow"};

// One entry per piping bag, and a colour may repeat: these give blue, green, purple, orange, red,
// green.
const std::vector<int> kDefaultRainbowFlavorIndex = {0, 2, 4, 3, 5, 2};
// Levels rise within a cup and the last is 1.0, so the layers fill it. In the first cup blue
// reaches 0.2, cyan covers 0.2 to 0.4 and yellow the rest.
const std::vector<std::vector<RainbowCupcake>> kDefaultRainbowCupcakes = {
    {{"blue", 0.2f}, {"cyan", 0.4f}, {"yellow", 1.0f}},
    {{"cyan", 1.0f}},
    {{"yellow", 1.0f}},
    {{"purple", 0.2f}, {"cyan", 0.4f}, {"yellow", 0.55f}, {"green", 1.0f}},
};

std::string lowerCase(std::string text) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values other than
  // EOF, which a plain char can hold. Hyphens pass through, so Red-Velvet becomes red-velvet.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The colour of the i-th piping bag: the colour names indexed by the chosen rainbow colours.
const std::string& bagColour(int bag) {
  // By default bag 2 holds index 4, which is purple. Either lookup throws std::out_of_range on a
  // bad index, so a saved index list must have an entry for each bag asked for.
  return kRainbowColours.at(FoodData::rainbowFlavorIndex.at(bag));
}
}  // namespace

int FoodData::cakeType = CUPCAKE_RAINBOW;
std::string FoodData::flavor = "Chocolate";
const std::vector<std::string> FoodData::flavorNames = {"Chocolate",  "Key-Lime", "Vanilla",       "Strawberry",
                                                        "Red-Velvet", "Cinnamon", "Chocolate-Chip"};
std::vector<int> FoodData::cupIndex(6, 0);
// This and the next member copy the default tables, so they must stay below them: statics with
// run-time initialisation in one file are built from top to bottom.
std::vector<int> FoodData::rainbowFlavorIndex = kDefaultRainbowFlavorIndex;
std::vector<std::vector<RainbowCupcake>> FoodData::rainbowCupcakes = kDefaultRainbowCupcakes;
int FoodData::decorationCupindex = 0;
int FoodData::icecreamIndex = 0;
std::unordered_map<std::string, FoodData::Pieces> FoodData::decorations;

// Repeats the initial values given above; a change to one of them has to be made in both places.
// Clearing decorations also drops the references that hold the pieces.
void FoodData::resetToDefaults() {
  cakeType = CUPCAKE_RAINBOW;
  flavor = "Chocolate";
  cupIndex.assign(6, 0);
  rainbowFlavorIndex = kDefaultRainbowFlavorIndex;
  rainbowCupcakes = kDefaultRainbowCupcakes;
  decorationCupindex = 0;
  icecreamIndex = 0;
  decorations.clear();
}

std::string FoodData::getRainbowNames(int i) { return bagColour(i); }

// --- decoration pieces -------------------------------------------------------------------------------

void FoodData::addDecoration(const std::string& category, whisk::Node* piece) {
  if (!piece) {
    whisk::log("FoodData::addDecoration: no piece for '%s'", category.c_str());
    return;
  }
  // Creates the category on first use and keeps the pieces in the order they were added. The check
  // above keeps null out of the lists.
  decorations[category].emplace_back(piece);
}

FoodData::Pieces FoodData::getDecoration(const std::string& category) {
  // Uses find because operator[] would insert an empty category on a mere query. The result is a
  // copy, so the caller can erase the category while going through it.
  auto it = decorations.find(category);
  return it == decorations.end() ? Pieces() : it->second;
}

void FoodData::eraseDecoration(const std::string& category) { decorations.erase(category); }

void FoodData::clearDecoration() { decorations.clear(); }

// --- picture paths -----------------------------------------------------------------------------------

std::vector<std::string> FoodData::getFlavorBottles() {
  std::string lower = lowerCase(flavor);
  // Callers rely on position: shadow, picture 0, picture 1, bowl. This folder uses lower-case
  // names, while getFallPath and getBakePath insert the flavour as stored, which matters where
  // file names are case-sensitive.
  return {"PNG/2/" + lower + "_shadow.png", "PNG/2/" + lower + "0.png", "PNG/2/" + lower + "1.png",
          "PNG/2/bowl_" + lower + ".png"};
}

std::vector<std::string> FoodData::getFallPath() {
  std::vector<std::string> paths;
  for (int d = 0; d < 4; ++d) paths.push_back(formatString("PNG/5/%s%d.png", flavor.c_str(), d));
  return paths;
}

std::vector<std::string> FoodData::getMixPath() {
  // Rainbow batter is mixed from the vanilla base whatever the flavour.
  std::string word = cakeType == CUPCAKE_RAINBOW ? "vanilla" : lowerCase(flavor);
  std::vector<std::string> paths;
  for (int d = 0; d < 5; ++d) paths.push_back(formatString("PNG/3/bowl_%s_mix%d.png", word.c_str(), d));
  return paths;
}

std::vector<std::string> FoodData::getBakePath() { return {formatString("PNG/6/%s%d.png", flavor.c_str(), 5)}; }

std::vector<std::string> FoodData::getRainbowMixPath(int colour) {
  std::vector<std::string> paths;
  for (int d = 1; d <= 4; ++d) {
    // colour indexes the colour table directly, not through the chosen bags, and the pictures are
    // numbered from 1 to 4.
    paths.push_back(formatString("PNG/rainbow cupcake/1/bowl_%s%d.png", kRainbowColours.at(colour).c_str(), d));
  }
  return paths;
}

std::vector<std::string> FoodData::getaRnbowFallPath(int bag) {
  // Here the argument is a bag, so the result follows the saved choice: bag 1 is green by default,
  // whereas colour 1 in getRainbowMixPath is cyan.
  const std::string& colour = bagColour(bag);
  return {"PNG/rainbow cupcake/fall/" + colour + "0.png", "PNG/rainbow cupcake/fall/" + colour + "1.png",
          "PNG/rainbow cupcake/2/cup_" + colour + ".png"};
}

std::string FoodData::getRainbowlFallParticle(int colour) {
  return "PNG/rainbow cupcake/1/" + kRainbowColours.at(colour) + "2.png";
}

std::vector<std::string> FoodData::getDecorationCupPath() {
  // A rainbow cup yields two pictures, the _1 one first, and a normal cup a single one, so the
  // caller must not assume a second entry.
  if (cakeType == CUPCAKE_RAINBOW) {
    return {formatString("PNG/rainbow cupcake/4/cup/cup%d_1.png", decorationCupindex),
            formatString("PNG/rainbow cupcake/4/cup/cup%d.png", decorationCupindex)};
  }
  return {formatString("PNG/7decoration/cup/cup%d.png", decorationCupindex)};
}

std::string FoodData::getDecorationCupcake() {
  // The rainbow cupcake has one fixed file name in the writable directory, so its path does not
  // depend on the chosen colours; the normal one is picked by flavour.
  if (cakeType == CUPCAKE_RAINBOW) return whisk::FileUtils::getInstance().getWritablePath() + "rainbow_cupcake.png";
  return "PNG/7decoration/" + flavor + "0.png";
}

std::vector<std::string> FoodData::getIconPath(const std::string& category) {
  std::vector<std::string> icons;
  if (category == "rainbowFlavor") {
    for (const std::string& name : kRainbowColours) icons.push_back("PNG/rainbow cupcake/1/" + name + "0.png");
  } else if (category == "rainbowCup") {
    for (int d = 0; d < 15; ++d) icons.push_back(formatString("PNG/rainbow cupcake/4/cup/cup%d_1.png", d));
  } else if (category == "rainbowChooseFlavor") {
    // Icons follow the bag order and repeat with it, so the defaults list green twice.
    for (int index : rainbowFlavorIndex) {
      icons.push_back("PNG/rainbow cupcake/2/Piping-bag_" + kRainbowColours.at(index) + ".png");
    }
  } else {
    // The spelling nomalCup is both the category key and the folder name, so it must match in
    // callers and assets alike.
    bool normalCup = category == "nomalCup";
    std::string folder = normalCup ? "PNG/4/nomalCup" : "PNG/decoration/icon/" + category;
    std::string prefix = normalCup ? "cup" : category;
    // The file count sets the range of numbers, so the folder needs pictures numbered from 0
    // without gaps and no other files that would raise the count.
    int count = FilePathUtil::getFileNum(folder);
    for (int d = 0; d < count; ++d) icons.push_back(formatString("%s/%s%d.png", folder.c_str(), prefix.c_str(), d));
  }
  return icons;
}

std::vector<std::string> FoodData::getDecorationPath(const std::string& category, int i) {
  std::vector<std::string> paths;
  if (category == "rainbowFlavor") {
    const std::string& colour = kRainbowColours.at(i);
    paths = {"PNG/rainbow cupcake/1/" + colour + "0.png", "PNG/rainbow cupcake/1/" + colour + "1.png",
             "PNG/rainbow cupcake/1/bowl_" + colour + "0.png"};
  } else if (category == "rainbowCup") {
    paths = {formatString("PNG/rainbow cupcake/2/cup%d.png", i), formatString("PNG/rainbow cupcake/2/cup%d_1.png", i)};
  } else if (category == "nomalCup") {
    paths = {formatString("PNG/7decoration/cup/cup%d.png", i)};
  }
  const char* c = category.c_str();
  // Added for all categories, after any special pictures: nomalCup with i = 3 gives the
  // 7decoration cup first and this path second.
  paths.push_back(formatString("PNG/decoration/%s/%s%d.png", c, c, i));
  if (category == "sprinkle") {
    for (int k = 0; k < 7; ++k) {
      std::string variant = formatString("PNG/decoration/%s/%s%d_%d.png", c, c, i, k);
      // Variants without a sprite frame are skipped, so the list has one to eight entries for a
      // sprinkle, and a variant's place in it need not match its number k.
      if (whisk::SpriteFrameCache::getInstance().getSpriteFrameByName(variant)) paths.push_back(variant);
    }
  }
  return paths;
}
