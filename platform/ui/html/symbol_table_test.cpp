/*
 * Checks the symbol table from both ends: each name in a hand-kept list must have a glyph, and
 * each glyph in the table must exist in the icon font installed on the machine. The first check
 * catches a name without a mapping, the second a glyph name the font does not know. The font's
 * names are read from the stylesheet of its package, so the second test needs that package
 * installed. A last test pins that unknown and empty names give no glyph.
 */
#include "platform/ui/html/symbol_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace quorvel {
namespace {

// Every system symbol the screens and widgets name, in code or as data.
constexpr std::string_view systemSymbolsInUse[] = {
    "apple.logo",
    "arrow.counterclockwise",
    "arrow.down.doc.fill",
    "arrow.down.right.and.arrow.up.left",
    "arrow.left.arrow.right",
    "arrow.right",
    "arrow.triangle.2.circlepath",
    "arrow.trianglehead.2.clockwise.rotate.90",
    "arrow.up",
    "arrow.up.right.square",
    "arrow.uturn.backward",
    "bag",
    "bell",
    "bell.badge",
    "bell.badge.fill",
    "bell.slash",
    "bolt.fill",
    "book.closed",
    "bubble.left.and.bubble.right",
    "bubble.left.and.bubble.right.fill",
    "bubble.left.fill",
    "building.columns",
    "bus",
    "calendar",
    "calendar.badge.clock",
    "calendar.badge.exclamationmark",
    "calendar.badge.plus",
    "calendar.day.timeline.left",
    "camera",
    "camera.fill",
    "camera.viewfinder",
    "checklist",
    "checkmark",
    "checkmark.circle",
    "checkmark.circle.fill",
    "checkmark.seal.fill",
    "chevron.down",
    "chevron.left",
    "chevron.right",
    "chevron.up.chevron.down",
    "circle",
    "circle.circle",
    "circle.fill",
    "clock",
    "clock.arrow.circlepath",
    "creditcard",
    "crop",
    "cup.and.heat.waves.fill",
    "cup.and.saucer",
    "doc.on.doc",
    "doc.text",
    "doc.viewfinder",
    "ellipsis",
    "envelope",
    "envelope.badge",
    "envelope.fill",
    "exclamationmark.circle",
    "exclamationmark.circle.fill",
    "exclamationmark.triangle.fill",
    "eye",
    "eye.slash",
    "faceid",
    "figure.walk",
    "flag",
    "fork.knife",
    "globe.europe.africa.fill",
    "graduationcap",
    "graduationcap.fill",
    "hammer",
    "hand.raised",
    "hand.raised.fill",
    "hand.raised.slash",
    "house",
    "info.circle",
    "info.circle.fill",
    "iphone",
    "leaf.fill",
    "line.3.horizontal.decrease",
    "link",
    "list.bullet",
    "lock",
    "lock.fill",
    "macwindow",
    "magnifyingglass",
    "mappin",
    "mappin.and.ellipse",
    "moon.stars",
    "moon.zzz",
    "note.text",
    "paperplane.fill",
    "person",
    "person.2",
    "person.2.fill",
    "person.2.wave.2",
    "person.badge.plus",
    "person.crop.circle.badge.xmark",
    "person.fill",
    "photo",
    "photo.on.rectangle",
    "plus",
    "plus.circle.fill",
    "plus.rectangle.on.rectangle",
    "qrcode",
    "qrcode.viewfinder",
    "questionmark.circle",
    "rectangle.portrait.and.arrow.forward",
    "rectangle.split.3x1",
    "sparkle.magnifyingglass",
    "sparkles",
    "square.and.arrow.down",
    "square.and.arrow.down.on.square",
    "square.grid.3x3",
    "square.grid.3x3.fill",
    "square.on.square",
    "sun.max",
    "tablecells",
    "tablecells.badge.ellipsis",
    "tag",
    "text.viewfinder",
    "tram.fill",
    "trash",
    "tray.full",
    "wifi.exclamationmark",
    "xmark",
    "xmark.circle",
    "xmark.circle.fill",
};

// The glyph names of the icon font the page is served with.
std::set<std::string> iconFontGlyphs() {
  // A file that cannot be opened leaves `text` empty, so the result is an empty set and no error;
  // the size check in the test below turns that into a readable failure.
  std::ifstream file("/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss");
  std::stringstream text;
  text << file.rdbuf();
  // The regex iterators point into this string, so it has to be a local that outlives the loop.
  const std::string content = text.str();
  std::set<std::string> names;
  // One entry is a quoted name, a colon, a hexadecimal code and a comma, at the start of a line:
  // `"some_name": e1a2,` yields some_name.
  const std::regex entry(R"re(\n\s*"([a-z0-9_]+)": [0-9a-f]+,)re");
  for (auto match = std::sregex_iterator(content.begin(), content.end(), entry); match != std::sregex_iterator();
       ++match)
    names.insert((*match)[1]);
  return names;
}

TEST(SymbolTableTest, EverySymbolInUseHasAGlyph) {
  // Guards the list itself: adding or removing a name means changing this number too.
  EXPECT_EQ(std::size(systemSymbolsInUse), 126u);
  for (std::string_view name : systemSymbolsInUse) EXPECT_TRUE(symbolGlyph(name)) << name;
}

TEST(SymbolTableTest, EveryGlyphExistsInTheIconFont) {
  const std::set<std::string> glyphs = iconFontGlyphs();
  // ASSERT stops the test here, so a missing file gives this one message and not a failure for
  // each table entry.
  ASSERT_GT(glyphs.size(), 1000u) << "the icon font package is missing";
  for (const SymbolGlyph& entry : symbolTable())
    EXPECT_TRUE(glyphs.contains(std::string(entry.glyph))) << entry.systemName;
}

TEST(SymbolTableTest, UnknownNamesHaveNoGlyph) {
  EXPECT_FALSE(symbolGlyph("no.such.symbol"));
  // An empty name takes the same way as an unknown one: an absent optional, for which the text
  // renderer draws its placeholder.
  EXPECT_FALSE(symbolGlyph(""));
}

}  // namespace
}  // namespace quorvel
