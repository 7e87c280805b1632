/*
 * Serves the game's requests with what a desktop offers: log lines for ads and analytics, child
 * programs for links and mail, a file copy for the album, a camera and a file dialog for pictures.
 * Results that the game awaits as events go through nextFrame(), which queues them on the
 * director's scheduler, or come from the camera and chooser callbacks. The settings are fixed at
 * construction, and a photo set there replaces both picture sources. Child programs are remembered
 * by process id until reapPrograms() collects them.
 */
#include "engine/host/sdl/DesktopServices.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/host/camera/DesktopCamera.h"
#include "engine/host/camera/FileChooser.h"
#include "engine/resources/FileUtils.h"

// POSIX leaves this declaration to the program; startProgram() passes it on so that children
// inherit the environment.
extern char** environ;

namespace whisk {

namespace fs = std::filesystem;

namespace {

// Removing the carriage return lets a file with Windows line ends read the same. Text of blanks
// alone gives an empty string.
std::string trim(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return "";
  size_t end = text.find_last_not_of(" \t\r");
  return text.substr(begin, end - begin + 1);
}

// An unset variable and an empty one look the same to callers; building a string from the null
// pointer would be undefined.
std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string homeDirectory() {
  std::string home = environment("HOME");
  return home.empty() ? "/tmp" : home;
}

// The queued functions capture the services object, so it must still exist when the scheduler runs
// them.
void nextFrame(std::function<void()> function) {
  Director::getInstance()->getScheduler()->performFunctionInMainThread(std::move(function));
}

}  // namespace

// --- settings

void DesktopSettings::load(const std::string& path) {
  std::ifstream in(path);
  if (!in) return;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    line = trim(line);
    // Only a # at the start of a line, after any indent, makes a comment; later in the line it
    // belongs to the value.
    if (line.empty() || line[0] == '#') continue;
    // Splits at the first equals sign, so an address may contain more of them: "privacy-url =
    // page?id=4" gives the value "page?id=4".
    size_t equals = line.find('=');
    if (equals == std::string::npos) {
      log("DesktopSettings: %s:%d: expected key = value", path.c_str(), number);
      continue;
    }
    std::string key = trim(line.substr(0, equals)), value = trim(line.substr(equals + 1));
    if (key == "rate-us-url") {
      rateUsAddress = value;
    } else if (key == "more-games-url") {
      moreGamesAddress = value;
    } else if (key == "privacy-url") {
      privacyAddress = value;
    } else if (key == "album-dir") {
      albumFolder = value;
    } else if (key == "photo") {
      photo = value;
    } else if (key == "platform-code") {
      // Text that is not a number gives 0, which is also the default.
      platformCode = std::atoi(value.c_str());
    } else if (key == "full-ads") {
      // Any other value, "True" and "on" included, turns full ads off.
      fullAds = value == "true" || value == "1" || value == "yes";
    } else {
      log("DesktopSettings: %s:%d: unknown key %s", path.c_str(), number, key.c_str());
    }
  }
}

std::string defaultDesktopSettingsPath() {
  std::string config = environment("XDG_CONFIG_HOME");
  // The XDG rules treat an empty variable like an unset one.
  if (config.empty()) config = homeDirectory() + "/.config";
  return config + "/frosting-fair/host.ini";
}

std::string xdgPicturesDirectory() {
  std::string config = environment("XDG_CONFIG_HOME");
  if (config.empty()) config = homeDirectory() + "/.config";
  std::ifstream in(config + "/user-dirs.dirs");
  std::string line;
  while (std::getline(in, line)) {
    // XDG_PICTURES_DIR="$HOME/Pictures"
    if (!line.starts_with("XDG_PICTURES_DIR=")) continue;
    std::string value = trim(line.substr(std::strlen("XDG_PICTURES_DIR=")));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    // Only a leading $HOME is expanded, by dropping its five characters: with home /home/me,
    // "$HOME/Pictures" becomes /home/me/Pictures.
    if (value.starts_with("$HOME")) value = homeDirectory() + value.substr(5);
    // An empty entry does not end the search; a later line may still name the folder.
    if (!value.empty()) return value;
  }
  return homeDirectory() + "/Pictures";
}

