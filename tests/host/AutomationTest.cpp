// The automation driver playing the sandbox: taps, drags, screenshots, scene waits, failures, the event
// log's lines, tilt, back, background and foreground, and the platform answers (photo, permission).
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "engine/resources/Image.h"
#include "tests/host/SandboxRun.h"

namespace whisk::test {
namespace {

TEST(AutomationTest, TapByNameHitsThatNode) {
  // The sound count runs from the start of the script: 0 before any tap, 1 after both. The camera
  // tap comes before the second check, so a sound from it would make the count 2 and fail the
  // script.
  SandboxRun run = runSandbox("expect-effects 0 sounds/tap.wav\ntap red\ntap camera\nexpect-effects 1 sounds/tap.wav\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_TRUE(run.logged("tapped red"));
  // The tap on "camera" reached the camera square, not the red one: one red tap only.
  std::vector<std::string> lines = run.sandboxLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "sandbox: tapped red"), 1);
  auto effects = run.eventsOf("effect");
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0]["path"], "sounds/tap.wav");
  EXPECT_EQ(effects[0]["loop"], false);
  auto files = run.eventsOf("file");
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0]["op"], "write");
  EXPECT_EQ(files[0]["path"], "taps.txt");
}

TEST(AutomationTest, TapOnAPointOutsideEveryNodeHitsNothing) {
  // A tap on an empty point is a valid step and the run still exits with 0, whereas tapping a name
  // that no node has ends the run with an error.
  SandboxRun run = runSandbox("tap 10 10\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_TRUE(run.eventsOf("effect").empty());
}

TEST(AutomationTest, DragMovesTheNodeWithTheFinger) {
  // A drag ends at a point or at another node's place. Red's centre is 160 720, which is where the
  // second drop must land. The time at the end may be left out.
  SandboxRun run = runSandbox("drag blue to 200 300 0.3\ndrag blue to red\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_TRUE(run.logged("blue dropped at 200 300"));
  EXPECT_TRUE(run.logged("blue dropped at 160 720"));
}

TEST(AutomationTest, PressMoveReleaseIsADragInSteps) {
  // Only the place of the last move counts: the drop is at 380 500, not at the earlier stop 400
  // 600. A move works with or without a time.
  SandboxRun run = runSandbox("press blue\nmove 400 600 0.2\nmove 380 500\nrelease\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_TRUE(run.logged("blue dropped at 380 500"));
}

TEST(AutomationTest, PinchSpreadsTwoFingers) {
  SandboxRun run = runSandbox("pinch 320 600 2 90\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  std::vector<std::string> lines = run.sandboxLines();
  // Calling back() on an empty vector is undefined, so the test stops here when nothing was
  // logged. The last line is the one checked because it must show the whole spread asked for, 2.
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "sandbox: two fingers spread 2.00");
}

// The sandbox lays out on 640 × 960 widened to the frame's aspect, like the game.
struct ShotCase {
  int width, height;
};

class AutomationShotTest : public ::testing::TestWithParam<ShotCase> {};

TEST_P(AutomationShotTest, ShotWritesTheFrameWithTheSceneColoursInPlace) {
  const ShotCase c = GetParam();
  SandboxRun run = runSandbox("shot frame\n", "--size " + std::to_string(c.width) + "x" + std::to_string(c.height));
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  Image image;
  ASSERT_TRUE(image.loadFromFile((run.folder / "shots" / "frame.png").string()));
  ASSERT_EQ(image.getWidth(), c.width);
  ASSERT_EQ(image.getHeight(), c.height);
  // The smaller ratio is the scale at which all 640 × 960 units fit. For 1080 × 1920 the ratios
  // are 1.6875 and 2, so a unit is 1.6875 pixels and the spare height lies above the layout.
  float s = std::min(c.width / 640.0f, c.height / 960.0f);
  // Scene y runs up from the bottom and image rows run down from the top, hence the subtraction.
  // Red at (160, 720) in a 1080 × 1920 frame is read at column 270, row 1920 - 1215 = 705.
  auto pixel = [&](float x, float y) { return image.pixelAt(int(x * s), int(c.height - y * s)); };
  EXPECT_EQ(pixel(160, 720), (Color4B{255, 0, 0, 255}));  // red
  EXPECT_EQ(pixel(480, 720), (Color4B{0, 0, 255, 255}));  // blue
  EXPECT_EQ(pixel(320, 480), (Color4B{0, 255, 0, 255}));  // green
  EXPECT_EQ(pixel(20, 20), (Color4B{60, 60, 60, 255}));   // background
}

// The three frames cover each outcome of the scale: both ratios equal (1 and 1), height the limit
// (1.2 against about 1.07), and width the limit (1.6875 against 2).
INSTANTIATE_TEST_SUITE_P(Frames, AutomationShotTest,
                         ::testing::Values(ShotCase{640, 960}, ShotCase{768, 1024}, ShotCase{1080, 1920}));

TEST(AutomationTest, UntilSceneWaitsForTheTransitionToEnd) {
  // expect-scene checks at once without waiting, so it passes only because until-scene has already
  // held the script back until the new scene was running.
  SandboxRun run = runSandbox("tap next\nuntil-scene SandboxSecond 2\nexpect-scene SandboxSecond\ntap home\n"
                              "until-scene SandboxHome\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  auto scenes = run.eventsOf("scene");
  ASSERT_EQ(scenes.size(), 3u);
  EXPECT_EQ(scenes[0]["op"], "run");
  EXPECT_EQ(scenes[0]["class"], "SandboxHome");
  EXPECT_EQ(scenes[1]["op"], "replace");
  EXPECT_EQ(scenes[1]["class"], "SandboxSecond");
  EXPECT_EQ(scenes[2]["class"], "SandboxHome");
}

struct FailingScript {
  const char* script;
  int line;
  const char* message;
};

class AutomationFailureTest : public ::testing::TestWithParam<FailingScript> {};

TEST_P(AutomationFailureTest, EndsTheRunNamingTheLine) {
  const FailingScript c = GetParam();
  SandboxRun run = runSandbox(c.script);
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.errors.find("test.script:" + std::to_string(c.line) + ": "), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
  ASSERT_FALSE(run.events.empty());
  // The failure must be the last event, so a failed script leaves no "end" event after it. The log
  // carries the same line number and message as the error output.
  const auto& last = run.events.back();
  EXPECT_EQ(last["ev"], "script");
  EXPECT_EQ(last["line"], c.line);
  EXPECT_NE(last["error"].get<std::string>().find(c.message), std::string::npos);
}

// In the fourth case the right scene is on its way, but 0.2 seconds is too short for its
// transition, so a scene still coming in does not count as running.
INSTANTIATE_TEST_SUITE_P(
    Steps, AutomationFailureTest,
    ::testing::Values(FailingScript{"wait 0.1\n# a comment\ntap nothing_here\ntap red\n", 3, "no node named 'nothing_here'"},
                      FailingScript{"wait 0.1\nhop\n", 2, "unknown step 'hop'"},
                      FailingScript{"until-scene SandboxSecond 0.5\n", 1, "SandboxSecond is not the running screen after 0.5s"},
                      FailingScript{"tap next\nuntil-scene SandboxSecond 0.2\n", 2, "not the running screen"},
                      FailingScript{"expect-scene SandboxSecond\n", 1, "the screen is SandboxHome"},
                      FailingScript{"expect-node red hidden\n", 1, "is visible"},
                      FailingScript{"expect-log tapped red\n", 1, "no log line"},
                      FailingScript{"expect-effects 1 sounds/tap.wav\n", 1, "0 effects 'sounds/tap.wav' started so far, not 1"},
                      FailingScript{"release\n", 1, "release without a press"}));

TEST(AutomationTest, UntilSceneTimesOutOnTheVirtualClock) {
  SandboxRun run = runSandbox("until-scene SandboxSecond 2\n");
  ASSERT_NE(run.exitCode, 0);
  // The wait gives up about one frame after its limit: 2 + 1/60 is roughly 2.017 seconds. The
  // margin of 0.02 is a little over one frame.
  EXPECT_NEAR(run.events.back()["t"].get<double>(), 2.0 + 1.0 / 60, 0.02);
}

TEST(AutomationTest, EveryLogLineHasTimeAndEventAndTimeNeverGoesBack) {
  SandboxRun run = runSandbox("tap red\nwait 0.5\ntilt 0 0 -1\nback\nshot a\nquit\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // The raw text is read as well as the parsed events because the pattern checks the order of the
  // keys, "t" first and then "ev", and that each line starts a JSON object.
  std::ifstream raw(run.folder / "events.jsonl");
  std::regex start(R"(^\{"t":[0-9.]+(e[-0-9]+)?,"ev":"[a-z-]+"[,}])");
  for (std::string line; std::getline(raw, line);) EXPECT_TRUE(std::regex_search(line, start)) << line;
  double last = 0;
  for (const auto& e : run.events) {
    ASSERT_TRUE(e.is_object());
    ASSERT_TRUE(e["t"].is_number()) << e.dump();
    ASSERT_TRUE(e["ev"].is_string()) << e.dump();
    // Equal times are allowed, since several events can fall in the same frame.
    EXPECT_GE(e["t"].get<double>(), last);
    last = e["t"].get<double>();
  }
  EXPECT_EQ(run.events.back()["ev"], "end");
  // The wait gives 0.5 seconds and the rest of the script six frames of 1/60, so the run ends near
  // 0.6.
  EXPECT_NEAR(last, 0.5 + 6.0 / 60, 0.02);
}

TEST(AutomationTest, TiltAndBackReachTheirListeners) {
  SandboxRun run = runSandbox("tilt 0.25 -0.5 -0.75\nback\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_TRUE(run.logged("tilt 0.25 -0.50 -0.75"));
  EXPECT_TRUE(run.logged("back"));
}

TEST(AutomationTest, BackgroundStopsTheFrameLoopAndForegroundRestartsIt) {
  // Each 1.1 second stretch in the foreground is long enough for one heartbeat. The clock keeps
  // counting in the background, so the foreground returns at about 1.1 + 3 = 4.1 seconds. A loop
  // still running in between would log more than two heartbeats.
  SandboxRun run = runSandbox("wait 1.1\nbackground\nwait 3\nforeground\nwait 1.1\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  std::vector<double> seconds;
  for (const auto& e : run.eventsOf("log")) {
    if (e["text"].get<std::string>().starts_with("sandbox: second")) seconds.push_back(e["t"]);
  }
  ASSERT_EQ(seconds.size(), 2u);
  EXPECT_LT(seconds[0], 1.1);
  EXPECT_GT(seconds[1], 4.1);  // no heartbeat while in the background
  EXPECT_TRUE(run.logged("background"));
  EXPECT_TRUE(run.logged("foreground"));
}

TEST(AutomationTest, PhotoAnswersTheCameraOnAnotherThreadAndArrivesOnTheUiThread) {
  // The order follows the requests: the tap asks for permission, the grant lets the camera open,
  // and the photo answers it. The frame after each answer gives the sandbox time to handle it.
  SandboxRun run = runSandbox("tap camera\npermission grant\nframes 1\nphoto /pictures/face.png\nframes 1\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  auto requests = run.eventsOf("permission");
  ASSERT_GE(requests.size(), 1u);
  EXPECT_EQ(requests[0]["code"], 1);
  EXPECT_EQ(requests[0]["mask"], 8388612);
  EXPECT_TRUE(run.logged("permission granted"));
  EXPECT_TRUE(run.logged("camera picture /pictures/face.png delivered from another thread, handled on the UI thread"));
}

TEST(AutomationTest, AnswersGivenBeforeTheRequestAnswerTheNextOne) {
  // The photo is given before the grant although permission is needed first, so each answer has to
  // wait for its own kind of request. The three frames leave time for both to be used in turn.
  SandboxRun run = runSandbox("photo /p.png\npermission grant\ntap camera\nframes 3\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_TRUE(run.logged("camera picture /p.png delivered from another thread, handled on the UI thread"));
}

TEST(AutomationTest, DeniedPermissionOpensNoCamera) {
  SandboxRun run = runSandbox("tap camera\npermission deny\nframes 2\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_TRUE(run.logged("permission denied"));
  // The two frames after the refusal give a wrong camera request time to appear in the log. The
  // loop also passes when there are no platform events.
  for (const auto& e : run.eventsOf("platform")) EXPECT_NE(e["call"], "requestCameraPicture");
}

TEST(AutomationTest, PhotoOptionAnswersAlbumRequestsTheScriptLeavesOpen) {
  // The script has no photo step, so the path in the log can only have come from the option.
  SandboxRun run = runSandbox("tap album\nframes 1\n", "--photo /album/cake.png");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_TRUE(run.logged("album picture /album/cake.png delivered from another thread, handled on the UI thread"));
}

TEST(AutomationTest, QuitEndsTheRunAndSkipsTheRest) {
  SandboxRun run = runSandbox("quit\ntap red\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_FALSE(run.logged("tapped red"));
  EXPECT_EQ(run.events.back()["ev"], "end");
  // Steps after quit are counted, not run: here the one tap on red.
  EXPECT_EQ(run.events.back()["skipped"], 1);
}

}  // namespace
}  // namespace whisk::test
