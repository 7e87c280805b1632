#include "engine/host/automation/Script.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"

namespace whisk {

namespace {

using Kind = ScriptStep::Kind;

std::vector<std::string> splitWords(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

bool parseNumber(const std::string& word, double& value) {
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, value);
  return ec == std::errc() && ptr == end;
}

bool isNumber(const std::string& word) {
  double ignored;
  return parseNumber(word, ignored);
}

// The text after the first `words` words of the line, trimmed (paths and log texts may hold spaces).
std::string restOfLine(std::string_view line, size_t words) {
  size_t i = 0;
  for (size_t w = 0; w < words; ++w) {
    while (i < line.size() && isspace(static_cast<unsigned char>(line[i]))) ++i;
    while (i < line.size() && !isspace(static_cast<unsigned char>(line[i]))) ++i;
  }
  while (i < line.size() && isspace(static_cast<unsigned char>(line[i]))) ++i;
  size_t end = line.size();
  while (end > i && isspace(static_cast<unsigned char>(line[end - 1]))) --end;
  return std::string(line.substr(i, end - i));
}

// A million seconds of waiting, frames, or design units: far beyond any script, well inside an int.
constexpr double kLargestNumber = 1e6;

class LineParser {
 public:
  LineParser(std::vector<std::string> words, std::string& error) : words_(std::move(words)), error_(error) {}

  size_t remaining() const { return words_.size() - next_; }
  bool fail(const std::string& message) {
    error_ = message;
    return false;
  }
  bool number(float& value, const char* what) {
    double wide;
    if (!number(wide, what)) return false;
    value = float(wide);
    return true;
  }
  bool number(double& value, const char* what) {
    if (next_ >= words_.size()) return fail(std::string("missing ") + what);
    if (!parseNumber(words_[next_], value)) return fail(std::string(what) + " is not a number: " + words_[next_]);
    // NaN, infinities and huge values would become frame counts and points no conversion can hold.
    if (!std::isfinite(value) || std::fabs(value) > kLargestNumber) {
      return fail(formatString("%s is out of range (at most %g): %s", what, kLargestNumber, words_[next_].c_str()));
    }
    ++next_;
    return true;
  }
  bool positive(double& value, const char* what) {
    if (!number(value, what)) return false;
    if (value < 0) return fail(std::string(what) + " must not be negative");
    return true;
  }
  bool word(std::string& value, const char* what) {
    if (next_ >= words_.size()) return fail(std::string("missing ") + what);
    value = words_[next_++];
    return true;
  }
  // A node name; one with spaces (a picture path such as "PNG/rainbow cupcake/1/red0.png") is quoted.
  bool name(std::string& value) {
    if (next_ >= words_.size()) return fail("missing NAME");
    value = words_[next_++];
    if (value.empty() || value.front() != '"') return true;
    while (value.size() < 2 || value.back() != '"') {
      if (next_ >= words_.size()) return fail("unclosed quote in a node name");
      value += " " + words_[next_++];
    }
    value = value.substr(1, value.size() - 2);
    return true;
  }
  // NAME, or X Y when the first word is a number.
  bool target(ScriptTarget& target) {
    if (next_ >= words_.size()) return fail("missing a node name or X Y");
    if (!isNumber(words_[next_])) {
      return name(target.name);
    }
    return number(target.point.x, "X") && number(target.point.y, "Y");
  }
  bool optionalSeconds(std::optional<double>& seconds) {
    if (remaining() == 0) return true;
    double value;
    if (!positive(value, "SECONDS")) return false;
    seconds = value;
    return true;
  }
  bool keyword(const std::string& expected) {
    if (next_ >= words_.size() || words_[next_] != expected) return fail("expected '" + expected + "'");
    ++next_;
    return true;
  }
  bool end() { return remaining() == 0 || fail("unexpected '" + words_[next_] + "'"); }

