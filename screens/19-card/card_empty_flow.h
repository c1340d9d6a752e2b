#pragma once
// What the card screen shows while no card is stored: from an empty state through a
// photo of the front, an optional photo of the back, to a stored card. Every photo goes
// through the card reader, which finds the outline, straightens and cleans it; the
// student confirms it ("Use photo"), sets the corners by hand, turns it a quarter or
// takes another. Finishing saves the photos in the card store (whose `onImagesSaved`
// lets the app model upload them), then reads the name and number into the details
// that are still empty. The scanning loader shows while a photo is prepared. Reads the
// app model from the environment; nothing of the flow is kept.
//
//   CardEmptyFlow()

#include "platform/ui/view/views.h"
#include "services/card/card_scanner.h"

namespace quorvel {

View CardEmptyFlow();

// The corners the editor starts from when none were found: a centred rectangle of the
// ID-1 card's proportion whose larger extent covers 80 % of the photo.
CardScanner::CardQuad defaultCardQuad(double photoWidth, double photoHeight);

}  // namespace quorvel
