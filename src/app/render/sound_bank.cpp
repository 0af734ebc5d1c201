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
enum class Kind { Click, Whoosh, Ratchet, Chime, Gulp, Splash, Bubbles };
struct Named {
  const char* name;
  Kind kind;
  std::vector<const char*> words;
};
const std::vector<Named>& table() {
  static const std::vector<Named> t = {
      {"click", Kind::Click, {"btn", "button", "click"}},
      {"whoosh", Kind::Whoosh, {"fire", "throw", "whoosh"}},
      {"ratchet", Kind::Ratchet, {"load", "reel", "ratchet"}},
      {"chime", Kind::Chime, {"equip", "craft", "chime", "build"}},
      {"gulp", Kind::Gulp, {"use", "drink", "eat", "gulp"}},
      {"splash", Kind::Splash, {"splash", "splesh"}},
      {"bubbles", Kind::Bubbles, {"emerge", "bubble"}},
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
