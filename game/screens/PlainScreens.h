// The screens whose own work is still to come, as plain screens of their own class (see PlainScreen.h).
// A screen that gets built leaves this list and becomes a pair of files of its own in this folder.
#pragma once

#include "game/screens/PlainScreen.h"

class AddIngredients : public PlainScreen {};
class ChooseRainbowFlavors : public PlainScreen {};
class RainbowChooseCup : public PlainScreen {};
class BakeLayer : public PlainScreen {};
class BakeRainbowLayer : public PlainScreen {};
class AddCreamLayer : public PlainScreen {};
class DecorationLayer : public PlainScreen {};
class EatLayer : public PlainScreen {};
class ServeLayer : public PlainScreen {};
class CamerLayer : public PlainScreen {};
class AdjustLayer : public PlainScreen {};
