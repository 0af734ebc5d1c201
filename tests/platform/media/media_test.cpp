// Media players record what they were asked to play.

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/media/animation_player.h"
#include "platform/media/audio_source.h"
#include "platform/media/line_renderer.h"
#include "platform/media/particle_system.h"
#include "support/engine_fixture.h"

namespace tw {
namespace {

// Each test builds objects in the fixture's scene, drives a media component through its public
// calls and reads back what it recorded: plays, the current clip, the playing flag or a line's
// points. Refused requests matter as much as accepted ones, so an empty sound name, an unknown
// clip or a disabled component has to return false and leave the record as it was.
class MediaTest : public test::EngineTest {};

TEST_F(MediaTest, OneShotsAreRecordedWithTheirVolume) {
  GameObject& rig = scene().create("rig");
  AudioSource& audio = rig.add<AudioSource>([](AudioSource& a) { a.volume = 0.5f; });
  GameObject& launcher = rig.addChild("launcher");
  // The launcher has no source of its own, so the lookup climbs to the rig and yields the same
  // component that audio names.
  AudioSource* found = launcher.getInParents<AudioSource>();
  ASSERT_EQ(found, &audio);

  EXPECT_TRUE(found->playOneShot("reload"));
  EXPECT_TRUE(found->playOneShot("splash", 0.5f));
  EXPECT_FALSE(found->playOneShot(""));
  audio.setEnabled(false);
  EXPECT_FALSE(found->playOneShot("reload"));

  ASSERT_EQ(audio.played().size(), 2u);
  // The recorded volume is the source's volume times the call's scale: 0.5 on its own for the
  // first shot, 0.5 * 0.5 = 0.25 for the second.
  EXPECT_FLOAT_EQ(audio.played()[0].volume, 0.5f);
  EXPECT_FLOAT_EQ(audio.played()[1].volume, 0.25f);
  EXPECT_EQ(audio.playCount("reload"), 1);
}

TEST_F(MediaTest, AnimationsPlayByNameWhenKnownAndEnabled) {
  AnimationPlayer& anim = scene().create("label").add<AnimationPlayer>([](AnimationPlayer& a) { a.clips = {"textanim"}; });
  EXPECT_TRUE(anim.play("textanim"));
  EXPECT_FALSE(anim.play("fire"));
  EXPECT_TRUE(log.contains("no clip \"fire\""));
  anim.setEnabled(false);
  EXPECT_FALSE(anim.play("textanim"));
  // Both refused plays leave the last accepted clip current.
  EXPECT_EQ(anim.current(), "textanim");
  EXPECT_EQ(anim.playCount("textanim"), 1);

  // With no clips listed, the player accepts a name it has never seen.
  AnimationPlayer& any = scene().create("any").add<AnimationPlayer>();
  EXPECT_TRUE(any.play("whatever"));
}

TEST_F(MediaTest, ParticlesPlayOnAwakeOnlyWhenAsked) {
  const Template splash{"splash", identityRotation(),
                        [](GameObject& root) { root.add<ParticleSystem>([](ParticleSystem& p) { p.playOnAwake = true; }); }};
  const Template still{"still", identityRotation(), [](GameObject& root) { root.add<ParticleSystem>(); }};
  ParticleSystem* a = scene().instantiate(splash, Vec3(0.0f), identityRotation()).get<ParticleSystem>();
  ParticleSystem* b = scene().instantiate(still, Vec3(0.0f), identityRotation()).get<ParticleSystem>();
  // No frame runs before these checks, so a play on awake must have started by the time
  // instantiate returns.
  EXPECT_TRUE(a->isPlaying());
  EXPECT_FALSE(b->isPlaying());
  b->play();
  b->stop();
  // Stopping clears the playing flag but keeps the count.
  EXPECT_EQ(b->playCount(), 1);
  EXPECT_FALSE(b->isPlaying());
}

TEST_F(MediaTest, LineHasTwoPointsAndReadsAsItsObject) {
  GameObject& hook = scene().create("hook");
  LineRenderer& line = hook.add<LineRenderer>();
  line.setPosition(0, Vec3(0.0f, 2.0f, 0.0f));
  line.setPosition(1, Vec3(0.0f, -1.0f, 9.0f));
  EXPECT_EQ(line.position(0), Vec3(0.0f, 2.0f, 0.0f));
  EXPECT_EQ(line.position(1), Vec3(0.0f, -1.0f, 9.0f));

  Ref<LineRenderer> ref(&line);
  EXPECT_EQ(FieldTraits<Ref<LineRenderer>>::read(ref).str(), "active");
  EXPECT_EQ(FieldTraits<Ref<LineRenderer>>::read(Ref<LineRenderer>()).str(), "none");
}

}  // namespace
}  // namespace tw
