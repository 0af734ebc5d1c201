#include "app/render/sound_bank.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <functional>

namespace tw {
namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr float kPeak = 0.9f;

// What each sound is made from; the words a clip's name may hold to get it.
enum class Kind {
  Click, Whoosh, Ratchet, Chime, Gulp, Splash, Bubbles,
  Page, Close, Buzz, Draw, Fanfare, Death, Bite, Thud, Miss, Sea, Music
};
struct Named {
  const char* name;
  Kind kind;
  std::vector<const char*> words;
};
const std::vector<Named>& table() {
  static const std::vector<Named> t = {
      // Looked up first, so that their names win over the words below.
      {"ambience", Kind::Sea, {"ambience"}},
      {"music", Kind::Music, {"music"}},
      {"page", Kind::Page, {"open", "page"}},
      {"close", Kind::Close, {"close"}},
      {"refusal", Kind::Buzz, {"refusal"}},
      {"draw", Kind::Draw, {"draw"}},
      {"fanfare", Kind::Fanfare, {"fanfare"}},
      {"death", Kind::Death, {"death"}},
      {"bite", Kind::Bite, {"bite"}},
      {"thud", Kind::Thud, {"thud"}},
      {"miss", Kind::Miss, {"miss"}},
      {"click", Kind::Click, {"btn", "button", "click"}},
      {"whoosh", Kind::Whoosh, {"fire", "throw", "thrust", "whoosh"}},
      {"ratchet", Kind::Ratchet, {"load", "reel", "ratchet"}},
      {"chime", Kind::Chime, {"equip", "craft", "chime", "build"}},
      {"gulp", Kind::Gulp, {"use", "drink", "eat", "gulp"}},
      {"splash", Kind::Splash, {"splash", "splesh", "plunge"}},
      {"bubbles", Kind::Bubbles, {"emerge", "bubble", "drown"}},
  };
  return t;
}

// A steady noise source, so every run sounds the same.
class Noise {
 public:
  float next() {
    state_ = state_ * 1664525u + 1013904223u;
    return float(state_ >> 8) / float(1u << 23) - 1.0f;
  }

