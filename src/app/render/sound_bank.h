#pragma once
// The game's sounds, synthesised once at start-up: clips are names, and each
// name the game's scenes use is heard as a sound made for it (a click for
// buttons, a whoosh for the throw, a ratchet for the reload, a chime for a
// craft, a gulp for eating and drinking, a splash going into the sea and
// bubbles coming out, a swish for a panel opening or closing, a buzz for a
// refusal, a scrape for a tool taken out, a fanfare for a quest cleared,
// falling notes for a death, the shark's bite, a thud when it is hit and a
// sagging note when a thrust misses, and
// two loops: the sea and wind, and a quiet tune). A name is matched by the words it holds, so
// "btnsound" and "button click" are both clicks; any other name is a short
// tone whose pitch comes from the name.

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

class SoundBank {
 public:
  // Synthesise every sound at this sample rate (mono).
  explicit SoundBank(int sampleRate);

  // The samples of a clip, in [-1, 1].
  const std::vector<float>& sound(std::string_view clip);
  // The named sounds, in the order they were made (for tests and tools).
  static const std::vector<const char*>& names();

 private:
  int rate_;
  std::vector<std::vector<float>> named_;  // in names() order
  // Made on first use; a deque, so the samples of earlier tones stay where they are.
  std::deque<std::pair<std::string, std::vector<float>>> tones_;
};

}  // namespace tw
