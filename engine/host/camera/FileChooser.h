// FileChooser: the desktop's own picture chooser for the album, run without blocking the frame loop. The
// chooser program (zenity, the GNOME/GTK file dialog; KDE ships a zenity-compatible one too) is started
// with an argument array, never through a shell, and read on a thread of its own; its answer — the chosen
// file, or nothing when the player cancels — comes through the call-back on that thread.
// Depends on: POSIX spawning and pipes.
#pragma once

#include <sys/types.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace whisk {

class FileChooser {
 public:
  // Called on the chooser's thread with the chosen path; not called on cancel or failure.
  using Answer = std::function<void(const std::string& path)>;

  // The arguments of the zenity picture chooser.
  static std::vector<std::string> zenityArguments();

  explicit FileChooser(std::vector<std::string> arguments = zenityArguments()) : arguments_(std::move(arguments)) {}
  // Ends a chooser still open (the program is asked to stop) and waits for its thread.
  ~FileChooser();
  FileChooser(const FileChooser&) = delete;
  FileChooser& operator=(const FileChooser&) = delete;

  // Returns at once; false (logged) when a chooser is already open or the program cannot start.
  bool choose(Answer answer);
  bool isOpen();

 private:
  void run(int output, pid_t pid, Answer answer);

  std::vector<std::string> arguments_;
  std::mutex mutex_;
  std::thread thread_;
  pid_t pid_ = -1;
  bool open_ = false;
};

}  // namespace whisk
