// FileChooser: the desktop's own picture chooser for the album, run without blocking the frame loop: the
// XDG desktop portal's file dialog where a portal runs (PortalChooser), else the chooser program (zenity,
// the GTK file dialog), started with an argument array, never through a shell, and read on a thread of its
// own. Its answer — the chosen file, or nothing when the player cancels — comes through the call-back on
// that thread.
// Depends on: PortalChooser, POSIX spawning and pipes.
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/host/camera/PortalChooser.h"

namespace whisk {

class FileChooser {
 public:
  // Called on the chooser's thread with the chosen path; not called on cancel or failure.
  using Answer = std::function<void(const std::string& path)>;

  // The arguments of the zenity picture chooser.
  static std::vector<std::string> zenityArguments();

  explicit FileChooser(std::vector<std::string> arguments = zenityArguments()) : arguments_(std::move(arguments)) {}
  // First the XDG desktop portal on that bus ("" the session bus), the program only when no portal answers.
  void usePortal(std::string busAddress);
  // Ends a chooser still open (the program is asked to stop) and waits for its thread.
  ~FileChooser();
  FileChooser(const FileChooser&) = delete;
  FileChooser& operator=(const FileChooser&) = delete;

  // Returns at once; false (logged) when a chooser is already open or the program cannot start.
  bool choose(Answer answer);
  bool isOpen();

 private:
  void run(int output, pid_t pid, Answer answer);
  // On the chooser's thread: the portal, then the program.
  void runPortalFirst(Answer answer);
  bool startProgram(int& output, pid_t& pid);

  std::vector<std::string> arguments_;
  std::mutex mutex_;
  std::thread thread_;
  pid_t pid_ = -1;
  bool open_ = false;
  bool portal_ = false;
  std::string portalAddress_;
  std::unique_ptr<PortalChooser> portalChooser_;
};

}  // namespace whisk
