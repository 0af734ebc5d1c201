#include "app/play/scenario_runner.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>

#include "app/play/player_input.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/printable.h"
#include "platform/core/trim.h"
#include "platform/device/device.h"
#include "platform/device/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_input.h"

namespace tw {
namespace {

// Splits off the first word; the rest keeps its inner spaces.
std::pair<std::string, std::string> firstWord(std::string_view s) {
  const std::string_view t = trim(s);
  const auto sp = t.find_first_of(" \t");
  if (sp == std::string_view::npos) return {std::string(t), {}};
  return {std::string(t.substr(0, sp)), std::string(trim(t.substr(sp)))};
}

// Longest runs one line may ask for; a larger count is a malformed line.
constexpr long kMaxFrames = 1'000'000;
constexpr double kMaxSeconds = 10'000;
// The most frames a whole file may run, and the most objects it may spawn
// (copies at one point cost the physics the square of their number).
constexpr long long kMaxFileFrames = 10'000'000;
constexpr int kMaxSpawns = 256;
// Each scene load builds a whole scene: a file of nothing else would run for hours.
constexpr int kMaxSceneLoads = 1000;
// Spawn positions stay where the physics works in single precision.
constexpr float kMaxCoordinate = 100'000;
// A scenario is a short text; anything larger is not one.
constexpr std::uintmax_t kMaxFileBytes = 1 << 20;
// Echoed commands and findings are cut to this many characters.
constexpr std::size_t kMaxEcho = 160;

// A whole number from 0 to `most`.
std::optional<long> parseCount(const std::string& s, long most = INT_MAX) {
  auto n = parseNumber(s);
  if (!n || !(*n >= 0 && *n <= static_cast<double>(most)) || *n != std::floor(*n)) return std::nullopt;
  return static_cast<long>(*n);
}

// A preference value: a whole number in the range of a signed 32-bit integer.
std::optional<std::int32_t> parsePrefValue(const std::string& s) {
  auto n = parseNumber(s);
  if (!n || !(*n >= INT32_MIN && *n <= INT32_MAX) || *n != std::floor(*n)) return std::nullopt;
  return static_cast<std::int32_t>(*n);
}

// Cut short, and with its control characters escaped: echoed text is the file's own.
std::string shorten(std::string text) {
  if (text.size() > kMaxEcho) return printable(text.substr(0, kMaxEcho)) + "... (" + std::to_string(text.size()) + " characters)";
  return printable(text);
}

// A value as a line writes it. In double quotes it is exactly the text between
// them, spaces at its ends and '#' included, with \" and \\ standing for a
// quote and a backslash; nothing may follow the closing quote. Any other value
// is the text as written. nullopt with `error` set when a quoted value is not
// well formed.
std::optional<std::string> unquote(std::string_view raw, std::string& error) {
  if (raw.empty() || raw.front() != '"') return std::string(raw);
  std::string text;
  for (std::size_t i = 1; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '"') {
      if (!trim(raw.substr(i + 1)).empty()) {
        error = "nothing may follow a quoted value";
        return std::nullopt;
      }
      return text;
    }
    if (c == '\\') {
      if (i + 1 == raw.size() || (raw[i + 1] != '"' && raw[i + 1] != '\\')) {
        error = "in a quoted value only \\\" and \\\\ are escapes";
        return std::nullopt;
      }
      text += raw[++i];
      continue;
    }
    text += c;
  }
  error = "a quoted value needs its closing quote";
  return std::nullopt;
}

// "true" or "false".
std::optional<bool> parseFlag(const std::string& s) {
  if (s == "true") return true;
  if (s == "false") return false;
  return std::nullopt;
}

// "Class.field" or "Class.field[3]".
struct FieldPath {
  std::string cls, member;
  std::optional<std::size_t> index;
};

std::optional<FieldPath> parsePath(const std::string& text) {
  const auto dot = text.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) return std::nullopt;
  FieldPath p{text.substr(0, dot), text.substr(dot + 1), std::nullopt};
  if (const auto br = p.member.find('['); br != std::string::npos) {
    if (p.member.back() != ']' || br == 0) return std::nullopt;
    auto i = parseCount(p.member.substr(br + 1, p.member.size() - br - 2));
    if (!i) return std::nullopt;
    p.index = static_cast<std::size_t>(*i);
    p.member.resize(br);
  }
  return p;
}

