/*
 * Exposes an image's fields by name and lets a reference to it stand for its fill.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

namespace tw {

FillAmount& FillAmount::operator=(float v) {
  // NaN needs its own test, as clamp's comparisons are false for it; 1.3 becomes 1.
  value_ = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
  return *this;
}

void Image::describe(ClassBuilder<Image>& b) {
  b.field("sprite", &Image::sprite).field("fillAmount", &Image::fillAmount).field("raycastTarget", &Image::raycastTarget);
}

FieldValue Image::readRef(const Image& i) { return FieldValue::ofNumber(i.fillAmount); }

bool Image::writeRef(Image& i, std::string_view text) { return FieldTraits<FillAmount>::write(i.fillAmount, text); }

}  // namespace tw
