// FoodData: the choices of the cupcake being made, carried from step to step in memory, and the picture
// paths the step screens build from them. Static members only; a new launch starts from the defaults.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

enum CupCakeType { CUPCAKE_NORMAL = 0, CUPCAKE_RAINBOW = 1 };

// One colour layer of a rainbow cup: its colour and the cup's fill level at the layer's top (0..1).
struct RainbowCupcake {
  std::string name;
  float level = 0;
};

class FoodData {
 public:
  using Pieces = std::vector<whisk::RefPtr<whisk::Node>>;

  static void setCakeType(CupCakeType type) { cakeType = type; }
  static int getCakeType() { return cakeType; }
  static void setFlavor(const std::string& name) { flavor = name; }
  static const std::string& getFlavor() { return flavor; }
  static const std::vector<std::string>& getAllFlavor() { return flavorNames; }
  static void saveCupIndexs(const std::vector<int>& indexes) { cupIndex = indexes; }
  static const std::vector<int>& getCupIndexs() { return cupIndex; }
  static void saveRainbowFlavorIndex(const std::vector<int>& indexes) { rainbowFlavorIndex = indexes; }
  static const std::vector<int>& getRainbowFlavorIndexs() { return rainbowFlavorIndex; }
  static void saveRainbowCupcakes(const std::vector<std::vector<RainbowCupcake>>& cups) { rainbowCupcakes = cups; }
  static const std::vector<std::vector<RainbowCupcake>>& getRainbowCupcakes() { return rainbowCupcakes; }
  static void saveDecorationCupindex(int index) { decorationCupindex = index; }
  static int getDecorationCupindex() { return decorationCupindex; }
  static void saveIcecreamIndex(int index) { icecreamIndex = index; }
  static int getIcecreamIndex() { return icecreamIndex; }

  // The colour name of the i-th chosen rainbow colour.
  static std::string getRainbowNames(int i);

  // Decoration pieces placed so far, by category; the lists keep the pieces alive.
  static void addDecoration(const std::string& category, whisk::Node* piece);
  static Pieces getDecoration(const std::string& category);
  static void eraseDecoration(const std::string& category);
  static void clearDecoration();

  // --- picture paths
  static std::vector<std::string> getFlavorBottles();
  static std::vector<std::string> getFallPath();
  static std::vector<std::string> getMixPath();
  static std::vector<std::string> getBakePath();
  static std::vector<std::string> getRainbowMixPath(int colour);
  static std::vector<std::string> getaRnbowFallPath(int bag);
  static std::string getRainbowlFallParticle(int colour);
  static std::vector<std::string> getDecorationCupPath();
  static std::string getDecorationCupcake();
  static std::vector<std::string> getIconPath(const std::string& category);
  static std::vector<std::string> getDecorationPath(const std::string& category, int i);

  // Back to the values of a fresh launch (for tests: the game itself never resets them).
  static void resetToDefaults();

  static int cakeType;
  static std::string flavor;
  static const std::vector<std::string> flavorNames;
  static std::vector<int> cupIndex;
  static std::vector<int> rainbowFlavorIndex;
  static std::vector<std::vector<RainbowCupcake>> rainbowCupcakes;
  static int decorationCupindex;
  static int icecreamIndex;
  static std::unordered_map<std::string, Pieces> decorations;
};
