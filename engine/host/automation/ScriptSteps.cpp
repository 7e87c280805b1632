/*
 * Holds the one table that ties each step word to a reader and a player. Reading and playing are
 * separate passes: a row's read function takes a line through StepArguments and fills a ScriptStep
 * or leaves a message, and its play function later turns that step into input events, frames,
 * service answers or checks on an AutomationDriver. Press, move and release share the driver's
 * pressed state and last finger point, so their order matters; tap, drag and pinch put their
 * fingers down and lift them within one step. Lookups by word and by kind search the same rows.
 */
#include "engine/host/automation/ScriptSteps.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/host/HostEvents.h"
#include "engine/host/ScreenNames.h"
#include "engine/host/automation/AutomationDriver.h"
#include "engine/host/automation/EventLog.h"
#include "engine/host/automation/HeadlessServices.h"
#include "engine/scene/Scene.h"

namespace whisk {

namespace {

using Kind = ScriptStep::Kind;

// A million seconds of waiting, frames, or design units: far beyond any script, well inside an int.
constexpr double kLargestNumber = 1e6;

// Finger ids passed with the touch events. Tap, press, release and drag use the first; only pinch
// puts down both.
constexpr int kFinger = 0;
constexpr int kSecondFinger = 1;

// True only when the whole word is a number: "12px" stops at 'p', so ptr is not the end and the
// word is refused. from_chars ignores the locale and takes a leading '-' but no '+', which is why
// target() strips a '+' before it reads an offset.
bool parseNumber(const std::string& word, double& value) {
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, value);
  return ec == std::errc() && ptr == end;
}

bool isNumber(const std::string& word) {
  double ignored;
  return parseNumber(word, ignored);
}

Director* director() { return Director::getInstance(); }

}  // namespace