// What one line did: a pass, a failure with what was found, or a malformed line.
struct Outcome {
  enum Kind { Done, Passed, Failed, Malformed, Refused } kind = Done;
  std::string detail;
};
Outcome done() { return {}; }
Outcome passed() { return {Outcome::Passed, {}}; }
Outcome failed(std::string d) { return {Outcome::Failed, std::move(d)}; }
Outcome malformed(std::string d) { return {Outcome::Malformed, std::move(d)}; }
Outcome check(bool ok, std::string found) { return ok ? passed() : failed("found " + std::move(found)); }

// Runs commands, or with `dry` only checks that each line is well formed
// (every handler returns right after reading its arguments).
class Session {
 public:
  using Screenshot = std::function<bool(const std::string&)>;
  using Stop = std::function<bool()>;
  Session(Engine* e, bool dry, double frameTime, const Screenshot* screenshot = nullptr, const Stop* stop = nullptr,
          bool replaying = false)
      : engine_(e), dry_(dry), replaying_(replaying), frameTime_(frameTime), screenshot_(screenshot), stop_(stop) {}

  // Whether the run was asked to stop (between two frames).
  bool stopped() const { return stop_ && *stop_ && (*stop_)(); }

  Outcome execute(const std::string& command, const std::string& args) {
    if (command == "scene") return scene(args);
    if (command == "frames") return frames(args);
    if (command == "seconds") return seconds(args);
    if (command == "call") return call(args);
    if (command == "set") return setField(args);
    if (command == "expect") return expectField(args);
    if (command == "expect-active") return expectShowing(args, false);
    if (command == "expect-shown") return expectShowing(args, true);
    if (command == "set-pref") return setPref(args);
    if (command == "expect-pref") return expectPref(args);
    if (command == "expect-absent") return expectAbsent(args);
    if (command == "wipe-prefs") return wipePrefs(args);
    if (command == "expect-log") return expectLog(args);
    if (command == "expect-timescale") return expectTimescale(args);
    if (command == "expect-count") return expectCount(args);
    if (command == "network") return network(args);
    if (command == "memory") return memory(args);
    if (command == "platform") return platform(args);
    if (command == "key") return key(args);
    if (command == "spawn") return spawn(args);
    if (command == "screenshot") return screenshot(args);
    if (command == "tap") return tap(args);
    return malformed("unknown command \"" + command + "\"");
  }

 private:
  // Counts the frames the file asks for; a malformed line once they pass the file's bound.
  Outcome addFrames(double frames) {
    totalFrames_ += frames;
    if (totalFrames_ > static_cast<double>(kMaxFileFrames))
      return malformed("the file runs more than " + std::to_string(kMaxFileFrames) + " frames in all");
    return done();
  }

  Outcome scene(const std::string& args) {
    auto n = parseCount(args);
    if (!n) return malformed("scene takes a scene index");
    if (++sceneLoads_ > kMaxSceneLoads)
      return malformed("the file loads more than " + std::to_string(kMaxSceneLoads) + " scenes");
    if (Outcome o = addFrames(2); o.kind == Outcome::Malformed) return o;
    if (dry_) return done();
    engine_->loadScene(static_cast<int>(*n));
    if (!engine_->sceneLoadPending()) return failed("no scene with index " + args);
    if (replaying_) return done();  // the replay has the frames that follow
    engine_->runFrames(1);  // the load happens at the end of this frame
    if (engine_->scene().refused()) return {Outcome::Refused, engine_->scene().refusal()};
    engine_->runFrames(1);  // the scene's first frame
    return done();
  }

  Outcome frames(const std::string& args) {
    auto n = parseCount(args, kMaxFrames);
    if (!n) return malformed("frames takes a whole number from 0 to " + std::to_string(kMaxFrames));
    if (Outcome o = addFrames(static_cast<double>(*n)); o.kind == Outcome::Malformed) return o;
    if (dry_) return done();
    for (long i = 0; i < *n && !stopped(); ++i) engine_->runFrames(1);
    return done();
  }

  Outcome seconds(const std::string& args) {
    auto s = parseNumber(args);
    if (!s || !(*s >= 0 && *s <= kMaxSeconds)) return malformed("seconds takes a number of seconds from 0 to 10000");
    if (Outcome o = addFrames(std::ceil(*s / frameTime_)); o.kind == Outcome::Malformed) return o;
    if (dry_) return done();
    // A frame at a time (as Engine::runSeconds does), so that a stop comes between two of them.
    const double end = engine_->unscaledTime() + *s - 1e-9;
    while (engine_->unscaledTime() < end && !stopped()) {
      if (engine_->scene().refused() && !engine_->sceneLoadPending()) break;  // its frames take no time
      engine_->runFrames(1);
    }
    return done();
  }

