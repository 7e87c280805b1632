// The screen table: registers every screen of the game with the scene flow (and its class name with the
// automation log), with the ways out of the screens that are still plain. Called once at start-up.
#pragma once

void registerScreens();
