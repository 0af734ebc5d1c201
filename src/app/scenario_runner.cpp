/*
 * Runs a text script against an engine, one command per line, and counts which expectations hold.
 * The run loop strips comments, splits off the command word and hands the rest to a Session, which
 * acts on the engine, its scene, the preference store or the device and answers with an Outcome.
 * The loop alone turns outcomes into tallies and printed lines. An ordinary failure lets the
 * script go on, while a malformed line or a refused scene ends it, since later lines would run on
 * a state the script did not intend.
 */
#include "app/scenario_runner.h"

#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/device/preference_store.h"

namespace tw {
namespace {

// Carriage return is in the set so that scripts with CRLF line ends parse the same. Text of
// nothing but blanks gives an empty string.
std::string trim(std::string_view s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(" \t\r");
  return std::string(s.substr(b, e - b + 1));
}

// Splits off the first word; the rest keeps its inner spaces.
std::pair<std::string, std::string> firstWord(std::string_view s) {
  // Trimming first means an empty first word can come from blank input alone, which callers rely
  // on to spot missing arguments. "set  A.b  1 2" gives "set" and "A.b  1 2".
  const std::string t = trim(s);
  const auto sp = t.find_first_of(" \t");
  if (sp == std::string::npos) return {t, {}};
  return {t.substr(0, sp), trim(std::string_view(t).substr(sp))};
}

std::optional<long> parseCount(const std::string& s) {
  auto n = parseNumber(s);
  if (!n || *n < 0 || *n != static_cast<double>(static_cast<long>(*n))) return std::nullopt;
  return static_cast<long>(*n);
}

// "Class.field" or "Class.field[3]".
struct FieldPath {
  std::string cls, member;
  std::optional<std::size_t> index;
};

// Splits at the first dot, and both sides must be non-empty. For "Gun.ammo[3]" the member starts
// as "ammo[3]" with the bracket at 4, so the index text is the 7 - 4 - 2 = 1 character "3". A
// bracket that opens the member or is not closed at its end makes the path invalid.
std::optional<FieldPath> parsePath(const std::string& text) {
  const auto dot = text.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) return std::nullopt;
  FieldPath p{text.substr(0, dot), text.substr(dot + 1), std::nullopt};
  if (const auto br = p.member.find('['); br != std::string::npos) {
    if (p.member.back() != ']' || br == 0) return std::nullopt;
    auto i = parseCount(p.member.substr(br + 1, p.member.size() - br - 2));
    if (!i) return std::nullopt;
    p.index = static_cast<std::size_t>(*i);
    // Cut the brackets off last, after the index has been read from them; the field lookup needs
    // the bare name.
    p.member.resize(br);
  }
  return p;
}

// What one line did: a pass, a failure with what was found, or a malformed line.
struct Outcome {
  // Done is for commands that act without checking anything and adds to neither tally. Refused
  // comes from the scene command and, like Malformed, ends the run.
  enum Kind { Done, Passed, Failed, Malformed, Refused } kind = Done;
  std::string detail;
};
Outcome done() { return {}; }
Outcome passed() { return {Outcome::Passed, {}}; }
Outcome failed(std::string d) { return {Outcome::Failed, std::move(d)}; }
Outcome malformed(std::string d) { return {Outcome::Malformed, std::move(d)}; }
// The found text is used on failure and dropped on a pass, so callers can build it without looking
// at the result first.
Outcome check(bool ok, std::string found) { return ok ? passed() : failed("found " + std::move(found)); }

// Carries out the commands of one run. It lives as long as the run because the log capture it
// holds must span lines: a message logged by one command is looked for by a later one.
class Session {
 public:
  Session(Engine& e) : engine_(e) {}

  // Names must match exactly. The arguments arrive with the comment removed and the ends trimmed,
  // and each command checks their form itself.
  Outcome execute(const std::string& command, const std::string& args) {
    if (command == "scene") return scene(args);
    if (command == "frames") return frames(args);
    if (command == "seconds") return seconds(args);
    if (command == "call") return call(args);
    if (command == "set") return setField(args);
    if (command == "expect") return expectField(args);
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
    return malformed("unknown command \"" + command + "\"");
  }

