/*
 * Runs a picture chooser on a thread of its own and hands the chosen path to a callback there.
 * choose() either starts the program and leaves its output pipe to run(), or, in portal mode,
 * starts runPortalFirst(), which falls back to the same program when no portal answers. open_ and
 * pid_ are shared between the threads under mutex_; the destructor also uses open_ to tell the
 * thread to start nothing more.
 */
#include "engine/host/camera/FileChooser.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/base/Log.h"

extern char** environ;

namespace whisk {

std::vector<std::string> FileChooser::zenityArguments() {
  return {"zenity", "--file-selection", "--title=Choose a photo",
          "--file-filter=Pictures | *.png *.PNG *.jpg *.JPG *.jpeg *.JPEG"};
}

FileChooser::~FileChooser() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The test for a positive pid_ matters: kill() with -1 would signal every process this one may
    // signal.
    if (open_ && pid_ > 0) kill(pid_, SIGTERM);
    if (portalChooser_) portalChooser_->stop();
    open_ = false;  // a portal that has not answered yet starts no program
  }
  // Joined after the lock is released, because the thread needs mutex_ to finish.
  if (thread_.joinable()) thread_.join();
}

bool FileChooser::isOpen() {
  std::lock_guard<std::mutex> lock(mutex_);
  return open_;
}

// Writes without the lock, so call it before choose().
void FileChooser::usePortal(std::string busAddress) {
  portal_ = true;
  portalAddress_ = std::move(busAddress);
}

bool FileChooser::startProgram(int& output, pid_t& pid) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) {
    log("FileChooser: no pipe: %s", std::strerror(errno));
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // In the child, stdout becomes the pipe's write end and both original ends are closed. The
  // parent closes its write end after the spawn as well, since read() reports the end only when no
  // writer is left.
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  std::vector<char*> argv;
  for (std::string& argument : arguments_) argv.push_back(argument.data());
  argv.push_back(nullptr);
  // posix_spawnp returns the error number itself instead of setting errno.
  int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  if (error != 0) {
    ::close(pipeEnds[0]);
    log("FileChooser: cannot start %s: %s (the album needs zenity: bash tools/install-deps.sh)", argv[0],
        std::strerror(error));
    return false;
  }
  output = pipeEnds[0];
  return true;
}

bool FileChooser::choose(Answer answer) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (open_) {
    log("FileChooser: a chooser is already open");
    return false;
  }
  if (thread_.joinable()) thread_.join();  // the last one has ended
  if (portal_) {
    open_ = true;
    thread_ = std::thread([this, answer = std::move(answer)] { runPortalFirst(answer); });
    return true;
  }
  int output = -1;
  pid_t pid = -1;
  if (!startProgram(output, pid)) return false;
  pid_ = pid;
  open_ = true;
  thread_ = std::thread([this, output, pid, answer = std::move(answer)] { run(output, pid, answer); });
  return true;
}

void FileChooser::runPortalFirst(Answer answer) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!open_) return;  // ended before it began
    portalChooser_ = std::make_unique<PortalChooser>(portalAddress_);
  }
  std::string path;
  PortalChooser::Result result = portalChooser_->choose(path);
  if (result != PortalChooser::Result::noPortal) {
    // Answered before the chooser counts as closed, so "not open" means "answered" to whoever waits.
    if (result == PortalChooser::Result::chosen && answer) answer(path);
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = false;
    return;
  }
  int output = -1;
  pid_t pid = -1;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The check, the start and the storing of pid_ share one lock, so the destructor either
    // prevents the start or finds a pid to stop.
    if (!open_ || !startProgram(output, pid)) {  // ended meanwhile, or no program either
      open_ = false;
      return;
    }
    pid_ = pid;
  }
  run(output, pid, answer);
}

void FileChooser::run(int output, pid_t pid, Answer answer) {
  std::string text;
  char buffer[4096];
  for (;;) {
    ssize_t got = read(output, buffer, sizeof buffer);
    if (got > 0) {
      text.append(buffer, size_t(got));
      if (text.size() > 65536) break;  // no path is this long
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    break;
  }
  ::close(output);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  {
    // Once reaped, the number may be given to another process, so it must not be signalled any
    // more.
    std::lock_guard<std::mutex> lock(mutex_);
    pid_ = -1;
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  // Only exit code 0 with a single non-empty line counts: "/tmp/a.png\n" is trimmed and accepted,
  // while "/tmp/a.png\n/tmp/b.png\n" keeps an inner newline and is refused.
  bool chosen = WIFEXITED(status) && WEXITSTATUS(status) == 0 && !text.empty() && text.find('\n') == std::string::npos;
  if (chosen && answer) answer(text);
  std::lock_guard<std::mutex> lock(mutex_);
  open_ = false;
}

}  // namespace whisk
