// The host services' shared bookkeeping (full-screen ad count, banner flag) and the desktop's hand-off of
// e-mail to xdg-email as an argument array.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/host/sdl/DesktopServices.h"
#include "engine/host/automation/EventLog.h"
#include "engine/host/automation/HeadlessServices.h"

namespace whisk {
namespace {

// Drives the services through their public calls and checks what they report or leave on disk. In
// the headless tests answerAd plays the ad network, so no real ad is needed; the listener must be
// set before the first answer to hear them all. Here the count goes 1, 2, 1, 0, 0, 1: after one
// collapse another ad still covers the screen, and the stray collapse is still passed to the
// listener as one of the six events. The desktop tests use real files and programs in temporary
// folders, which they remove at the end.
TEST(HostServicesTest, FullScreenCountFollowsExpandedAndCollapsed) {
  EventLog log;
  HeadlessServices services(log, 0);
  std::vector<AdEvent> heard;
  services.setAdListener([&](AdType type, AdEvent event, const std::string&) {
    EXPECT_EQ(type, AdType::interstitial);
    heard.push_back(event);
  });
  services.answerAd(AdEvent::expanded);
  services.answerAd(AdEvent::expanded);
  services.answerAd(AdEvent::collapsed);
  EXPECT_TRUE(services.isFullScreenAdShowing());
  services.answerAd(AdEvent::collapsed);
  services.answerAd(AdEvent::collapsed);  // a stray collapse does not go below zero
  EXPECT_FALSE(services.isFullScreenAdShowing());
  services.answerAd(AdEvent::expanded);
  EXPECT_TRUE(services.isFullScreenAdShowing());
  EXPECT_EQ(heard.size(), 6u);
}

TEST(HostServicesTest, BannerShownThenRemovedIsHidden) {
  EventLog log;
  HeadlessServices services(log, 0);
  EXPECT_TRUE(services.showAd(AdType::banner));
  EXPECT_TRUE(services.isBannerVisible());
  services.hideAd(AdType::banner);
  EXPECT_FALSE(services.isBannerVisible());
}

// One load pays for one show. An ad that has expanded also answers true, though nothing is loaded
// at that point.
TEST(HostServicesTest, InterstitialShowsOnlyWhenLoadedOrShowing) {
  EventLog log;
  HeadlessServices services(log, 0);
  EXPECT_FALSE(services.showAd(AdType::interstitial));
  services.answerAd(AdEvent::loaded);
  EXPECT_TRUE(services.showAd(AdType::interstitial));
  EXPECT_FALSE(services.showAd(AdType::interstitial));  // the loaded ad was used up
  services.answerAd(AdEvent::expanded);
  EXPECT_TRUE(services.showAd(AdType::interstitial));
}

TEST(HostServicesTest, DesktopEmailPassesEachPieceAsOneArgument) {
  // mkdtemp writes the final name over the six X's, so this must be a writable array and not a
  // pointer to a literal.
  char pattern[] = "/tmp/whisk-email-XXXXXX";
  std::filesystem::path folder = mkdtemp(pattern);
  // A stand-in xdg-email that writes each argument on its own line.
  std::filesystem::path fake = folder / "xdg-email";
  // The stream is a temporary, closed at the end of this statement, so the script is complete
  // before it is run. The quoted "$@" keeps an argument with spaces whole.
  std::ofstream(fake) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args.txt\"\n";
  std::filesystem::permissions(fake, std::filesystem::perms::owner_all);
  std::string oldPath = std::getenv("PATH");
  // The folder goes first so that this xdg-email is found before an installed one; the old entries
  // stay because the script itself needs dirname.
  setenv("PATH", (folder.string() + ":" + oldPath).c_str(), 1);
  {
    DesktopServices services(DesktopSettings{});
    services.sendEmail("Frosting Fair", "Look; $(rm -rf ~) 'quoted'", "/tmp/my cake.png");
    // The program runs on its own, so args.txt can be read only after it has ended.
    services.waitForPrograms();
  }
  setenv("PATH", oldPath.c_str(), 1);
  std::ifstream in(folder / "args.txt");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "--subject\nFrosting Fair\n--body\nLook; $(rm -rf ~) 'quoted'\n--attach\n/tmp/my cake.png\n");
  std::filesystem::remove_all(folder);
}

TEST(HostServicesTest, DesktopAlbumCopiesThePictureIntoItsFolder) {
  char pattern[] = "/tmp/whisk-album-XXXXXX";
  std::filesystem::path folder = mkdtemp(pattern);
  std::ofstream(folder / "cake.png") << "picture";
  DesktopSettings settings;
  // The test does not create this folder, so the first save has to.
  settings.albumFolder = (folder / "album").string();
  DesktopServices services(settings);
  ASSERT_TRUE(services.saveToAlbum((folder / "cake.png").string()));
  ASSERT_TRUE(services.saveToAlbum((folder / "cake.png").string()));
  int pictures = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder / "album")) {
    EXPECT_EQ(entry.path().extension(), ".png");
    ++pictures;
  }
  EXPECT_EQ(pictures, 2);  // the second save does not overwrite the first
  EXPECT_FALSE(services.saveToAlbum((folder / "missing.png").string()));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace whisk
