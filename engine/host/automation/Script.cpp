/*
 * Turns script text into one flat list of steps, stopping at the first bad line. load() reads the
 * file and parse() starts parseInto(), which calls itself for an include, so the included steps
 * land in the list where the include line stood. Each level carries its own folder, for relative
 * paths, and file name, for errors.
 */
#include "engine/host/automation/Script.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/host/automation/ScriptSteps.h"

namespace whisk {

namespace {

// A line's step: its word names a row of the steps' table (ScriptSteps.cpp), which reads the rest.
bool parseStep(std::string_view line, ScriptStep& step, std::string& error) {
  // parseInto() skips lines without words, so words[0] exists here.
  std::vector<std::string> words = splitWords(line);
  const StepRow* row = findScriptStep(words[0]);
  if (!row) {
    error = "unknown step '" + words[0] + "'";
    return false;
  }
  step.kind = row->kind;
  // The arguments are given the caller's error text, so a row's read can explain why it returns
  // false.
  StepArguments arguments(line, error);
  return row->read(arguments, step);
}

}  // namespace

namespace {

bool readFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream content;
  content << in.rdbuf();
  text = content.str();
  return true;
}

// Keeps a trailing slash so a name can be appended directly: "runs/a.txt" gives "runs/", and a
// bare "a.txt" gives an empty string, which leaves names relative to the working directory.
std::string folderOf(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? "" : folder + "/";
}

}  // namespace

bool Script::parse(std::string_view text, ScriptError& error, const std::string& folder) {
  steps_.clear();
  if (parseInto(text, folder, "", 0, error)) return true;
  // Drops the steps read before the bad line, so a failed parse leaves nothing to run.
  steps_.clear();
  return false;
}

bool Script::parseInto(std::string_view text, const std::string& folder, const std::string& file, int depth,
                       ScriptError& error) {
  int lineNumber = 0;
  size_t start = 0;
  // With <=, text ending in a newline gets one more, empty line, which is skipped. At the last
  // line, end is the text's size, so start passes it and the loop stops.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    std::vector<std::string> words = splitWords(line);
    if (words.empty() || words[0].starts_with('#')) continue;
    if (words[0] == "include") {
      std::string name = restOfLine(line, 1);
      std::string path = name.starts_with('/') ? name : folder + name;
      std::string included;
      if (name.empty()) {
        error = {lineNumber, "include takes a script file", file};
        return false;
      }
      // The main script has depth 0. A script that includes itself would recurse without end but
      // for this limit, tested before the file is read.
      if (depth + 1 > kMaxIncludeDepth) {
        error = {lineNumber, "includes nest deeper than " + std::to_string(kMaxIncludeDepth) + " (does " + name +
                                 " include itself?)",
                 file};
        return false;
      }
      if (!readFile(path, included)) {
        error = {lineNumber, "cannot read the included script " + path, file};
        return false;
      }
      // On failure the inner call has already filled the error with its own file and line, so it
      // is passed up unchanged.
      if (!parseInto(included, folderOf(path), std::filesystem::path(path).filename().string(), depth + 1, error)) {
        return false;
      }
      continue;
    }
    ScriptStep step;
    step.line = lineNumber;
    step.file = file;
    std::string message;
    if (!parseStep(line, step, message)) {
      error = {lineNumber, message, file};
      return false;
    }
    // A picture named relative to the script lies beside it, wherever the run was started from.
    if (step.kind == ScriptStep::Kind::photo && !step.text.starts_with('/')) step.text = folder + step.text;
    steps_.push_back(std::move(step));
  }
  return true;
}

bool Script::load(const std::string& path, ScriptError& error) {
  std::string text;
  if (!readFile(path, text)) {
    error = {0, "cannot read the script " + path, ""};
    return false;
  }
  return parse(text, error, folderOf(path));
}

}  // namespace whisk
