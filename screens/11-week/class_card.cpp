/*
 * Builds the tappable face of a class from its item, style and height. Each render derives a
 * palette from the item's colour, lays out the week or day content, and wraps it in padding,
 * background, border, clip, shadow and finally the button. Three states carry over between
 * renders: the tap counter that triggers the haptic, the flag that drives the glow, and the
 * measured width of the subject line. In the week style that width closes a loop: the first render
 * draws at 15 pt, layout reports the width, and the redraw picks the size that fits.
 */
#include "screens/11-week/class_card.h"

#include <algorithm>

#include "model/weekday.h"
#include "platform/text/graphemes.h"
#include "platform/ui/view/text_measurer.h"
#include "platform/ui/view/view_context.h"
#include "ui/kit/button_styles.h"
#include "ui/theme/color_functions.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

namespace {

struct Metrics {
  double spacing;
  double horizontalPadding;
  double narrowPadding;
  double verticalPadding;
  double cornerRadius;
};

const Metrics& metricsOf(ClassCard::Style style) {
  static const Metrics week{2, 6, 3, 6, 12};
  static const Metrics day{0, 12, 8, 8, 16};
  return style == ClassCard::Style::week ? week : day;
}

// The colours of one evaluation of the card, in the scheme it is drawn in.
struct Palette {
  Color vivid;
  HueSaturationBrightness vividHsb;
  Color ink;
  Color secondaryInk;
};

// Strengthens the item's colour for the scheme, then picks the ink from the result and not from
// the raw colour, since the result is what lies behind the text. A colour of saturation 0.7 and
// brightness 0.9 gets saturation 0.84 in both schemes, and brightness 0.81 in dark or 1 in light,
// where 1.08 is capped.
Palette paletteFor(const ClassItem& item, ColorScheme scheme) {
  const HueSaturationBrightness base = hueSaturationBrightness(item.displayColor());
  const double brightness = std::min(1.0, base.brightness * (scheme == ColorScheme::dark ? 0.9 : 1.2));
  const Color vivid = Color::hsb(base.hue, std::min(1.0, base.saturation * 1.2), brightness);
  const Color ink = readableForeground(vivid);
  return {vivid, hueSaturationBrightness(vivid), ink, ink.opacity(0.72)};
}

double clamped(double value) { return std::clamp(value, 0.0, 1.0); }

// Stacks three layers from back to front: the material, the class's colour shaded from top to
// bottom, and a white sheen fading out from the top leading corner. At full brightness the top
// shade stays at 1, as 1.05 is clamped, and the bottom falls to 0.95.
View cardBackground(const Palette& palette, double radius) {
  const HueSaturationBrightness& vivid = palette.vividHsb;
  const Color top = Color::hsb(vivid.hue, clamped(vivid.saturation - 0.025), clamped(vivid.brightness + 0.05));
  const Color bottom = Color::hsb(vivid.hue, clamped(vivid.saturation + 0.025), clamped(vivid.brightness - 0.05));
  return ZStack({
      RoundedRectangle(radius).fill(Material::ultraThin),
      RoundedRectangle(radius).fill(LinearGradient{{{top, 0}, {bottom, 1}}, UnitPoint::top(), UnitPoint::bottom()}),
      RoundedRectangle(radius).fill(LinearGradient{{{Color::white().opacity(0.16), 0}, {Color::white().opacity(0), 1}},
                                                   UnitPoint::topLeading(),
                                                   UnitPoint{0.7, 0.55}}),
  });
}

View cardBorder(bool isNow, double radius) {
  const LinearGradient gradient{{{Color::white().opacity(isNow ? 0.7 : 0.32), 0},
                                 {Color::white().opacity(0.04), 0.5},
                                 {Color::white().opacity(0.12), 1}},
                                UnitPoint::topLeading(),
                                UnitPoint::bottomTrailing()};
  return RoundedRectangle(radius).strokeBorder(gradient, StrokeStyle{.width = isNow ? 1.25 : 0.75});
}

enum class RoomLabel { room, pinAndRoom };

// The fill is the ink at 16 percent, so the pill stands out from the card whether the ink came out
// light or dark. A long room name may shrink to 60 percent, which helps it stay whole on its one
// line.
View roomPill(const std::string& room, RoomLabel label, const Palette& palette) {
  const bool withSymbol = label == RoomLabel::pinAndRoom;
  Views parts;
  if (withSymbol) parts.push_back(views::Image("mappin").font(Font::system(8, FontWeight::bold)));
  parts.push_back(Text(room).font(Font::system(13, FontWeight::semibold)).lineLimit(1).minimumScaleFactor(0.6));
  View pill = HStack(3, VerticalAlignment::center, std::move(parts));
  pill.foregroundStyle(palette.ink)
      .padding(Edges::horizontal, 8)
      .padding(Edges::vertical, 3.5)
      .background(palette.ink.opacity(0.16), Shape::capsule());
  return pill;
}

// The subject line, whose laid-out width decides the week style's subject size.
View nameText(const ClassItem& item, Font font, int lines, const Palette& palette, const State<double>& nameWidth) {
  View name = Text(item.subject);
  // The frame stretches to the width on offer before the geometry is read. The stored width is
  // thus the space available to the subject, not the extent of its glyphs, and a smaller font does
  // not change it and set off another resize.
  name.font(font)
      .lineLimit(lines)
      .minimumScaleFactor(0.7)
      .foregroundStyle(palette.ink)
      .frame({.maxWidth = infinity, .alignment = Alignment::leading()})
      .onGeometryChange([nameWidth](Size size) { nameWidth.set(size.width); });
  return name;
}

// Level 0 lets the subject run to three lines as nothing else is shown; levels 1 and 2 hold it to
// two to leave space for the time and the room pill.
Views weekContent(const ClassCard& card, int level, const Palette& palette, const State<double>& nameWidth) {
  const ClassItem& item = card.item;
  Views content;
  const Font nameFont = Font::system(ClassCard::nameFontSize(item.subject, nameWidth.get()), FontWeight::semibold);
  content.push_back(nameText(item, nameFont, level == 0 ? 3 : 2, palette, nameWidth));
  if (level == 2) {
    content.push_back(Text(item.start + "\u2013" + item.end)
                          .font(Font::system(13, FontWeight::medium).monospacedDigit())
                          .lineLimit(1)
                          .minimumScaleFactor(0.7)
                          .foregroundStyle(palette.secondaryInk));
  }
  if (level >= 1 && !item.room.empty()) {
    content.push_back(Spacer(2));
    content.push_back(roomPill(item.room, RoomLabel::room, palette));
  }
  return content;
}

View reviewBadge() {
  View badge = Label("Check", "info.circle");
  badge.font(Font::system(TextStyle::caption2).weight(FontWeight::semibold))
      .foregroundStyle(Theme::accentForegroundColor())
      .padding(Edges::horizontal, 8)
      .padding(Edges::vertical, 2)
      .background(Theme::shared().accentColor(), Shape::capsule());
  return badge;
}

// The day style keeps the subject on one line at a fixed text style. It reports its width as the
// week style does, but does not size the font from it.
Views dayContent(const ClassCard& card, const Palette& palette, const State<double>& nameWidth) {
  const ClassItem& item = card.item;
  Views header{nameText(item, Font::system(TextStyle::body).weight(FontWeight::semibold), 1, palette, nameWidth),
               Spacer()};
  if (item.flagged) header.push_back(reviewBadge());
  Views content{
      HStack(8, VerticalAlignment::top, std::move(header)),
      Text(item.start + " \u2013 " + item.end)
          .font(Font::system(TextStyle::footnote).weight(FontWeight::medium).monospacedDigit())
          .foregroundStyle(palette.secondaryInk),
  };
  // The footer needs both the height and something to show; without the second test a class
  // lacking room and type would still get a spacer and an empty row.
  if (card.height >= 64 && (!item.room.empty() || !item.type.empty())) {
    Views footer;
    if (!item.room.empty()) footer.push_back(roomPill(item.room, RoomLabel::pinAndRoom, palette));
    if (!item.type.empty()) {
      footer.push_back(Text(item.type)
                           .font(Font::system(TextStyle::caption2).weight(FontWeight::medium))
                           .lineLimit(1)
                           .foregroundStyle(palette.secondaryInk));
    }
    content.push_back(Spacer(4));
    content.push_back(HStack(6, VerticalAlignment::center, std::move(footer)));
  }
  return content;
}

View reviewDot() {
  View dot = Circle().fill(Theme::shared().accentColor());
  dot.frame({.width = 8, .height = 8}).padding(5);
  return dot;
}

}  // namespace

