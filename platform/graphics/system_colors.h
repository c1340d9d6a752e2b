#pragma once
// The platform's grouped-list colours that follow the appearance: the background of
// fields and inactive controls on a grouped list, and the faint fill of disabled
// buttons and header cards; the colour of plain labels.
//
//   TextField(...).background(secondarySystemGroupedBackground(), Shape::capsule())

#include "platform/graphics/color.h"

namespace quorvel {

inline DynamicColor secondarySystemGroupedBackground() { return {Color::white(), Color::hex(0x1C1C1E)}; }
inline DynamicColor tertiarySystemFill() {
  return {Color::rgb(118 / 255.0, 118 / 255.0, 128 / 255.0, 0.12),
          Color::rgb(118 / 255.0, 118 / 255.0, 128 / 255.0, 0.24)};
}

inline DynamicColor labelColor() { return {Color::black(), Color::white()}; }

}  // namespace quorvel
