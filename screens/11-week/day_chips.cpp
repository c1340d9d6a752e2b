/*
 * Builds the row from one reading of the set, which decides how each chip looks; a tap reads the
 * set again, toggles its own day and writes the whole set back.
 */
#include "screens/11-week/day_chips.h"

#include <string>

#include "model/weekday.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

View DayChips(Binding<std::set<int>> selection) {
  const std::set<int> days = selection.get();
  Views chips;
  for (int day = 0; day < 7; ++day) {
    const bool selected = days.contains(day);
    const DynamicColor accent = Theme::shared().accentColor();
    View label = Text(std::string(weekdayShortNames[day]));
    label.font(Font::system(TextStyle::footnote).weight(FontWeight::semibold))
        .lineLimit(1)
        .minimumScaleFactor(0.7)
        .foregroundStyle(selected ? Theme::accentForegroundColor() : Theme::foregroundColor())
        .frame({.maxWidth = infinity, .minHeight = 40})
        .background(selected ? accent : Theme::surfaceColor(), Shape::capsule())
        .overlay(Capsule().strokeBorder(selected ? accent : Theme::borderColor(), StrokeStyle{.width = 1}));
    View chip = Button(std::move(label), [selection, day] {
      // Read at tap time and not taken from `days`, so a change made since the render is not lost.
      std::set<int> toggled = selection.get();
      // `erase` returns how many members it removed: tapping 2 in {0, 2} leaves {0}, and tapping
      // it again finds nothing to erase and inserts it.
      if (!toggled.erase(day)) toggled.insert(day);
      selection.set(std::move(toggled));
    });
    chip.accessibilityLabel(std::string(weekdayNames[day])).accessibilitySelected(selected);
    chips.push_back(std::move(chip));
  }
  return HStack(6, VerticalAlignment::center, std::move(chips));
}

}  // namespace quorvel