// --- services

DesktopServices::DesktopServices(DesktopSettings settings) : settings_(std::move(settings)) {}

DesktopServices::~DesktopServices() {
  chooser_.reset();  // its thread may still answer: it ends while everything it reaches is alive
  camera_.reset();
  // Blocks until the programs still running have ended, so that none is left uncollected.
  reapPrograms(true);
}

// Both functions are kept and called later, so whatever they capture must outlive this object's
// use. Until they are set, isTablet() asks the director and density() answers 1.
void DesktopServices::setScreenQuery(std::function<Size()> frame, std::function<float()> density) {
  frame_ = std::move(frame);
  density_ = std::move(density);
}

bool DesktopServices::showAd(AdType type) {
  if (type == AdType::banner) {
    log("ads stand-in: banner shown (the desktop draws no banner)");
    setBannerVisible(true);
    return true;
  }
  log("ads stand-in: no full-screen ad on the desktop (type %d)", int(type));
  // Queued rather than delivered here, so the caller has its false result before the failure event
  // arrives.
  nextFrame([this, type] { deliverAdEvent(type, AdEvent::failed, "no ads on the desktop"); });
  return false;
}

void DesktopServices::hideAd(AdType type) {
  log("ads stand-in: hide type %d", int(type));
  if (type == AdType::banner) setBannerVisible(false);
}

void DesktopServices::preloadAd(AdType type) {
  log("ads stand-in: preload type %d", int(type));
  // A banner preload brings no event at all.
  if (type != AdType::banner) {
    nextFrame([this, type] { deliverAdEvent(type, AdEvent::failed, "no ads on the desktop"); });
  }
}

void DesktopServices::sendScreenEvent(const std::string& screen) {
  log("analytics stand-in: screen %s", screen.c_str());
}

void DesktopServices::endSession() { log("analytics stand-in: end of session"); }

// The mask is only logged; the answer is a grant whatever it asks for.
void DesktopServices::requestPermissions(int requestCode, uint64_t mask) {
  log("permissions: request %d (mask %llu) granted on the desktop", requestCode, (unsigned long long)mask);
  nextFrame([this, requestCode] { deliverPermission(requestCode, true); });
}

// True means the program was started, not that it did its work: its exit status is never looked
// at. Programs that ended earlier are collected first, so finished children do not pile up as
// zombies.
bool DesktopServices::startProgram(const std::vector<std::string>& arguments) {
  reapPrograms(false);
  std::vector<char*> argv;
  // The spawn call wants non-const pointers but does not write through them, and `arguments`
  // outlives the call.
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  // Searches PATH for the program and returns the error number itself instead of setting errno.
  int error = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  if (error != 0) {
    log("DesktopServices: cannot start %s: %s", argv[0], std::strerror(error));
    return false;
  }
  programs_.push_back(pid);
  return true;
}

void DesktopServices::reapPrograms(bool wait) {
  std::erase_if(programs_, [wait](pid_t pid) {
    int status = 0;
    pid_t done = waitpid(pid, &status, wait ? 0 : WNOHANG);
    // Without waiting, waitpid gives 0 for a child still running, which keeps it in the list. Its
    // own id means it has ended, and a negative result means there is nothing left to wait for.
    return done == pid || done < 0;
  });
}

void DesktopServices::waitForPrograms() { reapPrograms(true); }

void DesktopServices::openAddress(const std::string& address, const char* what, const char* key) {
  if (address.empty()) {
    log("DesktopServices: no address for %s; set %s in %s", what, key, defaultDesktopSettingsPath().c_str());
    return;
  }
  startProgram({"xdg-open", address});
}

void DesktopServices::rateUs() { openAddress(settings_.rateUsAddress, "rating the game", "rate-us-url"); }
void DesktopServices::showMoreGames() { openAddress(settings_.moreGamesAddress, "more games", "more-games-url"); }
void DesktopServices::openPrivacyPage() { openAddress(settings_.privacyAddress, "the privacy page", "privacy-url"); }

