#pragma once
// Measures text with HarfBuzz in the very font files the page is served with, for
// the few layouts that pick sizes from word widths (a class name's font size that
// must fit its card). Widths are points, as the page's CSS pixels.
//
//   double width = TextMeasurer::shared().width("Mathematics", Font::system(15, FontWeight::semibold));

#include <memory>
#include <string_view>

#include "platform/ui/view/font.h"

namespace quorvel {

class TextMeasurer {
public:
  static TextMeasurer& shared();
  ~TextMeasurer();

  // The advance width of `text` on one line, plus `tracking` after every character.
  double width(std::string_view text, const Font& font, double tracking = 0);

private:
  TextMeasurer();
  struct Faces;
  std::unique_ptr<Faces> faces;
};

}  // namespace quorvel