  // The class, its registration table and the component a path refers to.
  struct Target {
    const ClassInfo* info = nullptr;
    Component* component = nullptr;
  };
  std::optional<Target> target(const std::string& cls, bool needInstance, std::string& error) {
    Target t;
    t.info = ClassInfo::find(cls);
    if (!t.info) {
      error = "no component class \"" + cls + "\"";
      return std::nullopt;
    }
    t.component = engine_->scene().findComponent(*t.info, true);
    if (needInstance && !t.component) {
      error = "no " + cls + " in the scene";
      return std::nullopt;
    }
    return t;
  }

  Outcome call(const std::string& args) {
    auto [path, raw] = firstWord(args);
    std::string error;
    const auto quoted = unquote(raw, error);
    if (!quoted) return malformed(error);
    const std::string& argument = *quoted;
    const auto dot = path.find('.');
    if (dot == std::string::npos) return malformed("call takes Class.method [argument]");
    if (dry_) return done();
    auto t = target(path.substr(0, dot), true, error);
    if (!t) return failed(error);
    const std::string method = path.substr(dot + 1);
    const MethodInfo* m = t->info->method(method);
    if (!m) return failed(t->info->name() + " has no method \"" + method + "\"");
    if (!m->call(*t->component, argument)) return failed("argument \"" + argument + "\" does not fit " + path);
    return done();
  }

  // Resolves the field of a set/expect line; nullptr with `error` set when it cannot.
  const FieldInfo* field(const FieldPath& p, Target& t, std::string& error) {
    auto found = target(p.cls, false, error);
    if (!found) return nullptr;
    t = *found;
    const FieldInfo* f = t.info->field(p.member);
    if (!f) {
      error = p.cls + " has no field \"" + p.member + "\"";
      return nullptr;
    }
    if (!f->classWide && !t.component) {
      error = "no " + p.cls + " in the scene";
      return nullptr;
    }
    if (p.index && !f->readAt) {
      error = p.cls + "." + p.member + " is not a list";
      return nullptr;
    }
    return f;
  }

  Outcome setField(const std::string& args) {
    auto [pathText, raw] = firstWord(args);
    auto p = parsePath(pathText);
    std::string error;
    const auto quoted = unquote(raw, error);
    if (!quoted) return malformed(error);
    const std::string& value = *quoted;
    if (!p || raw.empty()) return malformed("set takes Class.field VALUE");
    if (dry_) return done();
    Target t;
    const FieldInfo* f = field(*p, t, error);
    if (!f) return failed(error);
    const bool ok = p->index ? f->writeAt(t.component, *p->index, value) : f->write(t.component, value);
    if (!ok) return failed("cannot set " + pathText + " to \"" + value + "\"");
    return done();
  }

  Outcome expectField(const std::string& args) {
    auto [pathText, raw] = firstWord(args);
    auto p = parsePath(pathText);
    std::string error;
    const auto quoted = unquote(raw, error);
    if (!quoted) return malformed(error);
    const std::string& value = *quoted;
    if (!p || raw.empty()) return malformed("expect takes Class.field VALUE");
    if (dry_) return done();
    Target t;
    const FieldInfo* f = field(*p, t, error);
    if (!f) return failed(error);
    if (p->index) {
      auto v = f->readAt(t.component, *p->index);
      if (!v) return failed("no entry " + std::to_string(*p->index) + " (the list has " +
                            std::to_string(f->size(t.component)) + ")");
      return check(v->matches(value), v->str());
    }
    const FieldValue v = f->read(t.component);
    return check(v.matches(value), v.str());
  }

