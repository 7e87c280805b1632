/*
 * Ties each screen class to one string in two registries: ScreenNames, which lets a running scene
 * be traced back to its name, and SceneFlow, which makes a new layer from the name.
 * registerScreens has to run before the first scene is requested, and start-up calls it just ahead
 * of runFirst.
 */
#include "game/app/ScreenTable.h"

#include "engine/host/ScreenNames.h"
#include "game/app/SceneFlow.h"
#include "game/screens/AddCreamLayer.h"
#include "game/screens/AddIngredients.h"
#include "game/screens/AdjustLayer.h"
#include "game/screens/BakeLayer.h"
#include "game/screens/BakeRainbowLayer.h"
#include "game/screens/CamerLayer.h"
#include "game/screens/ChooseCup.h"
#include "game/screens/ChooseLayer.h"
#include "game/screens/ChoosePeople.h"
#include "game/screens/ChooseRainbowFlavors.h"
#include "game/screens/DecorationLayer.h"
#include "game/screens/EatLayer.h"
#include "game/screens/HomeLayer.h"
#include "game/screens/LoadingLayer.h"
#include "game/screens/MixLayer.h"
#include "game/screens/RainbowChooseCup.h"
#include "game/screens/SelectPage.h"
#include "game/screens/ServeLayer.h"

namespace {

template <typename T>
void screen(const char* name) {
  // Both registries must receive the same string, because SceneFlow compares the name read back
  // from the scene with the one requested to refuse a repeated push.
  whisk::ScreenNames::registerClass<T>(name);
  SceneFlow::registerScreen(name, [] { return T::create(); });
}

}  // namespace

void registerScreens() {
  // The order of these calls does not matter, but the strings do: preloading adds ".csb" to them,
  // as in "MixLayer.csb", and followersOf compares against them.
  screen<LoadingLayer>("LoadingLayer");
  screen<HomeLayer>("HomeLayer");
  screen<ChoosePeople>("ChoosePeople");
  screen<SelectPage>("SelectPage");
  screen<ChooseLayer>("ChooseLayer");
  screen<AddIngredients>("AddIngredients");
  screen<MixLayer>("MixLayer");
  screen<ChooseCup>("ChooseCup");
  screen<BakeLayer>("BakeLayer");
  screen<AddCreamLayer>("AddCreamLayer");
  screen<ChooseRainbowFlavors>("ChooseRainbowFlavors");
  screen<RainbowChooseCup>("RainbowChooseCup");
  screen<BakeRainbowLayer>("BakeRainbowLayer");
  // The decoration screen saves its pictures and pushes eating or serving itself (with the 0.8 s fade).
  screen<DecorationLayer>("DecorationLayer");
  screen<EatLayer>("EatLayer");
  screen<ServeLayer>("ServeLayer");
  // followersOf lists nothing after this screen or the next, so making either schedules no
  // preload.
  screen<CamerLayer>("CamerLayer");
  screen<AdjustLayer>("AdjustLayer");
}
