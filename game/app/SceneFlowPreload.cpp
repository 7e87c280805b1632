// Loading the next screen's pictures ahead. A screen is built in the frame its change is asked for, and
// building it decodes every picture its scene file names unless the texture cache has it already; so
// while a screen runs, the pictures of the screens that can follow it (the road is a fixed order) are
// decoded on the texture cache's worker and uploaded a little each frame, and building the next screen
// finds them ready (docs/performance.md, "Frames at a screen change").
#include <algorithm>
#include <filesystem>

#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/FileUtils.h"
#include "engine/studio/ArmatureData.h"
#include "engine/studio/SceneReader.h"
#include "game/app/FoodData.h"
#include "game/app/SceneFlow.h"
#include "game/people/LQ_Model.h"
#include "game/people/PeopleData.h"
#include "game/screens/MixLayer.h"

using namespace whisk;

namespace {

// The preload pass waits this long after a screen is built, so its parse of the followers' scene files
// falls in a light frame of the entry transition, not in the heavy frame that built the screen.
constexpr float kPreloadDelaySeconds = 0.25f;
const char* const kPreloadKey = "SceneFlow.preload";
const int kPreloadTarget = 0;  // the scheduler's target for the pass: any fixed address
// Scene files nest others (the strips, the dialogs); a screen's whole tree is a handful.
constexpr size_t kMaxSceneFiles = 16;

void addPicture(const ui::PictureRef& picture, std::vector<std::string>& out) {
  if (picture.source == ui::PictureRef::Source::file && !picture.name.empty()) out.push_back(picture.name);
}

void collect(const studio::NodeData& node, std::vector<std::string>& out, std::vector<std::string>& nested) {
  for (const ui::PictureRef* picture : {&node.picture, &node.normal, &node.pressed, &node.disabled, &node.cross,
                                        &node.crossDisabled}) {
    addPicture(*picture, out);
  }
  if (node.kind == studio::NodeKind::scene && !node.file.empty()) nested.push_back(node.file);
  for (const studio::NodeData& child : node.children) collect(child, out, nested);
}

// Pictures a screen's code names in the middle of play, which its scene file cannot list: loaded ahead too,
// so the mixer's spin and the batter's change, the liner strips and the rainbow filling's bags and streams
// start on ready textures.
std::vector<std::string> picturesInPlay(const std::string& screen) {
  std::vector<std::string> pictures;
  if (screen == "MixLayer") {
    pictures.assign(std::begin(MixLayer::kMixerFrames), std::end(MixLayer::kMixerFrames));
    for (const std::string& batter : FoodData::getMixPath()) pictures.push_back(batter);
  } else if (screen == "ChooseCup") {
    pictures = FoodData::getIconPath("nomalCup");  // the liner strip
  } else if (screen == "RainbowChooseCup") {
    // The liner strip, then the piping bags of the chosen colours and their streams.
    pictures = FoodData::getIconPath("rainbowCup");
    for (const std::string& bag : FoodData::getIconPath("rainbowChooseFlavor")) pictures.push_back(bag);
    for (size_t bag = 0; bag < FoodData::getRainbowFlavorIndexs().size(); ++bag) {
      for (const std::string& stream : FoodData::getaRnbowFallPath(static_cast<int>(bag))) pictures.push_back(stream);
    }
  }
  return pictures;
}

// The pictures a person is made from: the sprite sheet (its picture beside its property list) and the part
// pictures the armature file names, which making the person decodes before the sheet's frames replace them.
// The armature file is parsed here once, as making the person would.
std::vector<std::string> picturesOfPerson(int person) {
  std::vector<std::string> pictures;
  std::string file, sheet, name;
  if (!LQ_Model::armatureOf(person, file, sheet, name)) return pictures;
  pictures.push_back(std::filesystem::path(sheet).replace_extension("png").string());
  studio::ArmatureDataManager& armatures = studio::ArmatureDataManager::getInstance();
  if (!FileUtils::getInstance().isFileExist(file) || !armatures.addArmatureFileInfo(file)) return pictures;
  if (const studio::ArmatureData* data = armatures.getArmatureData(name)) {
    for (const studio::BoneData& bone : data->bones) {
      for (const studio::DisplayData& display : bone.displays) {
        if (!display.file.empty()) pictures.push_back(display.file);
      }
    }
  }
  return pictures;
}

}  // namespace

