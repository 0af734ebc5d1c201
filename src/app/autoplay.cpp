#include "app/autoplay.h"

#include <ostream>

#include "game/flow/mainmenu.h"
#include "game/hook/collideandgetobjectback.h"
#include "game/hook/instantiatehook.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/device/device.h"
#include "platform/device/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/pointer_hit.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_input.h"

namespace tw {
namespace {
// The scene's throw button is found by its object's name, as a player finds it by its look.
constexpr const char* kThrowButton = "throw button";
// After a hook comes back the bot looks at the catch for a moment before the next throw.
constexpr double kRestSeconds = 0.5;
}  // namespace

Autoplay::Autoplay(Engine& engine, std::ostream& out) : engine_(engine), out_(out) {}

Button* Autoplay::throwButton() {
  for (Button* b : engine_.scene().findComponents<Button>())
    if (b->gameObject().name() == kThrowButton && b->usable()) return b;
  return nullptr;
}

Button* Autoplay::reachableButton(std::string_view className, std::string_view method) {
  const Device& device = Device::of(engine_);
  const Vec2 screen(float(device.screenWidth()), float(device.screenHeight()));
  const Scene& scene = engine_.scene();
  for (Button* b : scene.findComponents<Button>()) {
    if (!b->usable() || !b->onClick.calls(className, method)) continue;
    const RectTransform* rect = b->gameObject().get<RectTransform>();
    if (rect && buttonAtPointer(scene, screen, rect->rectOn(screen).centre()) == b) return b;
  }
  return nullptr;
}

// A player taps continue when it is offered, else start, once nothing covers
// the button (the splash and the connecting screen do until the gate opens),
// and then waits for the game to load.
bool Autoplay::inMenu() {
  MainMenu* menu = engine_.scene().findComponent<MainMenu>();
  if (!menu) return false;
  if (menu == chosenIn_.get()) return true;
  Button* b = reachableButton("MainMenu", "continuegame");
  if (!b) b = reachableButton("MainMenu", "startgame");
  if (!b) return true;
  UiInput::current().queue(*b, PointerAction::Click);
  chosenIn_ = menu;
  out_ << "autoplay: " << b->gameObject().name() << " at " << static_cast<int>(engine_.time()) << " s\n";
  return true;
}

void Autoplay::beforeFrame() {
  if (inMenu()) return;
  const double now = engine_.time();
  const bool hookOut = engine_.scene().anyComponent<Collideandgetobjectback>(true);
  switch (phase_) {
    case Phase::Idle:
      if (hookOut || !engine_.scene().anyComponent<InstantiateHook>()) return;
      if (Button* b = throwButton()) {
        UiInput::current().queue(*b, PointerAction::Press);
        totalsAtThrow_ = totals();
        phase_ = Phase::Charging;
        phaseEnds_ = now + Random::range(0.3f, 1.2f);
      }
      return;
    case Phase::Charging:
      if (now < phaseEnds_) return;
      if (Button* b = throwButton()) UiInput::current().queue(*b, PointerAction::Release);
      ++throws_;
      phase_ = Phase::HookOut;
      return;
    case Phase::HookOut:
      if (hookOut) return;
      reportCatch();
      phase_ = Phase::Resting;
      phaseEnds_ = now + kRestSeconds;
      return;
    case Phase::Resting:
      if (now >= phaseEnds_) phase_ = Phase::Idle;
      return;
  }
}

std::array<std::int32_t, kResourceKinds.size()> Autoplay::totals() const {
  std::array<std::int32_t, kResourceKinds.size()> t{};
  if (const PreferenceStore* store = PreferenceStore::current())
    for (std::size_t i = 0; i < kResourceKinds.size(); ++i) t[i] = store->getInt(kResourceKinds[i].key);
  return t;
}

void Autoplay::reportCatch() {
  const auto now = totals();
  std::string caught;
  for (std::size_t i = 0; i < kResourceKinds.size(); ++i)
    if (now[i] > totalsAtThrow_[i])
      caught.append(" ").append(kResourceKinds[i].key).append("+").append(std::to_string(now[i] - totalsAtThrow_[i]));
  out_ << "autoplay: throw " << throws_ << " at " << static_cast<long long>(engine_.time()) << " s:"
       << (caught.empty() ? " nothing caught" : caught) << '\n';
}

void Autoplay::summary() {
  out_ << "autoplay: " << throws_ << " throws;";
  if (PreferenceStore* store = PreferenceStore::current())
    for (const ResourceKind& k : kResourceKinds)
      if (const std::int32_t n = store->getInt(k.key)) out_ << ' ' << k.key << '=' << n;
  out_ << '\n';
}

}  // namespace tw
