// The UI model: gauges clamp, buttons call bound methods by name, queued
// pointer actions run in the input step, widget fields read as their state.

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_input.h"
#include "support/engine_fixture.h"

namespace tw {
namespace {

// Records each bound call with the number of frame ticks it had seen by then.
class UiProbe : public Behaviour<UiProbe> {
 public:
  static constexpr const char* kClassName = "UiProbe";
  static void describe(ClassBuilder<UiProbe>& b) {
    // What is named here can be reached by string: fields through classInfo(), methods through
    // addListener(). A method left out cannot be bound.
    b.field("label", &UiProbe::label)
        .field("gauge", &UiProbe::gauge)
        .field("button", &UiProbe::button)
        .method("Down", &UiProbe::Down)
        .method("Up", &UiProbe::Up)
        .method("Clicked", &UiProbe::Clicked)
        .method("Named", &UiProbe::Named);
  }
  // Counts frame ticks, so the number after the @ in a call tells whether it ran before or after
  // that frame's update.
  void update() override { ++ticks; }
  void Down() { calls.push_back("down@" + std::to_string(ticks)); }
  void Up() { calls.push_back("up@" + std::to_string(ticks)); }
  void Clicked() { calls.push_back("click@" + std::to_string(ticks)); }
  void Named(std::string name) { calls.push_back("named " + name); }

  // The three references start out empty, a state the field test reads before it assigns them.
  Ref<Text> label;
  Ref<Image> gauge;
  Ref<Button> button;
  int ticks = 0;
  std::vector<std::string> calls;
};

class UiTest : public test::EngineTest {
 protected:
  // Binds one listener by name to each of the button's events, so tests that count listeners or
  // calls start from one per event. The scene owns both objects; a test that destroys the probe
  // must not use the pointer afterwards.
  UiTest() {
    probe = &scene().create("probe").add<UiProbe>();
    GameObject& b = scene().create("throw");
    button = &b.add<Button>();
    button->onPress.addListener(*probe, "Down");
    button->onRelease.addListener(*probe, "Up");
    button->onClick.addListener(*probe, "Clicked");
  }
  UiProbe* probe;
  Button* button;
};

TEST_F(UiTest, FillAmountIsClampedOnEveryWrite) {
  struct Case {
    float written;
    float reads;
  };
  // NAN needs its own row because it compares false with both bounds, so a plain pair of
  // comparisons would let it through.
  const Case cases[] = {{0.5f, 0.5f}, {1.7f, 1.0f}, {-0.3f, 0.0f}, {NAN, 0.0f}, {1.0f, 1.0f}};
  Image& image = scene().create("bar").add<Image>();
  for (const Case& c : cases) {
    image.fillAmount = c.written;
    EXPECT_FLOAT_EQ(image.fillAmount, c.reads) << "wrote " << c.written;
  }
  image.fillAmount = 0.9f;
  // Adds to the value read back: 0.9 + 0.25 is held at 1, and so are the later sums. Unclamped,
  // the bar would reach 1.65.
  for (int i = 0; i < 3; ++i) image.fillAmount = image.fillAmount + 0.25f;
  EXPECT_FLOAT_EQ(image.fillAmount, 1.0f);
}

// A label is shown the same text every frame and only a different one may be
// written; every step below starts from the text the step before left. The
// change count moves with every text that differs, and with every new label,
// as writers that skip unchanged labels rely on it.
TEST_F(UiTest, ShowWritesALabelOnlyWhereItsTextDiffers) {
  // The counter is shared by all labels, so the checks compare it with an earlier reading and not
  // with a fixed number.
  const unsigned long before = Text::changes();
  Text& label = scene().create("label").add<Text>();
  EXPECT_EQ(Text::changes(), before + 1) << "a new label";
  struct Step {
    const char* shown;
    bool changes;
  };
  // A new label already holds the empty text, so the first step changes nothing. The two long
  // texts differ in their last character alone, and "4/6 " by a trailing space, so a comparison
  // that stops early or trims would miss them.
  const Step steps[] = {{"", false},    {"3/5", true}, {"3/5", false}, {"3/6", true},
                        {"4/6", true},  {"4/6 ", true}, {"4/6", true},  {"", true},
                        {"a longer text than fits in place", true},     {"a longer text than fits in placf", true},
                        {"x", true},    {"x", false}};
  for (const Step& s : steps) {
    const unsigned long count = Text::changes();
    label.show(s.shown);
    EXPECT_EQ(label.text(), s.shown);
    EXPECT_EQ(Text::changes(), count + (s.changes ? 1 : 0)) << "showing \"" << s.shown << '"';
  }
  // A write by name goes through the same setter.
  const FieldInfo& text = *Text::classInfo().field("text");
  const unsigned long count = Text::changes();
  EXPECT_TRUE(text.write(&label, "written over"));
  EXPECT_TRUE(text.read(&label).matches("written over"));
  // Succeeds although the text is the same: the result says the value was accepted, while the
  // count shows that nothing changed.
  EXPECT_TRUE(text.write(&label, "written over"));
  EXPECT_EQ(Text::changes(), count + 1);
  // Same length as the text written by name and different in the last letter, so show() must
  // compare with what that write left behind.
  label.show("written ovex");
  EXPECT_EQ(label.text(), "written ovex");
  EXPECT_EQ(Text::changes(), count + 2);
}

TEST_F(UiTest, PressReleaseAndClickCallBoundMethodsInOrder) {
  button->press();
  button->release();
  button->release();  // a release without a press is no click
  button->click();
  // The lone release still calls Up, but no Clicked follows. click() runs a whole press and
  // release, which gives the last three entries. No frame has run, hence @0 throughout.
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"down@0", "up@0", "click@0", "up@0", "down@0", "up@0", "click@0"}));
}

