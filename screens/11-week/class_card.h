#pragma once
// The tappable block of one class or event in the week grid and the day timeline: the
// subject, time and room at a density that follows the height its owner gives it,
// painted in the class's colour with ink chosen for contrast, a review mark for a
// class read from a photo, and a glow while the class is in progress. It fills the
// frame its owner gives it and draws skipped or changed days no differently: the owner
// decides which item to pass.
//
//   ClassCard{.item = item, .style = ClassCard::Style::week, .height = 42, .onOpen = [=] { open(item); }}
//       .body().frame({.width = 96, .height = 42})

#include <functional>
#include <string>
#include <string_view>

#include "model/class_item.h"
#include "platform/ui/view/views.h"

namespace quorvel {

struct ClassCard {
  enum class Style { week, day };

  ClassItem item;
  Style style = Style::week;
  double height = 0;
  bool isNow = false;
  bool narrow = false;
  std::function<void()> onOpen;

  View body() const;

  // The week style's subject size: the first of 15, 14.5 ... 8.5 pt at which the
  // subject's longest word (by characters, the first of equals) fits `nameWidth` − 1
  // at semibold weight, measured on the page's font; 8 when none does, 15 before the
  // width is measured.
  static double nameFontSize(std::string_view subject, double nameWidth);
  // How much a week card shows at `height`: 0 the subject, 1 and the room, 2 and the time.
  static int detailLevel(double height, DynamicTypeSize typeSize);
  // "Statistics, Tuesday 09:00 to 10:30, B12, needs review".
  static std::string accessibilityText(const ClassItem& item);
};

}  // namespace quorvel
