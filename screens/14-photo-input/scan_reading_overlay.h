#pragma once
// The reading effect over a picture being read: the places of its text light up as a
// scan line sweeps down once per `period`, framed by four corner brackets. The page
// draws every frame (client component "scanReadingOverlay"); the view sends only its
// parameters: the boxes, the accent, the period and whether it moves (a moving sweep,
// no reduced motion, `panelHidden` false). Still, the boxes glow steadily and the
// brackets stay. The overlay takes exactly `size`, clips to the picture's corners, lets touches
// through and is hidden from accessibility. The text places are found once per picture
// (text_regions.h).
//
//   ZStack({BitmapImage(photo, ContentMode::fill).frame(card),
//           ScanReadingOverlay(photo, card, 20, 2.2, ScanSweep::moving)})

#include <string>
#include <vector>

#include "platform/graphics/geometry.h"
#include "platform/image/image.h"
#include "platform/ui/view/views.h"
#include "platform/vision/vision.h"

namespace quorvel {

enum class ScanSweep { moving, still };
View ScanReadingOverlay(ImageRef image, Size size, double cornerRadius, double period, ScanSweep sweep);

// What the page draws the reading effect from. Its timeline stands still unless `active`,
// and while motion is reduced or the panel is hidden.
struct ScanReadingSettings {
  std::vector<NormalizedRect> boxes;
  std::string accentHex;
  double period = 0;
  bool active = false;
  bool reduceMotion = false;
  bool hidden = false;
};

// The settings as the JSON parameters the page reads.
std::string scanReadingParameters(const ScanReadingSettings& settings);

}  // namespace quorvel