TEST_F(UiTest, AButtonThatIsNotUsableCallsNothing) {
  // Each entry switches off one condition for being usable when given true and restores it when
  // given false, so the conditions are tested one at a time.
  const std::vector<std::function<void(bool)>> blockers = {
      [&](bool on) { button->interactable = !on; },
      [&](bool on) { button->setEnabled(!on); },
      [&](bool on) { button->gameObject().setActive(!on); },
  };
  for (const auto& block : blockers) {
    block(true);
    button->click();
    EXPECT_FALSE(button->usable());
    block(false);
  }
  // Checked after the loop, so a single call from any of the blocked clicks fails it.
  EXPECT_TRUE(probe->calls.empty());
  EXPECT_TRUE(button->usable());
}

TEST_F(UiTest, BindingAnUnknownMethodIsOneErrorAndNoListener) {
  EXPECT_FALSE(button->onClick.addListener(*probe, "Missing"));
  EXPECT_EQ(log.count("Missing"), 1);
  // The one listener is the fixture's own; the failed binding left no empty entry.
  EXPECT_EQ(button->onClick.listenerCount(), 1u);
}

TEST_F(UiTest, AnEventTellsWhichClassAndMethodItCalls) {
  EXPECT_TRUE(button->onClick.calls("UiProbe", "Clicked"));
  EXPECT_FALSE(button->onClick.calls("UiProbe", "Down")) << "bound to the press, not the click";
  EXPECT_FALSE(button->onClick.calls("Button", "Clicked")) << "another class";
  scene().destroy(probe->gameObject());
  // The frame lets the destruction take effect before the event is asked again.
  frames(1);
  EXPECT_FALSE(button->onClick.calls("UiProbe", "Clicked")) << "the target is gone";
}

TEST_F(UiTest, AListenerCanPassAnArgumentToItsMethod) {
  Button& reward = scene().create("reward").add<Button>();
  reward.onClick.addListener(*probe, "Named", "wood");
  reward.click();
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"named wood"}));
  // The argument is part of what identifies a listener: the same class and method with another
  // argument does not match.
  EXPECT_TRUE(reward.onClick.calls("UiProbe", "Named", "wood"));
  EXPECT_FALSE(reward.onClick.calls("UiProbe", "Named", "grass"));
}