 private:
  std::uint32_t state_ = 22222u;
};

std::vector<float> make(Kind kind, int rate) {
  const auto samples = [rate](float seconds) { return std::vector<float>(std::size_t(seconds * float(rate))); };
  Noise noise;
  std::vector<float> out;
  switch (kind) {
    case Kind::Click: {  // a short tick with a little body
      out = samples(0.06f);
      for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / float(rate);
        out[i] = (0.6f * std::sin(kTwoPi * 1800.0f * t) + 0.4f * noise.next()) * std::exp(-t * 90.0f);
      }
      break;
    }
    case Kind::Whoosh: {  // noise through a low-pass that opens and closes
      out = samples(0.45f);
      float low = 0.0f;
      for (std::size_t i = 0; i < out.size(); ++i) {
        const float u = float(i) / float(out.size());
        const float envelope = std::sin(3.14159f * u);
        const float k = 0.02f + 0.25f * envelope;
        low += k * (noise.next() - low);
        out[i] = low * envelope * 2.5f;
      }
      break;
    }
    case Kind::Ratchet: {  // six clicks, quicker and quicker
      out = samples(0.35f);
      float at = 0.0f, gap = 0.07f;
      for (int click = 0; click < 6; ++click, at += gap, gap *= 0.85f)
        for (std::size_t i = std::size_t(at * float(rate)); i < out.size(); ++i) {
          const float t = float(i) / float(rate) - at;
          if (t > 0.02f) break;
          out[i] += (0.5f * std::sin(kTwoPi * 2600.0f * t) + 0.5f * noise.next()) * std::exp(-t * 250.0f);
        }
      break;
    }
    case Kind::Chime: {  // two bell notes, a third apart
      out = samples(0.7f);
      for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / float(rate);
        float v = 0.5f * std::sin(kTwoPi * 1046.5f * t) * std::exp(-t * 6.0f);
        if (t > 0.12f) v += 0.5f * std::sin(kTwoPi * 1318.5f * (t - 0.12f)) * std::exp(-(t - 0.12f) * 6.0f);
        out[i] = v;
      }
      break;
    }
    case Kind::Gulp: {  // two falling blobs of sound
      out = samples(0.4f);
      float phase = 0.0f;
      for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / float(rate);
        const float local = std::fmod(t, 0.2f);
        phase += kTwoPi * (320.0f - 900.0f * local) / float(rate);
        out[i] = std::sin(phase) * std::sin(3.14159f * local / 0.2f) * 0.8f;
      }
      break;
    }
    case Kind::Splash: {  // a burst of bright noise settling into a hiss
      out = samples(0.7f);
      float low = 0.0f;
      for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / float(rate);
        low += 0.3f * (noise.next() - low);
        out[i] = low * (std::exp(-t * 7.0f) * 1.6f + 0.1f * std::exp(-t * 2.0f));
      }
      break;
    }
    case Kind::Bubbles: {  // rising chirps
      out = samples(0.6f);
      for (int bubble = 0; bubble < 7; ++bubble) {
        const float at = 0.08f * float(bubble), pitch = 500.0f + 180.0f * float((bubble * 5) % 7);
        float phase = 0.0f;
        for (std::size_t i = std::size_t(at * float(rate)); i < out.size(); ++i) {
          const float t = float(i) / float(rate) - at;
          if (t > 0.06f) break;
          phase += kTwoPi * pitch * (1.0f + 8.0f * t) / float(rate);
          out[i] += 0.5f * std::sin(phase) * std::sin(3.14159f * t / 0.06f);
        }
      }
      break;
    }
    case Kind::Page:    // a soft swish that rises: a panel opening
    case Kind::Close: {  // and one that falls: a panel put away
      out = samples(0.22f);
      float low = 0.0f;
      for (std::size_t i = 0; i < out.size(); ++i) {
        const float u = float(i) / float(out.size());
        const float k = kind == Kind::Page ? 0.05f + 0.3f * u : 0.35f - 0.3f * u;
        low += k * (noise.next() - low);
        out[i] = low * std::sin(3.14159f * u) * std::exp(-u * 2.0f);
      }
      break;
    }
    case Kind::Buzz: {  // two low, rough notes: not this
      out = samples(0.32f);
      for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / float(rate);
        const float f = t < 0.15f ? 190.0f : 150.0f;
        const float square = std::sin(kTwoPi * f * t) > 0.0f ? 1.0f : -1.0f;
        out[i] = square * 0.5f * (std::fmod(t, 0.16f) < 0.13f ? 1.0f : 0.0f) * std::exp(-std::fmod(t, 0.16f) * 8.0f);
      }
      break;
    }
    case Kind::Draw: {  // a tool taken out: a short metallic scrape and ring
      out = samples(0.35f);
      float low = 0.0f;
      for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / float(rate);
        low += 0.5f * (noise.next() - low);
        out[i] = low * 0.6f * std::exp(-t * 25.0f) + 0.4f * std::sin(kTwoPi * 2200.0f * t) * std::exp(-t * 10.0f);
      }
      break;
    }
    case Kind::Fanfare: {  // four notes up, the last held
      out = samples(1.3f);
      const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
      for (int n = 0; n < 4; ++n) {
        const float at = 0.14f * float(n), length = n == 3 ? 0.85f : 0.2f;
        for (std::size_t i = std::size_t(at * float(rate)); i < out.size(); ++i) {
          const float t = float(i) / float(rate) - at;
          if (t > length) break;
          const float f = notes[n];
          out[i] += (0.6f * std::sin(kTwoPi * f * t) + 0.25f * std::sin(kTwoPi * 2.0f * f * t)) * std::exp(-t * 3.0f) *
                    std::min(1.0f, t * 200.0f);
        }
      }
      break;
    }
    case Kind::Death: {  // three falling notes, slow
      out = samples(1.4f);
      const float notes[] = {392.0f, 311.13f, 233.08f};
      for (int n = 0; n < 3; ++n) {
        const float at = 0.4f * float(n);
        for (std::size_t i = std::size_t(at * float(rate)); i < out.size(); ++i) {
          const float t = float(i) / float(rate) - at;
          if (t > 0.6f) break;
          out[i] += 0.6f * std::sin(kTwoPi * notes[n] * t) * std::exp(-t * 4.0f) * std::min(1.0f, t * 100.0f);
        }
      }
      break;
    }
    case Kind::Bite: {  // a low thump and a crunch of noise: the shark's jaws
      out = samples(0.45f);
      float low = 0.0f, phase = 0.0f;
      for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / float(rate);
        phase += kTwoPi * (110.0f - 60.0f * t) / float(rate);
        low += 0.6f * (noise.next() - low);
        out[i] = std::sin(phase) * std::exp(-t * 9.0f) + low * 0.7f * std::exp(-t * 14.0f) *
                                                              (std::fmod(t, 0.05f) < 0.025f ? 1.0f : 0.4f);
      }
      break;
    }
    case Kind::Thud: {  // a blow that lands
      out = samples(0.25f);
      float phase = 0.0f;
      for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / float(rate);
        phase += kTwoPi * (160.0f - 300.0f * t) / float(rate);
        out[i] = (std::sin(phase) + 0.3f * noise.next()) * std::exp(-t * 18.0f);
      }
      break;
    }
    case Kind::Miss: {  // a thrust that finds nothing: a hollow note sagging away, with a flutter
      out = samples(0.38f);
      float phase = 0.0f;
      for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / float(rate);
        phase += kTwoPi * (620.0f - 700.0f * t) / float(rate);
        const float flutter = 0.75f + 0.25f * std::sin(kTwoPi * 22.0f * t);
        out[i] = (std::sin(phase) + 0.35f * std::sin(2.0f * phase)) * flutter * std::min(1.0f, t * 150.0f) *
                 std::exp(-t * 6.0f);
      }
      break;
    }
    case Kind::Sea: {  // eight seconds of sea and wind that join up end to start
      out = samples(8.0f);
      float surf = 0.0f, wind = 0.0f;
      for (std::size_t i = 0; i < out.size(); ++i) {
        const float u = float(i) / float(out.size());
        surf += 0.02f * (noise.next() - surf);
        wind += 0.004f * (noise.next() - wind);
        // Swells a whole number of times per loop, so the loop has no seam in them.
        const float swell = 0.55f + 0.45f * std::sin(kTwoPi * 2.0f * u) * std::sin(kTwoPi * 3.0f * u + 1.0f);
        out[i] = surf * swell * 3.0f + wind * 6.0f;
      }
      // The noise itself is crossfaded over its last half second into its first.
      const std::size_t fade = std::size_t(0.5f * float(rate));
      for (std::size_t i = 0; i < fade && i < out.size() / 2; ++i) {
        const float w = float(i) / float(fade);
        out[out.size() - fade + i] = out[out.size() - fade + i] * (1.0f - w) + out[i] * w;
      }
      break;
    }
    case Kind::Music: {  // a quiet loop: a slow arpeggio over a held fifth, sixteen beats
      out = samples(12.8f);
      const float notes[] = {261.63f, 329.63f, 392.0f, 493.88f, 440.0f, 392.0f, 329.63f, 293.66f,
                             220.0f, 261.63f, 329.63f, 392.0f, 349.23f, 329.63f, 293.66f, 246.94f};
      const float beat = 0.8f;
      for (int n = 0; n < 16; ++n)
        for (std::size_t i = std::size_t(beat * float(n) * float(rate)); i < out.size(); ++i) {
          const float t = float(i) / float(rate) - beat * float(n);
          if (t > 1.6f) break;
          out[i] += 0.35f * std::sin(kTwoPi * notes[n] * t) * std::exp(-t * 2.2f) * std::min(1.0f, t * 60.0f);
        }
      for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / float(rate);
        const float u = float(i) / float(out.size());
        const float bass = (u < 0.5f ? 130.81f : 110.0f);
        out[i] += 0.12f * std::sin(kTwoPi * bass * t) * (0.6f + 0.4f * std::sin(kTwoPi * 2.0f * u));
      }
      break;
    }
  }
  // Every sound peaks at the same level; the source's volume does the rest.
  float peak = 0.0f;
  for (float v : out) peak = std::max(peak, std::abs(v));
  if (peak > 0.0f)
    for (float& v : out) v *= kPeak / peak;
  return out;
}

