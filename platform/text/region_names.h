#pragma once
// The display name of a region (an ISO 3166-1 alpha-2 code, or "XK") in a given locale,
// from ICU's locale data.
//
//   text::regionDisplayName("DE", "en")   // "Germany"
//   text::regionDisplayName("QQ", "en")   // none: the locale has no name for it

#include <optional>
#include <string>
#include <string_view>

namespace quorvel::text {

// None when the locale data has no name of its own for the code (ICU then answers the
// code itself).
std::optional<std::string> regionDisplayName(std::string_view regionCode, std::string_view localeId);

}  // namespace quorvel::text