// Splits at any run of whitespace, so no word is ever empty, and a blank line gives an empty list.
std::vector<std::string> splitWords(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Works on the original text rather than on split words, so spaces inside the rest stay as typed:
// "photo  my cat.png " with one word skipped gives "my cat.png". A line with no more than `words`
// words gives an empty string.
std::string restOfLine(std::string_view line, size_t words) {
  size_t i = 0;
  // Each pass steps over the blanks before a word and then over the word itself. The casts to
  // unsigned char are needed because isspace is undefined for negative char values.
  for (size_t w = 0; w < words; ++w) {
    while (i < line.size() && isspace(static_cast<unsigned char>(line[i]))) ++i;
    while (i < line.size() && !isspace(static_cast<unsigned char>(line[i]))) ++i;
  }
  while (i < line.size() && isspace(static_cast<unsigned char>(line[i]))) ++i;
  // Trimming stops at i, so a rest made of nothing gives length 0 and not a negative one.
  size_t end = line.size();
  while (end > i && isspace(static_cast<unsigned char>(line[end - 1]))) --end;
  return std::string(line.substr(i, end - i));
}

// ---- reading a step's arguments ------------------------------------------------------------------

StepArguments::StepArguments(std::string_view line, std::string& error)
    : line_(line), words_(splitWords(line)), error_(error) {}

// Always returns false, so that a reader can store the message and leave in one expression, as in
// `return ok || a.fail(...)`.
bool StepArguments::fail(const std::string& message) {
  error_ = message;
  return false;
}

// Reads through the double version so that both share its messages and its range check; `value` is
// left alone when the read fails.
bool StepArguments::number(float& value, const char* what) {
  double wide;
  if (!number(wide, what)) return false;
  value = float(wide);
  return true;
}

bool StepArguments::number(double& value, const char* what) {
  if (next_ >= words_.size()) return fail(std::string("missing ") + what);
  if (!parseNumber(words_[next_], value)) return fail(std::string(what) + " is not a number: " + words_[next_]);
  // NaN, infinities and huge values would become frame counts and points no conversion can hold.
  if (!std::isfinite(value) || std::fabs(value) > kLargestNumber) {
    return fail(formatString("%s is out of range (at most %g): %s", what, kLargestNumber, words_[next_].c_str()));
  }
  // Only an accepted number is consumed. After a failure next_ still points at the word the
  // message names.
  ++next_;
  return true;
}

// Zero passes: the test refuses only values below it, so `wait 0` and `frames 0` are valid steps.
bool StepArguments::positive(double& value, const char* what) {
  if (!number(value, what)) return false;
  if (value < 0) return fail(std::string(what) + " must not be negative");
  return true;
}

bool StepArguments::word(std::string& value, const char* what) {
  if (next_ >= words_.size()) return fail(std::string("missing ") + what);
  value = words_[next_++];
  return true;
}

// A quoted name was already split at its spaces, so its words are joined again until one ends in a
// quote: "PNG/rainbow and cupcake/1/red0.png" become a single name with one space between them.
// The quotes are not part of the result.
bool StepArguments::name(std::string& value) {
  if (next_ >= words_.size()) return fail("missing NAME");
  value = words_[next_++];
  if (value.empty() || value.front() != '"') return true;
  // The size test is for a word that is just one quote mark: it is both first and last character
  // there, and without the test it would count as its own closing quote.
  while (value.size() < 2 || value.back() != '"') {
    if (next_ >= words_.size()) return fail("unclosed quote in a node name");
    value += " " + words_[next_++];
  }
  value = value.substr(1, value.size() - 2);
  return true;
}

// The first word decides the form. `10 20` is a number, so two coordinates are read; `button +80
// -40` is a name and an offset; `button 0.5` is a name alone, with 0.5 left for the caller to read
// as seconds.
bool StepArguments::target(ScriptTarget& target) {
  if (next_ >= words_.size()) return fail("missing a node name or X Y");
  if (isNumber(words_[next_])) return number(target.point.x, "X") && number(target.point.y, "Y");
  if (!name(target.name)) return false;
  // An offset is written with its signs (+80 -40), so it never reads as the SECONDS that may follow.
  auto signedWord = [this] {
    return next_ < words_.size() && !words_[next_].empty() && (words_[next_][0] == '+' || words_[next_][0] == '-');
  };
  if (!signedWord()) return true;
  // The offset is all or nothing. Once a first signed word is seen, a second must follow, so
  // `button +80` fails instead of moving along one axis only.
  for (float* axis : {&target.point.x, &target.point.y}) {
    if (!signedWord()) return fail("an offset from a node is two signed numbers: NAME +DX -DY");
    // Changes the text of the stored word but not the number of words, so next_ still counts the
    // words of line_ correctly, as rest() needs.
    if (words_[next_][0] == '+') words_[next_].erase(0, 1);
    if (!number(*axis, axis == &target.point.x ? "DX" : "DY")) return false;
  }
  return true;
}

// Leaves `seconds` unset when the line has ended, so the play function can tell "not given" from 0
// and choose its own default.
bool StepArguments::optionalSeconds(std::optional<double>& seconds) {
  if (remaining() == 0) return true;
  double value;
  if (!positive(value, "SECONDS")) return false;
  seconds = value;
  return true;
}

bool StepArguments::keyword(const std::string& expected) {
  if (next_ >= words_.size() || words_[next_] != expected) return fail("expected '" + expected + "'");
  ++next_;
  return true;
}

// next_ counts the step's word too, so it is exactly the number of words to skip in the raw line:
// after the count in `expect-effects 2 a b.plist` it is 2, and the rest is "a b.plist". Everything
// is then marked as read.
bool StepArguments::rest(std::string& value, const char* what) {
  value = restOfLine(line_, next_);
  next_ = words_.size();
  return !value.empty() || fail(std::string("missing ") + what);
}

// remaining() is tested first, so words_[next_] is looked up only when such a word exists. As
// next_ starts at 1, the line must hold at least the step's word, or the subtraction in
// remaining() would wrap around.
bool StepArguments::end() { return remaining() == 0 || fail("unexpected '" + words_[next_] + "'"); }

// ---- the steps -----------------------------------------------------------------------------------

// One row a step: word, arguments, how its line is read, how it is played. The play functions are
// written here, inside the driver's own member, so that they reach its fingers and host.
std::span<const StepRow> AutomationDriver::stepTable() {
  using A = StepArguments;
  using D = AutomationDriver;
  using S = ScriptStep;
  using E = std::string;
  // Static, so the rows are built once and the spans, pointers and references handed out to them
  // stay valid for the rest of the run.
  static const StepRow rows[] = {
      {"wait", "SECONDS", Kind::wait,
       [](A& a, S& s) {
         double seconds;
         if (!a.positive(seconds, "SECONDS")) return false;
         s.seconds = seconds;
         return a.end();
       },
       [](D& d, const S& s, E&) {
         // The reader above sets seconds on every line it accepts, so the optional holds a value
         // here.
         d.framesFor(*s.seconds);
         return true;
       }},
      {"frames", "N", Kind::frames,
       [](A& a, S& s) {
         double frames;
         if (!a.positive(frames, "N") || !a.end()) return false;
         // The range check in number() keeps the value within a million, so the cast cannot
         // overflow. It drops any fraction, which the comparison then detects: 2.5 becomes 2, and
         // 2 is not 2.5.
         s.count = static_cast<int>(frames);
         return s.count == frames || a.fail("N must be a whole number");
       },
       [](D& d, const S& s, E&) {
         d.frames(s.count);
         return true;
       }},
      {"until-scene", "CLASS [SECONDS]", Kind::untilScene,
       [](A& a, S& s) { return a.word(s.text, "CLASS") && a.optionalSeconds(s.seconds) && a.end(); },
       [](D& d, const S& s, E& error) { return d.untilScene(s, error); }},
      {"expect-scene", "CLASS", Kind::expectScene,
       [](A& a, S& s) { return a.word(s.text, "CLASS") && a.end(); },
       [](D&, const S& s, E& error) {
         // Looks once and runs no frame; a script that has to wait for a scene uses until-scene.
         std::string now = ScreenNames::classOfScene(director()->getTargetScene());
         if (now == s.text) return true;
         error = "the screen is " + now + ", not " + s.text;
         return false;
       }},
      {"tap", "NAME | X Y", Kind::tap, [](A& a, S& s) { return a.target(s.from) && a.end(); },
       [](D& d, const S& s, E& error) {
         Vec2 at;
         if (!d.resolve(s.from, at, error)) return false;
         // The frame between down and up keeps the two events apart, so the game gets to run with
         // the finger down; the second frame lets it react to the lift.
         d.events_.fingerDown(kFinger, at);
         d.host_.advanceFrame();
         d.events_.fingerUp(kFinger, at);
         d.host_.advanceFrame();
         return true;
       }},
      {"press", "NAME | X Y", Kind::press, [](A& a, S& s) { return a.target(s.from) && a.end(); },
       [](D& d, const S& s, E& error) {
         if (d.pressed_) {
           error = "press while the finger is already down (release first)";
           return false;
         }
         // The point is resolved before pressed_ is set and before any event is sent, so a press
         // on an unknown node fails with no finger down.
         if (!d.resolve(s.from, d.pressPoint_, error)) return false;
         d.pressed_ = true;
         d.events_.fingerDown(kFinger, d.pressPoint_);
         d.host_.advanceFrame();
         return true;
       }},
      {"move", "NAME [+DX +DY] | X Y [SECONDS]", Kind::move,
       [](A& a, S& s) { return a.target(s.from) && a.optionalSeconds(s.seconds) && a.end(); },
       [](D& d, const S& s, E& error) {
         if (!d.pressed_) {
           error = "move without a press";
           return false;
         }
         Vec2 to;
         if (!d.resolve(s.from, to, error)) return false;
         // The 1 is the number of fingers, and so of entries behind each pointer. Without SECONDS
         // the duration is 0, unlike drag and pinch, which fall back to the default gesture time.
         d.glide(&d.pressPoint_, &to, 1, s.seconds.value_or(0));
         // Remembered so that the next move starts here and release lifts the finger here.
         d.pressPoint_ = to;
         return true;
       }},
      {"release", "", Kind::release, [](A& a, S&) { return a.end(); },
       [](D& d, const S&, E& error) {
         if (!d.pressed_) {
           error = "release without a press";
           return false;
         }
         d.pressed_ = false;
         d.events_.fingerUp(kFinger, d.pressPoint_);
         d.host_.advanceFrame();
         return true;
       }},
      {"drag", "FROM to TO [SECONDS]", Kind::drag,
       [](A& a, S& s) {
         return a.target(s.from) && a.keyword("to") && a.target(s.to) && a.optionalSeconds(s.seconds) && a.end();
       },
       [](D& d, const S& s, E& error) {
         Vec2 from, to;
         // Both ends are resolved before the finger goes down. A missing TO node therefore fails
         // without leaving a touch open, and the end point is the one found before the drag began.
         if (!d.resolve(s.from, from, error) || !d.resolve(s.to, to, error)) return false;
         d.events_.fingerDown(kFinger, from);
         d.host_.advanceFrame();
         d.glide(&from, &to, 1, s.seconds.value_or(kDefaultGestureSeconds));
         d.events_.fingerUp(kFinger, to);
         d.host_.advanceFrame();
         return true;
       }},
      {"pinch", "X Y SCALE DEGREES [SECONDS]", Kind::pinch,
       [](A& a, S& s) {
         if (!a.number(s.from.point.x, "X") || !a.number(s.from.point.y, "Y") || !a.number(s.x, "SCALE") ||
             !a.number(s.y, "DEGREES") || !a.optionalSeconds(s.seconds) || !a.end()) {
           return false;
         }
         // The scale multiplies the fingers' distance from the centre, so 0 would bring both onto
         // one point and a negative one would swap their sides.
         return s.x > 0 || a.fail("SCALE must be above 0");
       },
       [](D& d, const S& s, E&) {
         // Pinch reads plain numbers instead of going through resolve(), so the visible origin has
         // to be added here.
         Vec2 centre = s.from.point + director()->getVisibleOrigin();
         // The fingers start on a horizontal line through the centre; positive degrees turn clockwise like
         // node rotation, so the end offsets are rotated by -degrees in the usual counter-clockwise sense.
         float radians = float(-s.y * M_PI / 180.0);
         Vec2 offset(kPinchRadius, 0);
         // For SCALE 2 and DEGREES 90, with R the pinch radius, radians is -pi/2 and turned is (0,
         // -2R): the finger that started R to the right of the centre ends 2R below it and the
         // other 2R above, a clockwise quarter turn.
         Vec2 turned(float(s.x) * kPinchRadius * std::cos(radians), float(s.x) * kPinchRadius * std::sin(radians));
         Vec2 from[2] = {centre - offset, centre + offset};
         Vec2 to[2] = {centre - turned, centre + turned};
         d.events_.fingerDown(kFinger, from[0]);
         d.events_.fingerDown(kSecondFinger, from[1]);
         d.host_.advanceFrame();
         d.glide(from, to, 2, s.seconds.value_or(kDefaultGestureSeconds));
         d.events_.fingerUp(kFinger, to[0]);
         d.events_.fingerUp(kSecondFinger, to[1]);
         d.host_.advanceFrame();
         return true;
       }},
      {"tilt", "X Y Z", Kind::tilt,
       [](A& a, S& s) { return a.number(s.x, "X") && a.number(s.y, "Y") && a.number(s.z, "Z") && a.end(); },
       [](D& d, const S& s, E&) {
         d.events_.acceleration({s.x, s.y, s.z, director()->getRunningTime()});
         d.host_.advanceFrame();
         return true;
       }},
      {"back", "", Kind::back, [](A& a, S&) { return a.end(); },
       [](D& d, const S&, E&) {
         d.events_.backKey();
         d.host_.advanceFrame();
         return true;
       }},
      {"background", "", Kind::background, [](A& a, S&) { return a.end(); },
       [](D& d, const S&, E&) {
         // Written before the event is sent, so this entry comes ahead of whatever handling the
         // event adds to the log. Foreground keeps the same order.
         d.log_.write("app", {{"op", "background"}});
         d.events_.enterBackground();
         return true;
       }},
      {"foreground", "", Kind::foreground, [](A& a, S&) { return a.end(); },
       [](D& d, const S&, E&) {
         d.log_.write("app", {{"op", "foreground"}});
         d.events_.enterForeground();
         return true;
       }},
      {"quit", "", Kind::quit, [](A& a, S&) { return a.end(); },
       [](D&, const S&, E&) {
         director()->end();
         return true;
       }},
      {"shot", "NAME", Kind::shot,
       [](A& a, S& s) {
         if (!a.word(s.text, "NAME") || !a.end()) return false;
         // The name goes straight into a file path, so "menu" with folder "out" gives
         // "out/menu.png"; a '/' would point into another folder.
         return s.text.find('/') == std::string::npos || a.fail("a shot NAME cannot hold '/'");
       },
       [](D& d, const S& s, E& error) {
         if (d.shotsFolder_.empty()) {
           error = "shot needs --shots DIR";
           return false;
         }
         std::string path = d.shotsFolder_ + "/" + s.text + ".png";
         if (!d.host_.screenshot(path)) {
           error = "could not write " + path;
           return false;
         }
         // Logged only after the picture was written, so a "shot" entry means the screenshot call
         // succeeded.
         d.log_.write("shot", {{"path", path}});
         return true;
       }},
      {"photo", "FILE", Kind::photo, [](A& a, S& s) { return a.rest(s.text, "FILE"); },
       [](D& d, const S& s, E&) {
         d.services_.answerPicture(s.text);
         return true;
       }},
      {"permission", "grant | deny", Kind::permission,
       [](A& a, S& s) {
         if (!a.word(s.text, "grant or deny") || !a.end()) return false;
         s.flag = s.text == "grant";
         return s.text == "grant" || s.text == "deny" || a.fail("permission takes grant or deny");
       },
       [](D& d, const S& s, E&) {
         d.services_.answerPermission(s.flag);
         return true;
       }},
      {"camera", "present | absent | busy | refused", Kind::camera,
       [](A& a, S& s) {
         if (!a.word(s.text, "present, absent, busy or refused") || !a.end()) return false;
         return s.text == "present" || s.text == "absent" || s.text == "busy" || s.text == "refused" ||
                a.fail("camera takes present, absent, busy or refused");
       },
       [](D& d, const S& s, E&) {
         d.services_.setCameraState(s.text);
         return true;
       }},
      {"ad", "loaded | failed | expanded | collapsed", Kind::ad,
       [](A& a, S& s) {
         if (!a.word(s.text, "loaded, failed, expanded or collapsed") || !a.end()) return false;
         return s.text == "loaded" || s.text == "failed" || s.text == "expanded" || s.text == "collapsed" ||
                a.fail("ad takes loaded, failed, expanded or collapsed");
       },
       [](D& d, const S& s, E&) {
         // The last branch takes any other text as collapsed. That holds because the reader lets
         // only these four words through, so a new ad state must be added in both places.
         AdEvent event = s.text == "loaded"     ? AdEvent::loaded
                         : s.text == "failed"   ? AdEvent::failed
                         : s.text == "expanded" ? AdEvent::expanded
                                                : AdEvent::collapsed;
         d.services_.answerAd(event);
         return true;
       }},
      {"expect-node", "NAME [visible | hidden]", Kind::expectNode,
       [](A& a, S& s) {
         if (!a.name(s.text)) return false;
         if (a.remaining() == 0) return true;
         std::string state;
         // The result can be ignored: remaining() was not 0, so there is a word to read.
         a.word(state, "visible or hidden");
         s.hasFlag = true;
         s.flag = state == "visible";
         return (state == "visible" || state == "hidden" || a.fail("expect-node takes visible or hidden")) && a.end();
       },
       [](D& d, const S& s, E& error) {
         Node* node = d.findNode(s.text);
         if (!node) {
           error = "no node named '" + s.text + "' in " + ScreenNames::classOfScene(director()->getTargetScene());
           return false;
         }
         // Without a visibility on the line, finding the node is enough. When the two values
         // differ, the actual state is the opposite of the one asked for, which is why the message
         // names "hidden" when flag is true.
         if (s.hasFlag && visibleInTree(node) != s.flag) {
           error = "the node '" + s.text + "' is " + (s.flag ? "hidden" : "visible");
           return false;
         }
         return true;
       }},
      {"expect-log", "TEXT", Kind::expectLog, [](A& a, S& s) { return a.rest(s.text, "TEXT"); },
       [](D& d, const S& s, E& error) {
         if (d.log_.sawLogLine(s.text)) return true;
         error = "no log line so far contains '" + s.text + "'";
         return false;
       }},
      {"expect-effects", "N PATH", Kind::expectEffects,
       [](A& a, S& s) {
         double count;
         if (!a.number(count, "N")) return false;
         s.count = static_cast<int>(count);
         // Two tests are needed: 2.5 is caught by the comparison with its truncated value, while
         // -1 equals its own cast and is caught only by the sign test.
         if (s.count != count || count < 0) return a.fail("N must be a whole number, 0 or more");
         return a.rest(s.text, "PATH");
       },
       [](D& d, const S& s, E& error) {
         const int started = d.log_.effectsStarted(s.text);
         // The count must match exactly and covers everything started so far, so a later check of
         // the same path has to include the earlier effects.
         if (started == s.count) return true;
         error = formatString("%d effects '%s' started so far, not %d", started, s.text.c_str(), s.count);
         return false;
       }},
      {"size", "WxH", Kind::size,
       [](A& a, S& s) {
         std::string size;
         if (!a.word(size, "WxH") || !a.end()) return false;
         // Both numbers must be read: "768x1024" yields two, while "768" yields one and fails.
         if (std::sscanf(size.c_str(), "%dx%d", &s.width, &s.height) != 2 || s.width <= 0 || s.height <= 0) {
           return a.fail("size takes WxH, e.g. 768x1024");
         }
         return true;
       },
       [](D& d, const S& s, E& error) {
         if (!d.host_.resize(s.width, s.height)) {
           error = formatString("the frame cannot be made %dx%d", s.width, s.height);
           return false;
         }
         d.log_.write("size", {{"width", s.width}, {"height", s.height}});
         return true;
       }},
  };
  return rows;
}

std::span<const StepRow> scriptSteps() { return AutomationDriver::stepTable(); }

// Compares whole words, case included. The pointer refers to a row of the static table, so the
// caller must not free it.
const StepRow* findScriptStep(std::string_view word) {
  for (const StepRow& row : scriptSteps()) {
    if (word == row.word) return &row;
  }
  return nullptr;
}

// Expects every Kind to have a row. If execution continues past the assertion, the first row,
// wait, is returned, since a reference cannot be null.
const StepRow& scriptStepRow(ScriptStep::Kind kind) {
  for (const StepRow& row : scriptSteps()) {
    if (row.kind == kind) return row;
  }
  WHISK_ASSERT(false, "a script step without a row");
  return scriptSteps()[0];
}

}  // namespace whisk