  // Whether the object a reference names is switched on itself (active) or
  // showing, with every parent switched on too (shown).
  Outcome expectShowing(const std::string& args, bool shown) {
    const char* form = shown ? "expect-shown takes Class.field true|false" : "expect-active takes Class.field true|false";
    auto [pathText, raw] = firstWord(args);
    auto p = parsePath(pathText);
    std::string error;
    const auto quoted = unquote(raw, error);
    if (!quoted) return malformed(error);
    const auto want = parseFlag(*quoted);
    if (!p || !want) return malformed(form);
    if (dry_) return done();
    Target t;
    const FieldInfo* f = field(*p, t, error);
    if (!f) return failed(error);
    GameObject* object = nullptr;
    if (p->index) {
      if (!f->objectAt) return failed(pathText + " does not refer to objects");
      auto entry = f->objectAt(t.component, *p->index);
      if (!entry) return failed("no entry " + std::to_string(*p->index) + " (the list has " +
                                std::to_string(f->size(t.component)) + ")");
      object = *entry;
    } else {
      if (!f->object) return failed(pathText + " does not refer to an object");
      object = f->object(t.component);
    }
    if (!object) return failed("none (the reference names no object)");
    const bool on = shown ? object->activeInHierarchy() : object->activeSelf();
    return check(on == *want, on ? "true" : "false");
  }

  PreferenceStore* store(std::string& error) {
    PreferenceStore* s = PreferenceStore::current();
    if (!s) error = "no preference store is running";
    return s;
  }

  Outcome setPref(const std::string& args) {
    auto [key, value] = firstWord(args);
    auto v = parsePrefValue(value);
    if (key.empty() || !v) return malformed("set-pref takes KEY and a 32-bit INTEGER");
    if (dry_) return done();
    std::string error;
    PreferenceStore* s = store(error);
    if (!s) return failed(error);
    s->setInt(key, *v);
    return done();
  }

  Outcome expectPref(const std::string& args) {
    auto [key, value] = firstWord(args);
    auto v = parsePrefValue(value);
    if (key.empty() || !v) return malformed("expect-pref takes KEY and a 32-bit INTEGER");
    if (dry_) return done();
    std::string error;
    PreferenceStore* s = store(error);
    if (!s) return failed(error);
    const std::int32_t found = s->getInt(key);
    return check(found == *v, s->hasKey(key) ? std::to_string(found) : "absent (reads 0)");
  }

  Outcome expectAbsent(const std::string& args) {
    if (args.empty() || args.find(' ') != std::string::npos) return malformed("expect-absent takes KEY");
    if (dry_) return done();
    std::string error;
    PreferenceStore* s = store(error);
    if (!s) return failed(error);
    return check(!s->hasKey(args), std::to_string(s->getInt(args)));
  }

  Outcome wipePrefs(const std::string& args) {
    if (!args.empty()) return malformed("wipe-prefs takes nothing");
    if (dry_) return done();
    std::string error;
    PreferenceStore* s = store(error);
    if (!s) return failed(error);
    s->deleteAll();
    return done();
  }

  Outcome expectLog(const std::string& args) {
    std::string error;
    const auto text = unquote(args, error);
    if (!text) return malformed(error);
    if (text->empty()) return malformed("expect-log takes TEXT");
    if (dry_) return done();
    const bool found = capture_.contains(*text);
    std::string last = capture_.lines().empty() ? "no line" : "last line \"" + capture_.lines().back().text + "\"";
    capture_.clear();
    return check(found, last);
  }

  Outcome expectTimescale(const std::string& args) {
    auto v = parseNumber(args);
    if (!v) return malformed("expect-timescale takes a number");
    if (dry_) return done();
    return check(std::abs(*v - engine_->timeScale()) <= 1e-4, FieldValue::ofNumber(engine_->timeScale()).str());
  }

  Outcome expectCount(const std::string& args) {
    auto [tag, count] = firstWord(args);
    auto n = parseCount(count);
    if (tag.empty() || !n) return malformed("expect-count takes TAG N");
    if (dry_) return done();
    const std::size_t found = engine_->scene().countWithTag(tag);
    return check(found == static_cast<std::size_t>(*n), std::to_string(found));
  }

  Outcome network(const std::string& args) {
    const auto mode = kNetworkModeNames.parse(args);
    if (!mode) return malformed("network takes one of " + kNetworkModeNames.list());
    if (dry_) return done();
    Device::current().setNetworkMode(*mode);
    return done();
  }

  Outcome memory(const std::string& args) {
    auto mb = parseCount(args);
    if (!mb || *mb == 0) return malformed("memory takes a size in MB");
    if (dry_) return done();
    Device::current().setSystemMemoryMB(static_cast<int>(*mb));
    return done();
  }

  Outcome platform(const std::string& args) {
    const auto kind = kPlatformKindNames.parse(args);
    if (!kind) return malformed("platform takes one of " + kPlatformKindNames.list());
    if (dry_) return done();
    Device::current().setPlatform(*kind);
    return done();
  }

