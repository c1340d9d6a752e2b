#pragma once
// The Student Kit page: the catalogue's cards as photo tiles, two side by side
// alternating with one across the width, over the current tab while the app model's
// `kitOpen` is true. A tile presents its card's detail sheet; Back and a swipe in from
// the leading edge close the page.
//
//   if (model.kitOpen.get()) pages.push_back(StudentKitPage());

#include <vector>

#include "platform/ui/view/view.h"
#include "screens/20-kit-menu-feed/kit_catalogue.h"

namespace quorvel {

View StudentKitPage();

// The bento order: rows of two, one, two, one ... from the front; a pair due when one
// card is left becomes a row of one.
std::vector<std::vector<KitCard>> kitRows(const std::vector<KitCard>& cards);

// A drag that starts within 24 pt of the leading edge and ends more than 70 pt towards
// the trailing side: how the page is swiped away.
bool isLeadingEdgeSwipe(Point start, Point translation);

}  // namespace quorvel
