/*
 * Maps text styles to sizes and weights, and fonts to CSS declarations. A font starts from one of
 * the system factories, and the modifiers return changed copies, so calls can be chained and a
 * shared font stays as it was. css() reads the stored size and weight, not the style.
 */
#include "platform/ui/view/font.h"

#include "platform/ui/view/css_format.h"

namespace quorvel {

double pointSize(TextStyle style) {
  switch (style) {
    case TextStyle::largeTitle: return 34;
    case TextStyle::title: return 28;
    case TextStyle::title2: return 22;
    case TextStyle::title3: return 20;
    case TextStyle::headline: return 17;
    case TextStyle::subheadline: return 15;
    case TextStyle::body: return 17;
    case TextStyle::callout: return 16;
    case TextStyle::footnote: return 13;
    case TextStyle::caption: return 12;
    case TextStyle::caption2: return 11;
  }
  // Reached only by a value outside the enumerators; it matches the body size.
  return 17;
}

FontWeight defaultWeight(TextStyle style) {
  return style == TextStyle::headline ? FontWeight::semibold : FontWeight::regular;
}

// The style is kept beside its size and weight, and it counts in comparisons: body and system(17)
// print the same CSS but are not equal.
Font Font::system(TextStyle style) {
  Font font;
  font.style = style;
  font.size = pointSize(style);
  font.fontWeight = defaultWeight(style);
  return font;
}

Font Font::system(double size, FontWeight weight, FontDesign design) {
  Font font;
  font.size = size;
  font.fontWeight = weight;
  font.design = design;
  return font;
}

Font Font::weight(FontWeight newWeight) const {
  Font font = *this;
  font.fontWeight = newWeight;
  return font;
}

Font Font::monospacedDigit() const {
  Font font = *this;
  font.monospacedDigits = true;
  return font;
}

Font Font::italicised() const {
  Font font = *this;
  font.italic = true;
  return font;
}

Font Font::withDesign(FontDesign newDesign) const {
  Font font = *this;
  font.design = newDesign;
  return font;
}

int cssWeight(FontWeight weight) {
  switch (weight) {
    case FontWeight::ultraLight: return 100;
    case FontWeight::thin: return 200;
    case FontWeight::light: return 300;
    case FontWeight::regular: return 400;
    case FontWeight::medium: return 500;
    case FontWeight::semibold: return 600;
    case FontWeight::bold: return 700;
    case FontWeight::heavy: return 800;
    case FontWeight::black: return 900;
  }
  return 400;
}

// Each declaration ends with a semicolon, so optional ones can simply be appended. A headline
// gives "font-size:17px;font-weight:600;".
std::string Font::css() const {
  std::string css = "font-size:" + cssPixels(size) + ";font-weight:" + std::to_string(cssWeight(fontWeight)) + ";";
  // The page serves one sans family and its monospaced companion; rounded and serif
  // designs draw with the sans family.
  if (design == FontDesign::monospaced) css += "font-family:var(--mono);";
  if (italic) css += "font-style:italic;";
  if (monospacedDigits) css += "font-variant-numeric:tabular-nums;";
  return css;
}

}  // namespace quorvel
