// Runs whisk-sandbox headless on a script in a fresh folder and reads back what it left: the exit code,
// stderr, the JSON-lines event log and the screenshots folder.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace whisk::test {

// The result of one run. The folder is left on disk for the test to look into, and removing it is
// up to the caller.
struct SandboxRun {
  int exitCode = -1;
  std::string errors;
  std::vector<nlohmann::json> events;
  std::filesystem::path folder;

  // Lines of the sandbox's own log ("sandbox: …"), in order.
  std::vector<std::string> sandboxLines() const {
    std::vector<std::string> lines;
    for (const auto& e : events) {
      // The text is read only after the kind is known to be "log", so other events need no text.
      // Each event does need an "ev" key, because a const json object cannot add a missing one.
      if (e["ev"] == "log" && e["text"].get<std::string>().starts_with("sandbox: ")) lines.push_back(e["text"]);
    }
    return lines;
  }
  // Matches the whole line after the prefix: "done" finds "sandbox: done" but not "sandbox: done
  // 2".
  bool logged(const std::string& text) const {
    for (const auto& line : sandboxLines()) {
      if (line == "sandbox: " + text) return true;
    }
    return false;
  }
  std::vector<nlohmann::json> eventsOf(const std::string& kind) const {
    std::vector<nlohmann::json> found;
    for (const auto& e : events) {
      if (e["ev"] == kind) found.push_back(e);
    }
    return found;
  }
};

// Inside single quotes the shell treats only the quote itself as special, so each one closes the
// string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
inline std::string shellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The extra arguments go into the command unquoted, so one string can carry several options; a
// value with spaces needs shellQuote from the caller.
inline SandboxRun runSandbox(const std::string& script, const std::string& extraArguments = "") {
  SandboxRun run;
  char pattern[] = "/tmp/whisk-host-test-XXXXXX";
  run.folder = mkdtemp(pattern);
  std::ofstream(run.folder / "test.script") << script;
  std::string command = shellQuote(WHISK_SANDBOX_PROGRAM) + " --headless --script " +
                        shellQuote((run.folder / "test.script").string()) + " --log " +
                        shellQuote((run.folder / "events.jsonl").string()) + " --shots " +
                        shellQuote((run.folder / "shots").string()) + " --data " +
                        shellQuote((run.folder / "data").string()) + " --assets " +
                        shellQuote(WHISK_HOST_TEST_DATA_DIR "/assets") + " " + extraArguments + " 2> " +
                        shellQuote((run.folder / "stderr.txt").string());
  int status = std::system(command.c_str());
  // std::system gives a wait status, not the exit code: on Linux an exit with 3 comes back as 768.
  // A command ended by a signal has no exit code and gives -1.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream errors(run.folder / "stderr.txt");
  std::stringstream text;
  text << errors.rdbuf();
  run.errors = text.str();
  std::ifstream log(run.folder / "events.jsonl");
  // A missing log gives no events, while a line that is not valid JSON, even a blank one, throws
  // and fails the test.
  for (std::string line; std::getline(log, line);) run.events.push_back(nlohmann::json::parse(line));
  return run;
}

}  // namespace whisk::test