// Pitches from 220 Hz to 880 Hz, two octaves picked by the clip's name.
std::vector<float> tone(std::string_view clip, int rate) {
  const float step = float(std::hash<std::string_view>{}(clip) % 25);
  const float frequency = 220.0f * std::pow(2.0f, step / 12.0f);
  std::vector<float> out(std::size_t(0.18f * float(rate)));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float left = 1.0f - float(i) / float(out.size());
    out[i] = std::sin(kTwoPi * frequency * float(i) / float(rate)) * left * left;
  }
  return out;
}

}  // namespace

SoundBank::SoundBank(int sampleRate) : rate_(sampleRate) {
  for (const Named& n : table()) named_.push_back(make(n.kind, rate_));
}

const std::vector<const char*>& SoundBank::names() {
  static const std::vector<const char*> all = [] {
    std::vector<const char*> v;
    for (const Named& n : table()) v.push_back(n.name);
    return v;
  }();
  return all;
}

const std::vector<float>& SoundBank::sound(std::string_view clip) {
  std::string lower(clip);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  for (std::size_t i = 0; i < table().size(); ++i)
    for (const char* word : table()[i].words)
      if (lower.find(word) != std::string::npos) return named_[i];
  for (const auto& [name, samples] : tones_)
    if (name == clip) return samples;
  return tones_.emplace_back(std::string(clip), tone(clip, rate_)).second;
}

}  // namespace tw