TEST_F(UiTest, ListenersOfDestroyedObjectsAreSkipped) {
  int plain = 0;
  // Added after the fixture's listener, so the click has to pass over the dead one to reach this
  // one. It has no target object whose destruction could silence it.
  button->onClick.addListener([&] { ++plain; });
  scene().destroy(probe->gameObject());
  frames(1);
  button->click();
  EXPECT_EQ(plain, 1);
}

TEST_F(UiTest, QueuedActionsRunInTheInputStepBeforeFrameTicks) {
  // Brings the tick count to 1. Actions run in the next frame's input step then log @1; after that
  // frame's update they would log @2.
  frames(1);
  UiInput::current().queue(*button, PointerAction::Press);
  UiInput::current().queue(*button, PointerAction::Release);
  GameObject& doomed = scene().create("doomed");
  // Its button is gone by the time the queue runs. The entry must be dropped and not left waiting,
  // which the pending count of 0 confirms.
  UiInput::current().queue(doomed.add<Button>(), PointerAction::Click);
  scene().destroy(doomed);
  frames(1);
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"down@1", "up@1", "click@1"}));
  EXPECT_EQ(UiInput::current().pending(), 0u);
}

TEST_F(UiTest, WidgetFieldsReadAndWriteAsTheirState) {
  const FieldInfo& label = *UiProbe::classInfo().field("label");
  const FieldInfo& gauge = *UiProbe::classInfo().field("gauge");
  const FieldInfo& btn = *UiProbe::classInfo().field("button");
  EXPECT_EQ(label.read(probe).str(), "none");
  EXPECT_EQ(gauge.read(probe).str(), "none");
  // An empty reference has no widget to write to, so the write is refused.
  EXPECT_FALSE(label.write(probe, "x"));

  GameObject& hud = scene().create("hud");
  probe->label = &hud.add<Text>([](Text& t) { t.show("Barrel+3"); });
  probe->gauge = &hud.add<Image>([](Image& i) { i.fillAmount = 0.25f; });
  probe->button = button;
  EXPECT_TRUE(label.read(probe).matches("Barrel+3"));
  EXPECT_TRUE(gauge.read(probe).matches("0.25"));
  EXPECT_TRUE(btn.read(probe).matches("interactable"));

  EXPECT_TRUE(label.write(probe, "Crate +1"));
  // Goes through the widget's own clamping, so 3 is accepted and reads back as 1.
  EXPECT_TRUE(gauge.write(probe, "3"));
  EXPECT_TRUE(btn.write(probe, "not-interactable"));
  // An unknown word is refused and leaves the button as the previous write set it.
  EXPECT_FALSE(btn.write(probe, "maybe"));
  EXPECT_EQ(probe->label->text(), "Crate +1");
  EXPECT_FLOAT_EQ(probe->gauge->fillAmount, 1.0f);
  EXPECT_FALSE(button->interactable);
}

TEST_F(UiTest, RectanglesNestInTheirParents) {
  GameObject& panel = scene().create("panel");
  panel.add<RectTransform>([](RectTransform& r) {
    r.anchor = Vec2(0.0f, 0.0f);
    // With a size of 400 x 200 the panel covers (0,0) to (400,200), so its corner sits on the
    // screen's.
    r.anchoredPosition = Vec2(200.0f, 100.0f);
    r.size = Vec2(400.0f, 200.0f);
  });
  GameObject& icon = panel.addChild("icon");
  RectTransform& rect = icon.add<RectTransform>([](RectTransform& r) {
    r.anchor = Vec2(1.0f, 1.0f);
    // From the panel's top-right corner (400,200) this puts the centre at (390,190); half the size
    // of 20 either way gives (380,180) to (400,200).
    r.anchoredPosition = Vec2(-10.0f, -10.0f);
    r.size = Vec2(20.0f, 20.0f);
  });
  const Rect r = rect.rectOn(Vec2(1280.0f, 720.0f));
  EXPECT_EQ(r.min, Vec2(380.0f, 180.0f));
  EXPECT_EQ(r.max, Vec2(400.0f, 200.0f));
  EXPECT_TRUE(r.contains(Vec2(390.0f, 190.0f)));
}

}  // namespace
}  // namespace tw