 private:
  Outcome scene(const std::string& args) {
    auto n = parseCount(args);
    if (!n) return malformed("scene takes a scene index");
    engine_.loadScene(static_cast<int>(*n));
    // An index that loads nothing shows up as no pending load, so this is asked before a frame is
    // run.
    if (!engine_.sceneLoadPending()) return failed("no scene with index " + args);
    engine_.runFrames(1);  // the load happens at the end of this frame
    // Checked between the two frames, so a refused scene never gets its first frame.
    if (engine_.scene().refused()) return {Outcome::Refused, engine_.scene().refusal()};
    engine_.runFrames(1);  // the scene's first frame
    return done();
  }

  Outcome frames(const std::string& args) {
    auto n = parseCount(args);
    if (!n) return malformed("frames takes a whole number");
    engine_.runFrames(static_cast<int>(*n));
    return done();
  }

  // Unlike a frame count, the time may have a fraction.
  Outcome seconds(const std::string& args) {
    auto s = parseNumber(args);
    if (!s || *s < 0) return malformed("seconds takes a number of seconds");
    engine_.runSeconds(*s);
    return done();
  }

  // The class, its registration table and the component a path refers to.
  struct Target {
    const ClassInfo* info = nullptr;
    Component* component = nullptr;
  };
  // Finds the class first and then a component of it in the current scene, on every call, so no
  // pointer is kept across a scene change. With needInstance false a missing component is no error
  // and the target's component stays null.
  std::optional<Target> target(const std::string& cls, bool needInstance, std::string& error) {
    Target t;
    t.info = ClassInfo::find(cls);
    if (!t.info) {
      error = "no component class \"" + cls + "\"";
      return std::nullopt;
    }
    t.component = engine_.scene().findComponent(*t.info, true);
    if (needInstance && !t.component) {
      error = "no " + cls + " in the scene";
      return std::nullopt;
    }
    return t;
  }

  Outcome call(const std::string& args) {
    // Everything after the path is a single argument, inner spaces included; it is empty when the
    // line gives none.
    auto [path, argument] = firstWord(args);
    const auto dot = path.find('.');
    if (dot == std::string::npos) return malformed("call takes Class.method [argument]");
    std::string error;
    auto t = target(path.substr(0, dot), true, error);
    if (!t) return failed(error);
    const std::string method = path.substr(dot + 1);
    const MethodInfo* m = t->info->method(method);
    if (!m) return failed(t->info->name() + " has no method \"" + method + "\"");
    // A false return is reported as an argument that does not fit, not as a malformed line, so the
    // script continues.
    if (!m->call(*t->component, argument)) return failed("argument \"" + argument + "\" does not fit " + path);
    return done();
  }

  // Resolves the field of a set/expect line; nullptr with `error` set when it cannot.
  const FieldInfo* field(const FieldPath& p, Target& t, std::string& error) {
    // No instance is demanded yet, because a class-wide field can be used without one. Whether
    // that applies is known once the field is found, hence the later check.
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
    // A field without readAt cannot be indexed; this also lets expectField call readAt without
    // testing it.
    if (p.index && !f->readAt) {
      error = p.cls + "." + p.member + " is not a list";
      return nullptr;
    }
    return f;
  }

  Outcome setField(const std::string& args) {
    auto [pathText, value] = firstWord(args);
    auto p = parsePath(pathText);
    // An empty value is malformed, so a script cannot set a field to empty text this way.
    if (!p || value.empty()) return malformed("set takes Class.field VALUE");
    Target t;
    std::string error;
    const FieldInfo* f = field(*p, t, error);
    if (!f) return failed(error);
    // The component may be null here, when the field is class-wide.
    const bool ok = p->index ? f->writeAt(t.component, *p->index, value) : f->write(t.component, value);
    if (!ok) return failed("cannot set " + pathText + " to \"" + value + "\"");
    return done();
  }

