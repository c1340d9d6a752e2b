#pragma once
// The page of the student card. With a stored card: the photographed card as a flip
// card (a tap turns it when there is a back), "Present" for the full-screen present
// mode, and the details column: Name, Student number (with a copy button) and Expires,
// a note while the card expires within 30 days, the locker code and "Remove card",
// which asks for the device owner's authentication. Without a card: the add-a-card
// flow. A pending present request of the app model (a shortcut or deep link) opens
// present mode. Reads the app model and the owner authentication from the environment;
// keeps no copy of the card.
//
//   CardScreen(true)

#include <optional>
#include <string>

#include "platform/image/image.h"
#include "platform/ui/view/views.h"

namespace quorvel {

View CardScreen(bool asPage);

// The card's proportion from its front photo (width / height, clamped to 0.4…2.6), the
// ID-1 card's without one.
double cardAspect(const ImageRef& front);

// "Expires today", "Expires in 1 day", "Expires in 12 days"; none unless 0…30 days are left.
std::optional<std::string> expiryNote(std::optional<int> daysLeft);

}  // namespace quorvel