  Outcome key(const std::string& args) {
    if (args.empty() || args.find(' ') != std::string::npos) return malformed("key takes a key name");
    if (dry_) return done();
    engine_->input().queueKeyDown(args);
    return done();
  }

  Outcome spawn(const std::string& args) {
    std::istringstream in(args);
    std::string name, xs, ys, zs, extra;
    if (!(in >> name >> xs >> ys >> zs) || (in >> extra)) return malformed("spawn takes TEMPLATE X Y Z");
    float position[3];
    const std::string* words[] = {&xs, &ys, &zs};
    for (int i = 0; i < 3; ++i) {
      const auto v = parseNumber(*words[i]);
      if (!v || !(std::abs(*v) <= kMaxCoordinate)) return malformed("spawn takes TEMPLATE X Y Z (each from -100000 to 100000)");
      position[i] = static_cast<float>(*v);
    }
    if (++spawns_ > kMaxSpawns) return malformed("the file spawns more than " + std::to_string(kMaxSpawns) + " objects");
    const float x = position[0], y = position[1], z = position[2];
    if (dry_) return done();
    const Template* t = Templates::find(name);
    if (!t) return failed("no template \"" + name + "\"");
    engine_->scene().instantiate(*t, Vec3(x, y, z), t->rotation);
    return done();
  }

  // A finger's press and release on the button, in the next frame's input step.
  Outcome tap(const std::string& args) {
    std::string error;
    const auto quoted = unquote(args, error);
    if (!quoted) return malformed(error);
    const std::string& name = *quoted;
    if (name.empty()) return malformed("tap takes the NAME of a button's object");
    if (dry_) return done();
    for (Button* b : engine_->scene().findComponents<Button>())
      if (b->gameObject().name() == name) {
        UiInput::current().queue(*b, PointerAction::Press);
        UiInput::current().queue(*b, PointerAction::Release);
        return done();
      }
    return failed("no active button named \"" + name + "\"");
  }

  Outcome screenshot(const std::string& path) {
    if (path.empty()) return malformed("screenshot takes FILE");
    if (dry_) return done();
    if (!screenshot_ || !*screenshot_) return failed("no window to take it from (run without --headless)");
    if (!(*screenshot_)(path)) return failed("cannot write " + path);
    return done();
  }

  Engine* engine_;  // null in a dry session
  bool dry_;
  bool replaying_;
  double frameTime_;
  const Screenshot* screenshot_;
  const Stop* stop_;
  double totalFrames_ = 0;
  int spawns_ = 0;
  int sceneLoads_ = 0;
  LogCapture capture_;
};

// Each command line of a text: its number, the command and its arguments.
struct Line {
  int number;
  std::string command, args, text;
};

// Which word of a command's arguments may be a quoted value: the value of
// set, expect, expect-active and expect-shown and the argument of call come
// after one word, the text of expect-log and the name of tap are the first.
std::optional<int> valueWord(std::string_view command) {
  for (std::string_view c : {"set", "expect", "expect-active", "expect-shown", "call"})
    if (command == c) return 1;
  if (command == "expect-log" || command == "tap") return 0;
  return std::nullopt;
}

// Where a line's comment begins: at the first '#' outside a quoted value
// (npos when none). A quote opens a value only as the first character of
// the command's value word; a value whose closing quote is missing runs to
// the end of the line, and the command reports it.
std::size_t commentStart(std::string_view line) {
  const std::string command = firstWord(line).first;
  const std::optional<int> value = valueWord(command);
  int word = -2;  // the command is word -1, its arguments 0, 1, ...
  bool inWord = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '#') return i;
    if (c == ' ' || c == '\t') {
      inWord = false;
      continue;
    }
    if (inWord) continue;
    inWord = true;
    ++word;
    if (c != '"' || !value || word != *value) continue;
    for (++i; i < line.size() && line[i] != '"'; ++i)
      if (line[i] == '\\') ++i;
    if (i >= line.size()) return std::string_view::npos;
  }
  return std::string_view::npos;
}

std::vector<Line> commandLines(std::string_view text) {
  // Editors may start a UTF-8 file with a byte-order mark; it is not part of the first line.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<Line> out;
  std::istringstream lines{std::string(text)};
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    std::string content(trim(std::string_view(line).substr(0, commentStart(line))));
    auto [command, args] = firstWord(content);
    if (!command.empty()) out.push_back({number, std::move(command), std::move(args), std::move(content)});
  }
  return out;
}

