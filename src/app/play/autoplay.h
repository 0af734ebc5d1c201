#pragma once
// A bot that plays the game the way a player does: it sees what is on the
// screen and in the world (buttons, gauges, labels, debris, the shark) and
// acts only through a player's inputs, handed to PlayerInput as a front end
// hands them (so a recording of its game plays back without it): taps on
// buttons the pointer reaches, holding and letting go of the throw button,
// turning the view and walking with the joystick. It changes nothing else.
//
// In the menu it continues a saved game (or starts a new one when none is
// left to play). In a game, by priority: it leaves a paused or cleared
// screen, fends off a biting shark with the spear (walking to the raft's
// edge and looking at it), consumes when a vital runs low (or asks for a
// rewarded video when it has nothing to consume), crafts, converts and builds
// as its plan says (autoplay_plan.h), asks for a video when it has made no
// progress for a long while, and otherwise throws the hook: it turns toward
// the line through the debris worth most and charges the force bar for the
// distance it has learnt from its own throws.
//
// It prints one line per event that matters (quest done, craft, shark driven
// off, low vital, consumption, video), optionally one per throw, a progress
// line when asked, and a summary that tells this run's catch from the stored
// totals. It uses no random numbers of its own: a run follows from its seed.
//
// Its parts: autoplay.cpp the frame and the choice of what to do next,
// autoplay_seeing.cpp what it reads off the screen and the world,
// autoplay_aiming.cpp turning, walking and the throw, autoplay_report.cpp its lines.

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "app/play/autoplay_plan.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace tw {
class Button;
class Engine;
class MainMenu;
class PreferenceStore;
class Scene;

struct AutoplayOptions {
  bool reportThrows = false;  // one line per throw with its catch
  // A simple player instead of the full bot: it turns only toward the nearest
  // piece (else straight ahead) and always throws at full charge; it crafts
  // and builds as soon as it can, as the full bot does.
  bool novice = false;
};

class Autoplay {
 public:
  Autoplay(Engine& engine, std::ostream& out, AutoplayOptions options = {});
  // Decide this frame's inputs; call before each frame.
  void beforeFrame();
  // One line: game time, quests done, throws and catch, resources and vitals.
  void progress();
  // The end: this run's catch, the stored totals, crafts, the shark and videos.
  void summary();

  // The tenth quest is done.
  bool done() const { return questsDone_ >= 10; }
  // The player has failed; failure() says how.
  bool failed() const { return !failure_.empty(); }
  const std::string& failure() const { return failure_; }
  int questsDone() const { return questsDone_; }
  // A game scene has been played (the menu let it start one).
  bool reachedAGame() const { return questsAtStart_ >= 0; }
  int throws() const { return throws_; }

 private:
  enum class Fishing { Idle, Aiming, Charging, HookOut, Resting };
  struct Vitals {
    float health = 1, thirst = 1, hunger = 1;
    bool known = false;
  };
  struct SharkAttack {
    double start = 0;
    double bitten = 0;  // seconds the blood showed
    bool drivenOff = false;
  };

  // ---- seeing ----
  Scene& scene() const;
  double now() const;       // game time
  double clock() const;     // the run's clock (counts paused time)
  Vec2 screen() const;
  bool reachable(const Button& b) const;
  // A usable button the pointer reaches whose click (or press) calls className.method.
  Button* control(std::string_view className, std::string_view method, std::string_view argument = {}) const;
  Button* namedControl(std::string_view name) const;
  bool inventoryOpen() const;
  PlanInput planInput() const;
  Vitals vitals() const;

  // ---- acting ----
  void tap(Button& b);
  void wait(double seconds) { waitUntil_ = clock() + seconds; }
  void turnToward(const Vec3& direction, float pitchDownDegrees);
  void walk(bool forward);

  // ---- the parts of a frame ----
  bool inMenu();
  void enterGame();
  void observe();
  bool leaveScreens();
  bool defend();
  bool keepAlive();
  bool followPlan();
  bool pressInInventory(std::string_view className, std::string_view method, std::string_view argument = {});
  bool closeInventory();
  bool build();
  bool askForVideo(int kind, const char* why);
  bool takeOutHook();
  void fish();
  void aim();
  void reportThrow();
  void event(const std::string& line);

  Engine& engine_;
  std::ostream& out_;
  AutoplayOptions options_;
  double waitUntil_ = 0;
  Ref<MainMenu> chosenIn_;
  bool inGame_ = false;
  std::string failure_;
  int questsDone_ = 0;
  int questsAtStart_ = -1;
  int hammers_ = 0, spears_ = 0;
  double lastProgress_ = 0;  // game time of the last quest or craft

  // Fishing.
  Fishing fishing_ = Fishing::Idle;
  double phaseEnds_ = 0;
  float wantFill_ = 1;
  Vec3 aimDirection_{0.0f, 0.0f, 1.0f};
  double thrownAt_ = 0;
  float thrownFill_ = 0;
  float reached_ = 0;  // farthest the hook got from the launcher on this throw
  double sumFillDistance_ = 0, sumFillSquared_ = 0;
  int throws_ = 0;
  Counts atRelease_{};
  Counts caught_{};

  // Building and inventory work.
  bool building_ = false;
  double buildStarted_ = 0;
  int buildQuests_ = 0;  // quests done when the build was pressed
  std::string inventoryWant_;  // the method the open inventory is for
  int inventoryTries_ = 0;
  double errandStarted_ = 0;
  double openedAt_ = -1e9;  // when the inventory's button was last tapped
  double errandsFrom_ = 0;  // after an errand that failed, the next waits until then
  std::array<int, 4> conversions_{};  // wood, grass, hammers and spears made this run
  std::array<double, kResourceKinds.size()> videoAskedAt_{};
  int videosAsked_ = 0, videosGranted_ = 0, noVideo_ = 0;
  int noVideoStreak_ = 0;  // asks in a row that found no video
  int videoKind_ = -1;
  int videoHadBefore_ = 0;
  double videoUntil_ = 0;

  // Survival.
  std::array<bool, 3> low_{};
  std::array<int, 3> consumed_{};
  std::array<double, 3> consumedAt_{};

  // The shark.
  bool sharkNear_ = false;
  SharkAttack attack_;
  std::vector<SharkAttack> attacks_;
  Vec3 home_{0.0f};
  bool walking_ = false;
  double thrustAt_ = 0;
};

}  // namespace tw
