/*
 * Draws the card as a stack of layers measured in fractions of one size. WStudentCard reads
 * scheme, rendering mode and accent from the environment into a CardLook, and a GeometryReader
 * adds the size once the space is known. drawnCard then passes that look to the functions for the
 * layers and piles their views up from the background to the sheen. Modifiers called as bare
 * statements change the view itself, so the order in a chain matters.
 */
#include "widgets/campus/student_card_artwork.h"

#include <algorithm>

#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"
#include "widgets/campus/card_patterns.h"
#include "widgets/kit/widget_root.h"

namespace quorvel {

using namespace views;

namespace {

constexpr double cardRadius = 10;
constexpr double photoRadius = 2.5;

Color cardRGB(int red, int green, int blue, double alpha = 1) {
  return Color::rgb(red / 255.0, green / 255.0, blue / 255.0, alpha);
}

// The fixed colours of one scheme.
struct CardPalette {
  std::vector<Color> card;
  Color guilloche;
  std::vector<Color> band;
  std::vector<Color> photo;
  Color silhouette;
  Color label;
  Color value;
  Color sheen;
  Color rimTop;
  Color shadowNear;
  Color shadowFar;

  // Chooses by scheme alone; what a tinted mode does with these colours is decided where each
  // layer is drawn. Designated initialisers must follow the order of the field declarations, so a
  // field that moves has to move in both lists too.
  static CardPalette forScheme(bool dark) {
    if (dark)
      return {.card = {cardRGB(52, 52, 59), cardRGB(38, 38, 44), cardRGB(28, 28, 33)},
              .guilloche = Color::white().opacity(0.07),
              .band = {cardRGB(17, 17, 20), cardRGB(10, 10, 13)},
              .photo = {cardRGB(74, 74, 82), cardRGB(58, 58, 65)},
              .silhouette = cardRGB(110, 110, 119),
              .label = cardRGB(154, 154, 163),
              .value = cardRGB(242, 242, 245),
              .sheen = Color::white().opacity(0.10),
              .rimTop = Color::white().opacity(0.28),
              .shadowNear = Color::black().opacity(0.55),
              .shadowFar = Color::black().opacity(0.30)};
    return {.card = {cardRGB(253, 252, 249), cardRGB(242, 239, 233), cardRGB(231, 226, 218)},
            .guilloche = cardRGB(110, 106, 128, 0.10),
            .band = {cardRGB(75, 75, 83), cardRGB(43, 43, 49)},
            .photo = {cardRGB(227, 222, 214), cardRGB(201, 195, 186)},
            .silhouette = cardRGB(169, 162, 152),
            .label = cardRGB(138, 134, 127),
            .value = cardRGB(28, 28, 32),
            .sheen = Color::white().opacity(0.34),
            .rimTop = Color::white().opacity(0.90),
            .shadowNear = Color::black().opacity(0.16),
            .shadowFar = Color::black().opacity(0.06)};
  }
};

// Spreads the colours evenly from start to end: three colours land at 0, 0.5 and 1. A single
// colour takes 0, because dividing by size - 1 would then be 0 / 0, and an empty list leaves the
// gradient without stops.
LinearGradient evenGradient(const std::vector<Color>& colors, UnitPoint start, UnitPoint end) {
  LinearGradient gradient{.start = start, .end = end};
  for (std::size_t index = 0; index < colors.size(); ++index)
    gradient.stops.push_back(
        {colors[index], colors.size() < 2 ? 0 : static_cast<double>(index) / static_cast<double>(colors.size() - 1)});
  return gradient;
}

// Everything the layers are drawn from, read once for the card.
struct CardLook {
  // Set last, inside the GeometryReader; width(), height() and band() give usable lengths only
  // after that.
  Size size;
  bool fullColor = true;
  bool dark = false;
  CardPalette palette;
  DynamicColor accent;
  Color primary;