bool changesTheGame(const std::string& command) {
  static const char* const kCommands[] = {"scene", "call",    "set",   "set-pref", "wipe-prefs", "network",
                                          "memory", "platform", "key", "spawn",    "tap"};
  return std::find(std::begin(kCommands), std::end(kCommands), command) != std::end(kCommands);
}

std::string where(const std::string& name, const Line& line) {
  return name + ":" + std::to_string(line.number) + ": " + shorten(line.text);
}

}  // namespace

int ScenarioResult::exitCode() const { return unrunnable || refused ? 2 : failed > 0 ? 1 : 0; }

ScenarioRunner::ScenarioRunner(Engine& engine, std::ostream& out) : engine_(engine), out_(out) {}

std::optional<std::string> ScenarioRunner::check(const std::string& text, const std::string& name, double frameTime) {
  Session dry(nullptr, true, frameTime);
  for (const Line& line : commandLines(text)) {
    const Outcome o = dry.execute(line.command, line.args);
    if (o.kind == Outcome::Malformed) return where(name, line) + ": malformed line: " + shorten(o.detail);
  }
  return std::nullopt;
}

bool ScenarioRunner::replayLine(Engine& engine, const std::string& line, std::string& problem) {
  const std::vector<Line> lines = commandLines(line);
  if (lines.size() != 1 || !changesTheGame(lines[0].command)) {
    problem = "\"" + shorten(line) + "\" is not a scenario line a replay runs";
    return false;
  }
  Session session(&engine, false, engine.config().frameTime, nullptr, nullptr, true);
  // A line that found nothing to act on did the same nothing when it was recorded.
  const Outcome o = session.execute(lines[0].command, lines[0].args);
  if (o.kind == Outcome::Malformed) {
    problem = "\"" + shorten(line) + "\": " + shorten(o.detail);
    return false;
  }
  return true;
}

ScenarioResult ScenarioRunner::run(const std::string& text, const std::string& name) {
  ScenarioResult result;
  // The whole file is read first: a line that cannot be understood stops the file before anything runs.
  if (auto problem = check(text, name, engine_.config().frameTime)) {
    out_ << *problem << "; the file is not run\n";
    result.unrunnable = true;
    return result;
  }
  Session session(&engine_, false, engine_.config().frameTime, &screenshot_, &stop_);
  for (const Line& line : commandLines(text)) {
    if (session.stopped()) {
      out_ << where(name, line) << ": not run: the run was stopped\n";
      break;
    }
    // A recording keeps the lines that change the game at the frames they came.
    if (changesTheGame(line.command)) PlayerInput::of(engine_).scenarioLine(line.text);
    const Outcome o = session.execute(line.command, line.args);
    if (o.kind == Outcome::Passed) ++result.passed;
    if (o.kind == Outcome::Failed) {
      ++result.failed;
      out_ << where(name, line) << ": FAILED: " << shorten(o.detail) << "\n";
    }
    if (o.kind == Outcome::Refused) {
      ++result.failed;
      result.refused = true;
      out_ << where(name, line) << ": REFUSED: " << o.detail << "; the run stops here\n";
      break;
    }
  }
  out_ << result.passed << " passed, " << result.failed << " failed\n";
  return result;
}

ScenarioResult ScenarioRunner::runFile(const std::string& path) {
  namespace fs = std::filesystem;
  const auto refuse = [&](const std::string& why) {
    out_ << "scenario file " << shorten(path) << ": " << why << "\n";
    ScenarioResult r;
    r.unrunnable = true;
    return r;
  };
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (!fs::exists(status)) return refuse("no such file");
  // A folder, a device or a pipe is never a scenario, and could be read without end.
  if (!fs::is_regular_file(status)) return refuse("not a regular file");
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec) return refuse("cannot be read (" + ec.message() + ")");
  if (size > kMaxFileBytes)
    return refuse("too large (" + std::to_string(size) + " bytes; a scenario has at most " +
                  std::to_string(kMaxFileBytes) + ")");
  std::ifstream in(path, std::ios::binary);
  std::string text(kMaxFileBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad() || (!in && !in.eof())) return refuse("cannot be read");
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kMaxFileBytes) return refuse("too large (it grew while being read)");
  return run(text, path);
}

}  // namespace tw
