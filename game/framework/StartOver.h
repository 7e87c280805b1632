// StartOver: the start-over question every step screen asks on "btn_home" and on the back key, and
// the way home after a yes — back to the root scene, a fresh home screen faded in through white, and
// the full-screen-ad loading layer once it has arrived. The loading screen installs it for the run.
#pragma once

class StartOver {
 public:
  static constexpr const char* kMessage = "Do you want to start over with a new game?";
  static constexpr float kFadeSeconds = 1.5f;

  // Registers the "btn_home" handler and makes the dialog the step screens' default back-key action.
  static void install();
  // Opens the dialog on the running scene.
  static void showDialog();
  // What a yes does.
  static void goHome();
};