  Outcome expectField(const std::string& args) {
    auto [pathText, value] = firstWord(args);
    auto p = parsePath(pathText);
    if (!p || value.empty()) return malformed("expect takes Class.field VALUE");
    Target t;
    std::string error;
    const FieldInfo* f = field(*p, t, error);
    if (!f) return failed(error);
    // An index with no entry is a failure that reports the list's size, so the script's author can
    // see how far off it was.
    if (p->index) {
      auto v = f->readAt(t.component, *p->index);
      if (!v) return failed("no entry " + std::to_string(*p->index) + " (the list has " +
                            std::to_string(f->size(t.component)) + ")");
      return check(v->matches(value), v->str());
    }
    const FieldValue v = f->read(t.component);
    return check(v.matches(value), v.str());
  }

  // Looks the store up afresh for each command; on null the error is filled in for the caller to
  // report.
  PreferenceStore* store(std::string& error) {
    PreferenceStore* s = PreferenceStore::current();
    if (!s) error = "no preference store is running";
    return s;
  }

  Outcome setPref(const std::string& args) {
    auto [key, value] = firstWord(args);
    auto v = parseNumber(value);
    if (key.empty() || !v) return malformed("set-pref takes KEY INTEGER");
    std::string error;
    PreferenceStore* s = store(error);
    if (!s) return failed(error);
    s->setInt(key, static_cast<std::int32_t>(*v));
    return done();
  }

  // The comparison goes by the value read, so expecting 0 also passes for a key that was never
  // written. Use expect-absent to tell the two apart.
  Outcome expectPref(const std::string& args) {
    auto [key, value] = firstWord(args);
    auto v = parseNumber(value);
    if (key.empty() || !v) return malformed("expect-pref takes KEY INTEGER");
    std::string error;
    PreferenceStore* s = store(error);
    if (!s) return failed(error);
    const std::int32_t found = s->getInt(key);
    return check(found == static_cast<std::int32_t>(*v), s->hasKey(key) ? std::to_string(found) : "absent (reads 0)");
  }

  Outcome expectAbsent(const std::string& args) {
    if (args.empty() || args.find(' ') != std::string::npos) return malformed("expect-absent takes KEY");
    std::string error;
    PreferenceStore* s = store(error);
    if (!s) return failed(error);
    return check(!s->hasKey(args), std::to_string(s->getInt(args)));
  }

  Outcome wipePrefs(const std::string& args) {
    if (!args.empty()) return malformed("wipe-prefs takes nothing");
    std::string error;
    PreferenceStore* s = store(error);
    if (!s) return failed(error);
    s->deleteAll();
    return done();
  }

  Outcome expectLog(const std::string& args) {
    if (args.empty()) return malformed("expect-log takes TEXT");
    const bool found = capture_.contains(args);
    // Copied before the clear below, which drops the lines it quotes.
    std::string last = capture_.lines().empty() ? "no line" : "last line \"" + capture_.lines().back().text + "\"";
    // Cleared on a pass and on a failure alike, so each expect-log sees just what was logged since
    // the one before. A message logged once satisfies one expectation; repeating the line fails.
    capture_.clear();
    return check(found, last);
  }

  Outcome expectTimescale(const std::string& args) {
    auto v = parseNumber(args);
    if (!v) return malformed("expect-timescale takes a number");
    // The tolerance absorbs float rounding: against a scale of 0.5, 0.50005 passes and 0.5002
    // fails.
    return check(std::abs(*v - engine_.timeScale()) <= 1e-4, FieldValue::ofNumber(engine_.timeScale()).str());
  }

  Outcome expectCount(const std::string& args) {
    auto [tag, count] = firstWord(args);
    auto n = parseCount(count);
    if (tag.empty() || !n) return malformed("expect-count takes TAG N");
    const std::size_t found = engine_.scene().countWithTag(tag);
    return check(found == static_cast<std::size_t>(*n), std::to_string(found));
  }

  Outcome network(const std::string& args) {
    // Has no value until the parser succeeds, so it must not be read before that check.
    NetworkMode mode;
    if (!parseNetworkMode(args, mode)) return malformed("network takes online, offline or auto");
    Device::current().setNetworkMode(mode);
    return done();
  }