// Copies the picture and leaves the source where it is. Failing to make the folder or to copy is
// logged and returns false.
bool DesktopServices::saveToAlbum(const std::string& path) {
  fs::path folder = settings_.albumFolder.empty() ? fs::path(xdgPicturesDirectory()) / "Frosting Fair"
                                                  : fs::path(settings_.albumFolder);
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) {
    log("DesktopServices: cannot make the album folder %s: %s", folder.c_str(), error.message().c_str());
    return false;
  }
  // Named by the time it was saved, so pictures sort in the order they were made and none is overwritten.
  char stamp[32];
  std::time_t now = std::time(nullptr);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  std::string extension = fs::path(path).extension().string();
  fs::path target = folder / (std::string("frosting-fair-") + stamp + extension);
  // The stamp is only exact to the second, so a second picture within it gets "-2" before the
  // extension, a third "-3".
  for (int n = 2; fs::exists(target); ++n) {
    target = folder / (std::string("frosting-fair-") + stamp + "-" + std::to_string(n) + extension);
  }
  fs::copy_file(path, target, error);
  if (error) {
    log("DesktopServices: cannot save %s to the album: %s", path.c_str(), error.message().c_str());
    return false;
  }
  log("DesktopServices: saved %s to %s", path.c_str(), target.c_str());
  return true;
}

void DesktopServices::sendEmail(const std::string& subject, const std::string& body,
                                const std::string& attachmentPath) {
  std::vector<std::string> arguments = {"xdg-email", "--subject", subject, "--body", body};
  // Without an attachment the flag is left out too, since it needs a path after it.
  if (!attachmentPath.empty()) {
    arguments.push_back("--attach");
    arguments.push_back(attachmentPath);
  }
  startProgram(arguments);
}

bool DesktopServices::isTablet() {
  Size frame = frame_ ? frame_() : Director::getInstance()->getFrameSize();
  float shortSide = std::min(frame.width, frame.height), longSide = std::max(frame.width, frame.height);
  return longSide > 0 && shortSide / longSide >= 0.7f;
}

float DesktopServices::density() { return density_ ? density_() : 1.0f; }

int DesktopServices::listAssets(const std::string& folder) {
  return FileUtils::getInstance().getFileCountInFolder(folder);
}

void DesktopServices::answerPicture(PictureSource source) {
  if (settings_.photo.empty()) {
    log("DesktopServices: the %s has no picture to give; start with --photo FILE", pictureSourceName(source));
    return;
  }
  // The queued function carries its own copy of the path.
  std::string photo = settings_.photo;
  nextFrame([this, source, photo] { deliverPictureFromAnotherThread(source, photo); });
}

// Made on first use, by whichever camera method is called first, closeCamera() and
// isCameraEnable() included.
DesktopCamera& DesktopServices::camera() {
  if (!camera_) {
    camera_ = std::make_unique<DesktopCamera>(makeV4l2Device, FileUtils::getInstance().getWritablePath() + "camera");
  }
  return *camera_;
}

// Reports success even when no camera opens; the failure is only logged here.
bool DesktopServices::openCamera() {
  if (!camera().open()) log("DesktopServices: no camera to show; the game will say so when a picture is asked");
  return true;
}

bool DesktopServices::closeCamera() {
  camera().close();
  return true;
}

bool DesktopServices::switchCamera() {
  camera().switchCamera();
  return true;
}

// A set photo counts as a working camera, and then no DesktopCamera is created for the question.
bool DesktopServices::isCameraEnable() { return !settings_.photo.empty() || camera().isEnabled(); }

void DesktopServices::requestCameraPicture() {
  if (!settings_.photo.empty()) return answerPicture(PictureSource::camera);
  camera().capture([this](const std::string& path) { deliverPictureFromAnotherThread(PictureSource::camera, path); });
}

void DesktopServices::requestAlbumPicture() {
  if (!settings_.photo.empty()) return answerPicture(PictureSource::album);
  // One chooser serves every album request; it is kept until the destructor ends it.
  if (!chooser_) {
    chooser_ = std::make_unique<FileChooser>();
    chooser_->usePortal("");  // the desktop portal's dialog where one runs, else zenity
  }
  // The chooser answers on its own thread, as a phone's album does.
  chooser_->choose([this](const std::string& path) { deliverPictureFromAnotherThread(PictureSource::album, path); });
}

}  // namespace whisk