// Splits at single spaces, then walks the candidate sizes from large to small. For "Art History"
// the first piece ends at 3, the second runs from 4 to the end at 11, and "History" is the word
// measured.
double ClassCard::nameFontSize(std::string_view subject, double nameWidth) {
  if (nameWidth <= 0) return 15;
  std::string_view longest;
  std::size_t longestLength = 0;
  std::size_t position = 0;
  // With `<=` an empty piece at the very end is still visited; after the last piece `position` is
  // one past the size and the loop ends. Doubled or trailing spaces yield empty pieces, which are
  // ignored.
  while (position <= subject.size()) {
    const std::size_t space = std::min(subject.find(' ', position), subject.size());
    const std::string_view piece = subject.substr(position, space - position);
    const std::size_t length = text::graphemeCount(piece);
    if (!piece.empty() && length > longestLength) {
      longest = piece;
      longestLength = length;
    }
    position = space + 1;
  }
  if (longest.empty()) longest = subject;
  TextMeasurer& measurer = TextMeasurer::shared();
  // Fourteen steps of half a point: step 0 tries 15 and step 13 tries 8.5.
  for (int step = 0; step < 14; ++step) {
    const double size = 15 - 0.5 * step;
    if (measurer.width(longest, Font::system(size, FontWeight::semibold)) <= nameWidth - 1) return size;
  }
  return 8;
}

