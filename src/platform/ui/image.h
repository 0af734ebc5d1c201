#pragma once
// An image: a sprite, a fill amount and whether it receives pointer hits.
//
// The fill amount is a gauge: every value written to it is clamped to
// [0, 1] (NaN reads as 0), so code may add to it freely and rely on the
// clamp. A Ref<Image> field reads and writes as the image's fill.

#include <string>
#include <string_view>

#include "platform/core/component.h"

namespace tw {

// A sprite, by name; the front end maps names to pictures.
using Sprite = std::string;

// A fill amount in [0, 1]; assignments clamp.
class FillAmount {
 public:
  FillAmount(float v = 1.0f) { *this = v; }  // NOLINT: implicit, reads like a float
  FillAmount& operator=(float v);
  operator float() const { return value_; }  // NOLINT

 private:
  float value_ = 1.0f;
};

class Image : public Behaviour<Image> {
 public:
  static constexpr const char* kClassName = "Image";
  static void describe(ClassBuilder<Image>& b);

  Sprite sprite;
  FillAmount fillAmount = 1.0f;
  bool raycastTarget = true;  // the pointer-hit flag: false lets touches pass through

  // A reference to an image reads and writes as its fill.
  static FieldValue readRef(const Image& i);
  static bool writeRef(Image& i, std::string_view text);
};

template <>
struct FieldTraits<FillAmount> {
  static FieldValue read(const FillAmount& f) { return FieldValue::ofNumber(f); }
  static bool write(FillAmount& f, std::string_view text) {
    auto n = parseNumber(text);
    if (!n) return false;
    f = static_cast<float>(*n);
    return true;
  }
};

}  // namespace tw
