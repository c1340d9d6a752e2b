#pragma once
// The two small views that show the stored card. `FlipCard` draws the front and back
// photos as one card turned `angle` degrees about its vertical axis (0 the front, 180 the
// back; the faces swap at 90), each photo stretched to the size the caller gives, so the
// caller's aspect ratio keeps it undistorted; without a back the back face shows the
// front. `PresentMode` shows one photo as large as the screen allows on black, turned a
// quarter when its orientation differs from the screen's, keeps the screen awake while
// shown, and ends only through `onClose`.
//
//   FlipCard(card.front(), card.back(), flipped ? 180 : 0).aspectRatio(cardAspect)
//   PresentMode(card.front(), [presenting] { presenting.set(false); })

#include <functional>

#include "platform/image/image.h"
#include "platform/ui/view/views.h"

namespace quorvel {

View FlipCard(ImageRef front, ImageRef back, double angle);

View PresentMode(ImageRef image, std::function<void()> onClose);

// Where present mode draws the photo: its own (unturned) width and height, and whether
// it is turned a quarter clockwise.
struct PresentedCardFrame {
  double width = 0;
  double height = 0;
  bool turned = false;
};

// The photo's proportion (clamped to 0.4…2.6, the ID-1 card's when it has no height),
// turned when its orientation and the container's differ and it is not nearly square,
// within 90 % × 88 % of a portrait container or 82 % × 76 % of a landscape one.
PresentedCardFrame presentedCardFrame(Size container, Size photo);

}  // namespace quorvel