  double width() const { return size.width; }
  double height() const { return size.height; }
  double band() const { return 0.22 * size.height; }
};

// The offset shifts the layer from where the stack puts it, so x and y count from the card's top
// left corner only in a stack aligned to topLeading, as drawnCard's is.
View cardLayerAt(View layer, Size size, double x, double y) {
  return layer.frame({.width = size.width, .height = size.height}).offset(x, y);
}

View cardBackground(const CardLook& look) {
  // Tinted modes stop here with a flat wash, so the line patterns are not even built.
  if (!look.fullColor) return RoundedRectangle(cardRadius).fill(look.primary.opacity(0.08));
  return ZStack(Alignment::topLeading(), {
      RoundedRectangle(cardRadius)
          .fill(evenGradient(look.palette.card, UnitPoint::topLeading(), UnitPoint::bottomTrailing())),
      ShapeView(Shape::fromPath(guillochePath(look.size))).stroke(look.palette.guilloche, StrokeStyle{.width = 0.35}),
      ShapeView(Shape::fromPath(rosettePath(look.size, {0.8 * look.width(), 0.66 * look.height()})))
          .stroke(look.accent.opacity(0.12), StrokeStyle{.width = 0.35}),
  });
}

View headerBand(const CardLook& look) {
  const double w = look.width();
  View row = HStack(0.03 * w, VerticalAlignment::center, {
      views::Image("graduationcap.fill").font(Font::system(0.068 * w, FontWeight::semibold)),
      Text("STUDENT CARD").font(Font::system(0.056 * w, FontWeight::heavy)).tracking(0.7).lineLimit(1),
      Spacer(0),
      views::Image("lock.fill").font(Font::system(0.05 * w, FontWeight::bold)).opacity(0.85),
  });
  row.foregroundStyle(look.fullColor ? Color::white() : look.primary)
      .padding(Edges::horizontal, 0.065 * w)
      .frame({.width = w, .height = look.band()});
  const Fill behind = look.fullColor ? Fill{evenGradient(look.palette.band, UnitPoint::top(), UnitPoint::bottom())}
                                     : Fill{look.primary.opacity(0.15)};
  // Marked before it is laid over the row, so that the tint reaches the rule and not the title or
  // the lock. Its height is at least 1: a card 50 high would give 0.8 and is raised to 1, one 100
  // high gives 1.6.
  View rule = Rectangle().fill(look.accent).widgetAccentable();
  rule.frame({.width = w, .height = std::max(0.016 * look.height(), 1.0)});
  return row.background(behind).overlay(std::move(rule), Alignment::bottom());
}

View photoPlaceholder(const CardLook& look) {
  const Size size{0.2 * look.width(), 0.42 * look.height()};
  const Color silhouette = look.palette.silhouette;
  View shoulders = UnevenRoundedRectangle(0.3 * size.width, 0.3 * size.width, 0, 0).fill(silhouette);
  shoulders.frame({.width = 0.74 * size.width, .height = 0.3 * size.height});
  View figure = VStack(0.05 * size.width, HorizontalAlignment::center, {
      Circle().fill(silhouette).frame({.width = 0.42 * size.width, .height = 0.42 * size.width}),
      std::move(shoulders),
  });
  figure.frame({.maxHeight = infinity, .alignment = Alignment::bottom()}).blur(0.6);
  View photo = ZStack({
      RoundedRectangle(photoRadius).fill(evenGradient(look.palette.photo, UnitPoint::top(), UnitPoint::bottom())),
      std::move(figure),
  });
  // Clipping comes before the border is laid on, so it trims the blurred figure to the rounded
  // corners and leaves the border whole.
  photo.clipShape(Shape::roundedRectangle(photoRadius))
      .overlay(RoundedRectangle(photoRadius).strokeBorder(Color::black().opacity(0.10), StrokeStyle{.width = 0.4}))
      .opacity(look.fullColor ? 1 : 0.4);
  return cardLayerAt(std::move(photo), size, 0.065 * look.width(), look.band() + 0.09 * look.height());
}

// A label shown as it stands over its value, which is always blurred.
View cardField(const CardLook& look, const std::string& label, const std::string& value, FontDesign design) {
  const double w = look.width();
  View caption = Text(label).font(Font::system(0.038 * w, FontWeight::semibold)).tracking(0.4);
  caption.foregroundStyle(look.palette.label).lineLimit(1);
  View shown = Text(value).font(Font::system(0.068 * w, FontWeight::semibold, design));
  shown.foregroundStyle(look.palette.value).lineLimit(1);
  // The width limit keeps long values off the chip: drawnCard starts the fields at 0.31 w, so they
  // end by 0.77 w, and the chip begins at 0.8 w.
  shown.frame({.maxWidth = 0.46 * w, .alignment = Alignment::leading()}).blur(1.7);
  return VStack(0.5, HorizontalAlignment::leading, {std::move(caption), std::move(shown)})
      .opacity(look.fullColor ? 1 : 0.5);
}

View cardSheen(const CardLook& look) {
  // A streak across the diagonal, clear at 0.28, brightest at 0.42 and clear again at 0.56. The
  // test finds the sheen by its first stop, so 0.28 must change in both places.
  const LinearGradient shine{
      {{Color::white().opacity(0), 0.28}, {look.palette.sheen, 0.42}, {Color::white().opacity(0), 0.56}},
      UnitPoint::topLeading(),
      UnitPoint::bottomTrailing()};
  const LinearGradient rim{
      {{look.palette.rimTop, 0}, {Color::black().opacity(0.10), 1}}, UnitPoint::top(), UnitPoint::bottom()};
  return ZStack({RoundedRectangle(cardRadius).fill(shine),
                 RoundedRectangle(cardRadius).strokeBorder(rim, StrokeStyle{.width = 0.6})});
}

View drawnCard(const CardLook& look, const std::string& name, const std::string& number) {
  const double w = look.width();
  const double h = look.height();
  const double b = look.band();
  // Light bars fade when tinted; white ones stay as they are in every mode.
  const Color barcode = look.dark ? Color::white().opacity(0.78) : cardRGB(38, 38, 43, look.fullColor ? 0.72 : 0.30);
  // Later entries are drawn over earlier ones, so the background has to come first and the sheen
  // last. Adding b places a layer relative to the lower edge of the header band.
  Views layers;
  layers.push_back(cardBackground(look).frame({.width = w, .height = h}));
  layers.push_back(headerBand(look));
  layers.push_back(photoPlaceholder(look));
  layers.push_back(VStack(0.018 * h, HorizontalAlignment::leading,
                          {
                              cardField(look, "NAME", name, FontDesign::standard),
                              cardField(look, "STUDENT NO.", number, FontDesign::monospaced),
                          })
                       .offset(0.31 * w, b + 0.09 * h));
  layers.push_back(cardLayerAt(CardChip(), {0.13 * w, 0.10 * w}, 0.8 * w, b + 0.11 * h));
  const Size bars{0.38 * w, 0.075 * h};
  layers.push_back(cardLayerAt(ShapeView(Shape::fromPath(barcodePath(bars))).fill(barcode), bars, 0.065 * w, 0.84 * h));
  // The seal's side follows the width but its top follows the height: on a card 158.5 by 100 it is
  // about 19 square and runs from 74 to 93, just inside the lower edge.
  layers.push_back(cardLayerAt(CardHologram(), {0.12 * w, 0.12 * w}, 0.82 * w, 0.74 * h));
  if (look.fullColor) layers.push_back(cardSheen(look).frame({.width = w, .height = h}));
  View stack = ZStack(Alignment::topLeading(), std::move(layers));
  // The clip must come before the shadows, which fall outside the card's outline and would be cut
  // off by it. Grouping in between lets the finished card cast the shadows as one piece, not layer
  // by layer.
  stack.frame({.width = w, .height = h, .alignment = Alignment::topLeading()})
      .clipShape(Shape::roundedRectangle(cardRadius))
      .compositingGroup()
      .shadow(look.fullColor ? look.palette.shadowNear : Color::clear(), 5, 0, 3)
      .shadow(look.fullColor ? look.palette.shadowFar : Color::clear(), 1, 0, 0.5);
  return stack;
}

}  // namespace

Size studentCardSize(Size space) {
  // The side that runs out first decides: 200 by 100 gives about 158.5 by 100, and 100 by 200
  // gives 100 by about 63.1. Negative space is clamped to 0.
  const double width = std::min(space.width, space.height * studentCardRatio);
  return {std::max(width, 0.0), std::max(width / studentCardRatio, 0.0)};
}

View WStudentCard(std::string name, std::string number) {
  return Component([name = std::move(name), number = std::move(number)](ViewContext& context) {
    const Environment& environment = context.environment();
    const bool dark = environment.colorScheme == ColorScheme::dark;
    CardLook look{.fullColor = environment.widgetRenderingMode == WidgetRenderingMode::fullColor,
                  .dark = dark,
                  .palette = CardPalette::forScheme(dark),
                  .accent = wAccent(environment),
                  .primary = environment.colorScheme == ColorScheme::dark ? Color::white() : Color::black()};
    // The lambda keeps its own copy of the look and is mutable because it writes the size into it
    // whenever it is given a space. Scheme, mode and accent stay as read when the component was
    // built.
    View reader = GeometryReader(
        [look, name, number](Size space) mutable {
          look.size = studentCardSize(space);
          return drawnCard(look, name, number);
        },
        Size{138, 138 / studentCardRatio});
    return reader.aspectRatio(studentCardRatio);
  });
}

}  // namespace quorvel
