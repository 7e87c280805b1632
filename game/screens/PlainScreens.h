// The screens whose own work is still to come, as plain screens of their own class (see PlainScreen.h).
// A screen that gets built leaves this list and becomes a pair of files of its own in this folder.
#pragma once

#include "game/screens/PlainScreen.h"

