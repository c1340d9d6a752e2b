#pragma once
// Fonts as the screens name them: a platform text style or the system font at a
// size, with weight, design and digit spacing. The page draws every design with
// the one font family it is served with; text styles map to fixed point sizes.
//
//   Font::system(TextStyle::footnote).weight(FontWeight::semibold)
//   Font::system(24, FontWeight::semibold, FontDesign::monospaced)

#include <cstdint>
#include <optional>
#include <string>

namespace quorvel {

enum class TextStyle : std::uint8_t {
  largeTitle,
  title,
  title2,
  title3,
  headline,
  subheadline,
  body,
  callout,
  footnote,
  caption,
  caption2
};
enum class FontWeight : std::uint8_t { ultraLight, thin, light, regular, medium, semibold, bold, heavy, black };
enum class FontDesign : std::uint8_t { standard, rounded, monospaced, serif };

// The fixed point size of a text style (body 17, footnote 13 ...).
double pointSize(TextStyle style);
// The weight a style has unless told otherwise (headline is semibold).
FontWeight defaultWeight(TextStyle style);

struct Font {
  std::optional<TextStyle> style;
  double size = 17;
  FontWeight fontWeight = FontWeight::regular;
  FontDesign design = FontDesign::standard;
  bool italic = false;
  bool monospacedDigits = false;
  friend bool operator==(const Font&, const Font&) = default;

  static Font system(TextStyle style);
  static Font system(double size, FontWeight weight = FontWeight::regular, FontDesign design = FontDesign::standard);

  Font weight(FontWeight newWeight) const;
  Font bold() const { return weight(FontWeight::bold); }
  Font monospacedDigit() const;
  Font italicised() const;
  Font withDesign(FontDesign newDesign) const;

  // The CSS declarations for this font (font-size, weight, family, variants).
  std::string css() const;
};

// The CSS font-weight number of a weight (regular 400, semibold 600 ...).
int cssWeight(FontWeight weight);

}  // namespace quorvel