std::vector<std::string> SceneFlow::followersOf(const std::string& screen) {
  const bool rainbow = FoodData::getCakeType() == CUPCAKE_RAINBOW;
  // The road's fixed order (docs/scene-flow.md); where the next screen waits on a choice still to be
  // made, both are loaded.
  if (screen == "LoadingLayer") return {"HomeLayer"};
  if (screen == "HomeLayer") return {"ChoosePeople"};
  if (screen == "ChoosePeople") return {"SelectPage"};
  if (screen == "SelectPage") return {"ChooseLayer", "AddIngredients"};
  if (screen == "ChooseLayer") return {"AddIngredients"};
  if (screen == "AddIngredients") return {"MixLayer"};
  if (screen == "MixLayer") return {rainbow ? "ChooseRainbowFlavors" : "ChooseCup"};
  if (screen == "ChooseCup") return {"BakeLayer"};
  if (screen == "ChooseRainbowFlavors") return {"RainbowChooseCup"};
  if (screen == "RainbowChooseCup") return {"BakeRainbowLayer"};
  if (screen == "BakeLayer" || screen == "BakeRainbowLayer") return {"AddCreamLayer"};
  if (screen == "AddCreamLayer") return {"DecorationLayer"};
  if (screen == "DecorationLayer") return {"EatLayer", "ServeLayer"};
  // A new cupcake starts at the people screen.
  if (screen == "EatLayer" || screen == "ServeLayer") return {"ChoosePeople"};
  return {};
}

std::vector<std::string> SceneFlow::picturesOf(const std::string& screen) {
  std::vector<std::string> pictures;
  std::vector<std::string> files{screen + ".csb"};
  studio::SceneReader& reader = studio::SceneReader::getInstance();
  for (size_t i = 0; i < files.size() && i < kMaxSceneFiles; ++i) {
    // A screen without a scene file of its name has nothing to load ahead (and nothing to log).
    if (!FileUtils::getInstance().isFileExist(files[i])) continue;
    std::shared_ptr<const studio::SceneData> scene = reader.loadScene(files[i]);
    if (!scene) continue;
    std::vector<std::string> nested;
    collect(scene->root, pictures, nested);
    if (scene->timeline) {
      for (const studio::Track& track : scene->timeline->tracks) {
        for (const studio::KeyFrame& frame : track.frames) addPicture(frame.picture, pictures);
      }
    }
    for (const std::string& file : nested) {
      if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
    }
  }
  for (std::string& picture : picturesInPlay(screen)) pictures.push_back(std::move(picture));
  std::sort(pictures.begin(), pictures.end());
  pictures.erase(std::unique(pictures.begin(), pictures.end()), pictures.end());
  return pictures;
}

void SceneFlow::preloadAround(const std::string& screen) {
  TextureCache& cache = TextureCache::getInstance();
  // What the last pass loaded for a road not taken may go once unused; this screen's own pictures are
  // kept (some it shows only later, through its timeline), and the followers' are loaded.
  cache.releasePreloads();
  std::vector<std::string> screens{screen};
  for (const std::string& next : followersOf(screen)) screens.push_back(next);
  for (const std::string& name : screens) {
    for (const std::string& picture : picturesOf(name)) cache.preload(picture);
  }
  // The player's chef stands on every step screen and is made anew on each when its entry ends, just after
  // the unused textures are dropped: kept loaded, it is not decoded again on every screen.
  for (const std::string& picture : picturesOfPerson(PeopleData::getCurrentPeople())) cache.preload(picture);
}

void SceneFlow::schedulePreload(const std::string& screen) {
  if (followersOf(screen).empty()) return;
  Director::getInstance()->getScheduler()->schedule([screen](float) { preloadAround(screen); }, &kPreloadTarget, 0,
                                                     0, kPreloadDelaySeconds, false, kPreloadKey);
}
