/*
 * Builds one labelled cell for each kind in allQuorGlyphKinds and a last one for CardGlyph, then
 * hands them to a wrapping stack on a rounded background.
 */
#include "widgets/glyphs/glyph_sheet.h"

#include <string>

#include "platform/ui/view/views.h"
#include "ui/theme/theme.h"
#include "widgets/glyphs/card_glyph.h"
#include "widgets/glyphs/quor_glyph.h"

namespace quorvel {

using namespace views;

namespace {

// The id comes from the name, so names on the sheet must differ.
View Specimen(View picture, const std::string& name) {
  return VStack(
             6, HorizontalAlignment::center,
             {
                 std::move(picture)
                     .frame({.width = 72, .height = 72})
                     .foregroundStyle(Theme::shared().accentColor())
                     .id("glyph-" + name),
                 Text(name).font(Font::system(TextStyle::caption2)).foregroundStyle(Theme::mutedColor()).lineLimit(1),
             })
      .frame({.width = 96});
}

}  // namespace

View GlyphSheet() {
  Views specimens;
  for (const QuorGlyphKind kind : allQuorGlyphKinds)
    specimens.push_back(Specimen(QuorGlyph(kind, 1.9), std::string(rawValue(kind))));
  // The loop has already shown the `card` kind, enlarged 1.3 times by QuorGlyph; this cell shows
  // CardGlyph unscaled.
  specimens.push_back(Specimen(CardGlyph(-9), "CardGlyph"));
  return WrapStack(10, 14, std::move(specimens))
      .padding(12)
      .background(Theme::backgroundColor(), Shape::roundedRectangle(14));
}

}  // namespace quorvel
