#pragma once
// The waiting view of the add-a-card flow while a photo is outlined, straightened and
// cleaned: a card-shaped panel with a light band sweeping across it every 1.3 s, the
// title "Scanning your card", one step text after the other every 1.1 s, and a spinner.
// The steps follow the wall clock, not the scan: every loader shows the same step at the
// same moment. Takes the full width offered and its natural height.
//
//   CardScanningLoader({"Finding the card", "Straightening it", "Removing shadows", "Sharpening"})

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/date.h"
#include "platform/ui/view/views.h"

namespace quorvel {

// The proportion of an ID-1 card, 85.6 mm by 54 mm.
inline constexpr double cardAspectRatio = 85.6 / 54;

View CardScanningLoader(std::vector<std::string> steps);

// The step shown at `now`: whole 1.1 s periods since the reference date, modulo the
// count; none for no steps.
std::optional<std::size_t> cardScanningStepIndex(Date now, std::size_t stepCount);

}  // namespace quorvel
