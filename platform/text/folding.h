#pragma once
// String folding, the platform's `folding(options:locale:)`: removes the distinctions
// the options name, for matching and search keys (never for display).
//
//   text::fold("Análise Matemática II", {.caseInsensitive = true, .diacriticInsensitive = true})
//       // "analise matematica ii"
//   text::fold("São", {.caseInsensitive = true, .diacriticInsensitive = true}, "en")   // "sao"

#include <string>
#include <string_view>

namespace quorvel::text {

struct FoldingOptions {
  // Unicode case folding: "Ä" and "ä" fold alike, "ß" folds to "ss".
  bool caseInsensitive = false;
  // Combining marks are removed after canonical decomposition: "á" gives "a", "ç" gives "c".
  bool diacriticInsensitive = false;
  // Full-width and half-width forms become their ordinary forms: "Ａ" gives "A", "ｶ" gives "カ".
  bool widthInsensitive = false;
};

// The folded text, in Unicode normalisation form C. The locale only matters for case
// folding, where Turkish and Azeri keep the dotted and dotless i apart; an empty locale
// and every other locale use the default folding. Characters the options do not touch
// stay as they are.
std::string fold(std::string_view text, FoldingOptions options, std::string_view localeId = {});

}  // namespace quorvel::text
