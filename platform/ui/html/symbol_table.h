#pragma once
// System symbol names ("checkmark.seal.fill") and the Material Icons glyph that
// draws each on the page. The page's icon font comes from the Debian package
// fonts-material-design-icons-iconfont; its ligature names are the glyph names.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

struct SymbolGlyph {
  std::string_view systemName;
  std::string_view glyph;
};

// The glyph for `systemName`, or nothing for a name the table does not know.
std::optional<std::string_view> symbolGlyph(std::string_view systemName);
const std::vector<SymbolGlyph>& symbolTable();

}  // namespace quorvel
