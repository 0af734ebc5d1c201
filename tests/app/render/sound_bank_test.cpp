// The synthesised sounds of the game's clips.

#include "app/render/sound_bank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace tw {
namespace {

// Checks sounds by loudness, length and identity, the last by comparing the addresses of the
// vectors the bank returns. Peak takes the largest absolute sample, so negative swings count, and
// an empty sound gives 0 and fails the audible check.
float peak(const std::vector<float>& samples) {
  float p = 0.0f;
  for (float s : samples) p = std::max(p, std::abs(s));
  return p;
}

TEST(SoundBankTest, EveryClipOfTheGameHasItsOwnAudibleSound) {
  SoundBank bank(48000);
  // The clips the game's scenes play, each with the sound it must get.
  const std::pair<const char*, const char*> clips[] = {
      {"btnsound", "click"},      {"firesound", "whoosh"}, {"loadsound", "ratchet"},      {"equipsound", "chime"},
      {"usesound", "gulp"},       {"watersplash", "splash"}, {"wateremergeout", "bubbles"},
      {"inventory open", "page"}, {"panel close", "close"},  {"refusal", "refusal"},         {"tool draw", "draw"},
      {"cleared fanfare", "fanfare"}, {"death", "death"},   {"shark bite", "bite"},         {"shark hit thud", "thud"},
      {"spear miss", "miss"},
      {"sea and wind ambience", "ambience"},                {"raft music", "music"},
  };
  // Holds addresses, not samples: two clips sharing one sound would leave 17 entries for the 18
  // rows.
  std::set<const std::vector<float>*> distinct;
  for (const auto& [clip, name] : clips) {
    SCOPED_TRACE(clip);
    const std::vector<float>& sound = bank.sound(clip);
    EXPECT_EQ(&sound, &bank.sound(name)) << "matched by the word it holds";
    EXPECT_GT(peak(sound), 0.2f) << "audible";
    EXPECT_LE(peak(sound), 1.0f);
    // 48000 / 50 is 960, so a sound needs at least 961 samples.
    EXPECT_GT(sound.size(), 48000u / 50) << "long enough to hear";
    distinct.insert(&sound);
  }
  EXPECT_EQ(distinct.size(), std::size(clips));
  // A sound name added to the bank without a row above fails here.
  EXPECT_EQ(SoundBank::names().size(), std::size(clips));
}

TEST(SoundBankTest, AnyOtherClipIsASteadyToneOfItsOwn) {
  SoundBank bank(22050);
  const std::vector<float>& a = bank.sound("sharkroar");
  EXPECT_GT(peak(a), 0.2f);
  EXPECT_EQ(&a, &bank.sound("sharkroar"));
  // Compares the samples themselves, unlike the address checks around it.
  EXPECT_NE(bank.sound("sharkroar"), bank.sound("thunder"));
  // The reference was taken before the thunder tone was made, so the bank's storage must not move
  // existing sounds when it grows.
  EXPECT_EQ(&a, &bank.sound("sharkroar")) << "earlier tones stay put as others are made";
}

}  // namespace
}  // namespace tw
