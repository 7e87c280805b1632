// The screens whose own work is still to come, as plain screens of their own class (see PlainScreen.h).
// A screen that gets built leaves this list and becomes a pair of files of its own in this folder.
#pragma once

#include "game/screens/PlainScreen.h"

class EatLayer : public PlainScreen {
 public:
  // Whether the next cupcake eaten gets the first-bite behaviour; the ingredients screen sets it for
  // every new cupcake.
  inline static bool isFirstEat = true;
};
class ServeLayer : public PlainScreen {};