// From xLarge on the time is given up altogether and the room waits for 92 instead of 60. A height
// of 70 gives 1 at the large size but 0 at xLarge.
int ClassCard::detailLevel(double height, DynamicTypeSize typeSize) {
  if (typeSize >= DynamicTypeSize::xLarge) return height >= 92 ? 1 : 0;
  if (height >= 92) return 2;
  return height >= 60 ? 1 : 0;
}

std::string ClassCard::accessibilityText(const ClassItem& item) {
  // A day outside the week names no weekday.
  const std::string weekday = item.day >= 0 && item.day < 7 ? std::string(weekdayNames[item.day]) + " " : "";
  std::string text = item.subject + ", " + weekday + item.start + " to " + item.end;
  if (!item.room.empty()) text += ", " + item.room;
  if (item.flagged) text += ", needs review";
  return text;
}

// The component captures a copy of the card, because its closure runs again on later renders, when
// this object may be gone.
View ClassCard::body() const {
  return Component([card = *this](ViewContext& context) {
    const Environment& environment = context.environment();
    const State<int> taps = context.state("taps", 0);
    const State<bool> breathe = context.state("breathe", false);
    const State<double> nameWidth = context.state("nameWidth", 0.0);
    const Palette palette = paletteFor(card.item, environment.colorScheme);
    const Metrics& metrics = metricsOf(card.style);

    Views content = card.style == Style::week
                        ? weekContent(card, detailLevel(card.height, environment.dynamicTypeSize), palette, nameWidth)
                        : dayContent(card, palette, nameWidth);
    View face = VStack(metrics.spacing, HorizontalAlignment::leading, std::move(content));
    face.padding(Edges::horizontal, card.narrow ? metrics.narrowPadding : metrics.horizontalPadding)
        .padding(Edges::vertical, metrics.verticalPadding)
        .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()})
        .background(cardBackground(palette, metrics.cornerRadius))
        .overlay(cardBorder(card.isNow, metrics.cornerRadius));
    // Only the week style needs the dot; a day card carries its mark in the header. The overlay
    // goes on before the clip, so it is cut to the rounded corner along with the rest.
    if (card.style == Style::week && card.item.flagged) face.overlay(reviewDot(), Alignment::topTrailing());
    face.clipShape(Shape::roundedRectangle(metrics.cornerRadius));
    // The shadow follows the clip since it has to fall outside the rounded edge. While the class
    // is on it takes the card's own colour and swings between 0.35 and 0.7 opacity.
    if (card.isNow) {
      face.shadow(palette.vivid.opacity(breathe.get() ? 0.7 : 0.35), 9);
    } else {
      face.shadow(Color::black().opacity(environment.colorScheme == ColorScheme::dark ? 0.25 : 0.1), 5, 0, 2);
    }
    // The glow swells and fades while the class is on, unless motion is reduced. The endless
    // motion belongs to the card alone: begun as a transaction, it would take along whatever
    // else changed in the same frame (the whole window moved up and down for ever).
    face.animation(breathe.get() ? Animation::easeInOut(2.4).repeatForever(true) : Animation::easeInOut(0.3),
                   breathe.get() ? "swelled" : "still");
    const bool reduceMotion = environment.reduceMotion;
    auto startBreathing = [breathe, reduceMotion](bool isNow) { breathe.set(isNow && !reduceMotion); };
    // The counter moves before the owner hears of the tap; its change plays the haptic.
    View button = buttonStyle(Button(std::move(face),
                                     [taps, onOpen = card.onOpen] {
                                       // Setting the counter can redraw the card and end this very closure.
                                       const std::function<void()> open = onOpen;
                                       taps.set(taps.get() + 1);
                                       if (open) open();
                                     }),
                              PressStyle{});
    // Appearing covers a card first shown during its class; the change handler covers one whose
    // class begins or ends while it is on screen.
    button.accessibilityLabel(accessibilityText(card.item))
        .onAppear([startBreathing, isNow = card.isNow] { startBreathing(isNow); })
        .onChange<bool>(card.isNow, [startBreathing](const bool&, const bool& isNow) { startBreathing(isNow); })
        .onChange<int>(taps.get(), [page = context.pageCommands()](const int&, const int&) { page.softImpact(); });
    return button;
  });
}

}  // namespace quorvel