 private:
  std::vector<std::string> words_;
  size_t next_ = 1;  // the command word is read by the caller
  std::string& error_;
};

struct Command {
  const char* word;
  Kind kind;
};

constexpr Command kCommands[] = {
    {"wait", Kind::wait},           {"until-scene", Kind::untilScene}, {"expect-scene", Kind::expectScene},
    {"tap", Kind::tap},             {"press", Kind::press},            {"move", Kind::move},
    {"release", Kind::release},     {"drag", Kind::drag},              {"pinch", Kind::pinch},
    {"tilt", Kind::tilt},           {"back", Kind::back},              {"background", Kind::background},
    {"foreground", Kind::foreground}, {"quit", Kind::quit},            {"shot", Kind::shot},
    {"photo", Kind::photo},         {"camera", Kind::camera},         {"permission", Kind::permission},  {"ad", Kind::ad},
    {"frames", Kind::frames},       {"expect-node", Kind::expectNode}, {"expect-log", Kind::expectLog},
    {"size", Kind::size},           {"expect-effects", Kind::expectEffects},
};

bool parseStep(std::string_view line, ScriptStep& step, std::string& error) {
  std::vector<std::string> words = splitWords(line);
  const Command* command = nullptr;
  for (const Command& c : kCommands) {
    if (words[0] == c.word) command = &c;
  }
  if (!command) {
    error = "unknown step '" + words[0] + "'";
    return false;
  }
  step.kind = command->kind;
  LineParser p(words, error);
  switch (step.kind) {
    case Kind::wait: {
      double seconds;
      if (!p.positive(seconds, "SECONDS")) return false;
      step.seconds = seconds;
      return p.end();
    }
    case Kind::untilScene:
      return p.word(step.text, "CLASS") && p.optionalSeconds(step.seconds) && p.end();
    case Kind::expectScene:
      return p.word(step.text, "CLASS") && p.end();
    case Kind::tap:
    case Kind::press:
      return p.target(step.from) && p.end();
    case Kind::move:
      return p.target(step.from) && p.optionalSeconds(step.seconds) && p.end();
    case Kind::drag:
      return p.target(step.from) && p.keyword("to") && p.target(step.to) && p.optionalSeconds(step.seconds) && p.end();
    case Kind::pinch:
      if (!p.number(step.from.point.x, "X") || !p.number(step.from.point.y, "Y") || !p.number(step.x, "SCALE") ||
          !p.number(step.y, "DEGREES") || !p.optionalSeconds(step.seconds) || !p.end()) {
        return false;
      }
      return step.x > 0 || p.fail("SCALE must be above 0");
    case Kind::tilt:
      return p.number(step.x, "X") && p.number(step.y, "Y") && p.number(step.z, "Z") && p.end();
    case Kind::release:
    case Kind::back:
    case Kind::background:
    case Kind::foreground:
    case Kind::quit:
      return p.end();
    case Kind::shot:
      if (!p.word(step.text, "NAME") || !p.end()) return false;
      return step.text.find('/') == std::string::npos || p.fail("a shot NAME cannot hold '/'");
    case Kind::photo:
    case Kind::expectLog:
      step.text = restOfLine(line, 1);
      return !step.text.empty() || p.fail(step.kind == Kind::photo ? "missing FILE" : "missing TEXT");
    case Kind::permission:
      if (!p.word(step.text, "grant or deny") || !p.end()) return false;
      step.flag = step.text == "grant";
      return step.text == "grant" || step.text == "deny" || p.fail("permission takes grant or deny");
    case Kind::camera:
      if (!p.word(step.text, "present, absent, busy or refused") || !p.end()) return false;
      return step.text == "present" || step.text == "absent" || step.text == "busy" || step.text == "refused" ||
             p.fail("camera takes present, absent, busy or refused");
    case Kind::ad:
      if (!p.word(step.text, "loaded, failed, expanded or collapsed") || !p.end()) return false;
      return step.text == "loaded" || step.text == "failed" || step.text == "expanded" || step.text == "collapsed" ||
             p.fail("ad takes loaded, failed, expanded or collapsed");
    case Kind::frames: {
      double frames;
      if (!p.positive(frames, "N") || !p.end()) return false;
      step.count = static_cast<int>(frames);
      return step.count == frames || p.fail("N must be a whole number");
    }
    case Kind::expectEffects: {
      double count;
      if (!p.number(count, "N")) return false;
      step.count = static_cast<int>(count);
      if (step.count != count || count < 0) return p.fail("N must be a whole number, 0 or more");
      step.text = restOfLine(line, 2);
      return !step.text.empty() || p.fail("missing PATH");
    }
    case Kind::expectNode: {
      if (!p.name(step.text)) return false;
      if (p.remaining() == 0) return true;
      std::string state;
      p.word(state, "visible or hidden");
      step.hasFlag = true;
      step.flag = state == "visible";
      return (state == "visible" || state == "hidden" || p.fail("expect-node takes visible or hidden")) && p.end();
    }
    case Kind::size: {
      std::string size;
      if (!p.word(size, "WxH") || !p.end()) return false;
      if (sscanf(size.c_str(), "%dx%d", &step.width, &step.height) != 2 || step.width <= 0 || step.height <= 0) {
        return p.fail("size takes WxH, e.g. 768x1024");
      }
      return true;
    }
  }
  return false;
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

std::string folderOf(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? "" : folder + "/";
}

}  // namespace

bool Script::parse(std::string_view text, ScriptError& error, const std::string& folder) {
  steps_.clear();
  if (parseInto(text, folder, "", 0, error)) return true;
  steps_.clear();
  return false;
}

bool Script::parseInto(std::string_view text, const std::string& folder, const std::string& file, int depth,
                       ScriptError& error) {
  int lineNumber = 0;
  size_t start = 0;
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
