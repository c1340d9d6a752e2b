#pragma once
// The two small views the Student Kit page and its detail sheet share: the chip that
// says whether a card is a partner offer or a guide, and a card's photo. No kit
// picture ships with the app and the page serves no bundle pictures, so the photo is
// its placeholder: "Photo: " and the card's caption on an accent wash.
//
//   ZStack({KitPhoto(card), KitChip(card.partner.has_value())})

#include "platform/ui/view/view.h"
#include "screens/20-kit-menu-feed/kit_catalogue.h"

namespace quorvel {

View KitChip(bool partner);
View KitPhoto(const KitCard& card);

}  // namespace quorvel
