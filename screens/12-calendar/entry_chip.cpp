#include "screens/12-calendar/entry_chip.h"

#include "platform/ui/view/views.h"
#include "ui/theme/theme.h"

namespace quorvel {
namespace {

using namespace views;

bool isStrong(DayEntry::Kind kind) { return kind == DayEntry::Kind::exam || kind == DayEntry::Kind::meetup; }

View chipBackground(const DayEntry& entry) {
  if (entry.off) return RoundedRectangle(4).fill(Theme::mutedColor().opacity(0.16));
  if (isStrong(entry.kind)) return RoundedRectangle(4).fill(entry.color);
  if (entry.kind == DayEntry::Kind::apple)
    return RoundedRectangle(4).strokeBorder(entry.color, StrokeStyle{.width = 1.2});
  View bar = Rectangle().fill(entry.color);
  bar.frame({.width = 2, .maxHeight = infinity});
  return ZStack(Alignment::leading(), {RoundedRectangle(4).fill(entry.color.opacity(0.28)), std::move(bar)});
}

}  // namespace

View EntryChip(const DayEntry& entry) {
  const bool strong = isStrong(entry.kind);
  View title = Text(entry.title);
  title.font(Font::system(10, strong ? FontWeight::heavy : FontWeight::semibold)).lineLimit(1);
  // The text is muted whenever it is struck, so the line takes the text's colour.
  if (entry.off && entry.kind != DayEntry::Kind::dayOff) title.strikethrough();
  title.foregroundStyle(entry.off ? Theme::mutedColor()
                        : strong  ? DynamicColor(Color::white())
                                  : Theme::foregroundColor());
  // The frame goes on a row around the text: framed itself, the text would be laid out as
  // a flexible box on the page and lose its one-line limit.
  View chip = HStack(0, VerticalAlignment::center, {std::move(title)});
  chip.padding(EdgeInsets{0, 4, 0, 1})
      .frame({.maxWidth = infinity, .minHeight = 15, .maxHeight = 15, .alignment = Alignment::leading()})
      .background(chipBackground(entry))
      .clipShape(Shape::roundedRectangle(4))
      .opacity(entry.off ? 0.55 : 1);
  return chip;
}

View ConflictMark(double size, DynamicColor color) {
  View mark = views::Image("exclamationmark.triangle.fill");
  mark.font(Font::system(size, FontWeight::bold)).foregroundStyle(std::move(color)).accessibilityHidden();
  return mark;
}

}  // namespace quorvel
