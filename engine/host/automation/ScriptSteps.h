// ScriptSteps: the steps of the automation language, one row each: the word a script uses, its arguments
// as docs/automation.md writes them, how its line is read into a ScriptStep, and how the driver plays it.
// Script reads every line through this table and AutomationDriver plays every step through it, so a new
// step is one row in ScriptSteps.cpp (and its name in ScriptStep::Kind).
// Depends on: Script, AutomationDriver (the rows' play functions are the driver's own). Internal to the
// automation.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/host/automation/Script.h"

namespace whisk {

class AutomationDriver;

std::vector<std::string> splitWords(std::string_view line);
// The text after the first `words` words of the line, trimmed (paths and log texts may hold spaces).
std::string restOfLine(std::string_view line, size_t words);

// The words of one line after its step's word, read in order. Each read that fails leaves one message
// naming what it wanted ("missing SECONDS", "X is not a number: up") and returns false.
class StepArguments {
 public:
  StepArguments(std::string_view line, std::string& error);

  size_t remaining() const { return words_.size() - next_; }
  bool fail(const std::string& message);
  bool number(float& value, const char* what);
  bool number(double& value, const char* what);
  bool positive(double& value, const char* what);  // a number, not below zero
  bool word(std::string& value, const char* what);
  // A node name; one with spaces (a picture path such as "PNG/rainbow cupcake/1/red0.png") is quoted.
  bool name(std::string& value);
  // NAME, NAME +DX -DY (signed: that far from the node's centre), or X Y when the first word is a number.
  bool target(ScriptTarget& target);
  bool optionalSeconds(std::optional<double>& seconds);
  bool keyword(const std::string& expected);
  // The rest of the line as one text (a path, a log text); false with "missing WHAT" when empty.
  bool rest(std::string& value, const char* what);
  bool end();  // nothing more on the line

 private:
  std::string_view line_;
  std::vector<std::string> words_;
  size_t next_ = 1;  // the step's word is read by the table
  std::string& error_;
};

struct StepRow {
  const char* word;
  const char* arguments;
  ScriptStep::Kind kind;
  bool (*read)(StepArguments& arguments, ScriptStep& step);
  bool (*play)(AutomationDriver& driver, const ScriptStep& step, std::string& error);
};

std::span<const StepRow> scriptSteps();
// The row of a step by its word; null for an unknown word.
const StepRow* findScriptStep(std::string_view word);
const StepRow& scriptStepRow(ScriptStep::Kind kind);

}  // namespace whisk