  Outcome memory(const std::string& args) {
    auto mb = parseCount(args);
    // Zero is a valid count elsewhere but not a memory size.
    if (!mb || *mb == 0) return malformed("memory takes a size in MB");
    Device::current().setSystemMemoryMB(static_cast<int>(*mb));
    return done();
  }

  Outcome platform(const std::string& args) {
    PlatformKind kind;
    if (!parsePlatformKind(args, kind)) return malformed("platform takes android, ios or desktop");
    Device::current().setPlatform(kind);
    return done();
  }

  Outcome key(const std::string& args) {
    if (args.empty() || args.find(' ') != std::string::npos) return malformed("key takes a key name");
    // Queues the press and runs no frame; the script needs a later command that does. The name
    // itself is not checked here.
    engine_.input().queueKeyDown(args);
    return done();
  }

  Outcome spawn(const std::string& args) {
    std::istringstream in(args);
    std::string name, extra;
    float x, y, z;
    // The second read has to fail: "Crate 1 2 3 4" leaves "4" over and is malformed, as is a line
    // with a coordinate missing.
    if (!(in >> name >> x >> y >> z) || (in >> extra)) return malformed("spawn takes TEMPLATE X Y Z");
    const Template* t = Templates::find(name);
    if (!t) return failed("no template \"" + name + "\"");
    // The line gives a position alone; the rotation comes from the template.
    engine_.scene().instantiate(*t, Vec3(x, y, z), t->rotation);
    return done();
  }

  Engine& engine_;
  LogCapture capture_;
};

}  // namespace

ScenarioRunner::ScenarioRunner(Engine& engine, std::ostream& out) : engine_(engine), out_(out) {}

// Runs the script to its end or to the first line that stops it, and prints the totals in both
// cases. Each call starts a new Session, so log lines captured in one run are not seen by the
// next.
ScenarioResult ScenarioRunner::run(const std::string& text, const std::string& name) {
  ScenarioResult result;
  Session session(engine_);
  std::istringstream lines(text);
  std::string line;
  // The number goes up in the loop header, so blank and comment lines count too and reports match
  // the file.
  for (int number = 1; std::getline(lines, line); ++number) {
    // A # starts a comment anywhere in the line, even inside a value. Without one, find gives npos
    // and substr takes the whole line.
    std::string content = line.substr(0, line.find('#'));
    auto [command, args] = firstWord(content);
    if (command.empty()) continue;
    const Outcome o = session.execute(command, args);
    const std::string where = name + ":" + std::to_string(number) + ": " + trim(content);
    switch (o.kind) {
      case Outcome::Done:
        break;
      case Outcome::Passed:
        ++result.passed;
        break;
      case Outcome::Failed:
        // The run continues after this, so one pass can report several failures.
        ++result.failed;
        out_ << where << ": FAILED: " << o.detail << "\n";
        break;
      case Outcome::Malformed:
        ++result.failed;
        result.malformed = true;
        out_ << where << ": malformed line: " << o.detail << "; the run stops here\n";
        break;
      case Outcome::Refused:
        ++result.failed;
        result.refused = true;
        out_ << where << ": REFUSED: " << o.detail << "; the run stops here\n";
        break;
    }
    // The breaks above leave the switch and not the loop, so the stop is made here.
    if (result.malformed || result.refused) break;
  }
  out_ << result.passed << " passed, " << result.failed << " failed\n";
  return result;
}

ScenarioResult ScenarioRunner::runFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    out_ << "cannot read scenario file " << path << "\n0 passed, 1 failed\n";
    // An unreadable file counts as one failure, in step with the totals printed above, so it
    // cannot pass for an empty script.
    return ScenarioResult{0, 1, true};
  }
  std::stringstream text;
  // An empty file leaves the text empty, and the run then reports 0 passed, 0 failed.
  text << in.rdbuf();
  return run(text.str(), path);
}

}  // namespace tw
