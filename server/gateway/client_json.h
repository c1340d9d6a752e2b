#pragma once
// Reads JSON that a client sent, within bounds: nesting at most
// `clientJsonDepth` deep and at most `clientJsonItems` values and members.
// The bounds are checked in one pass over the text before any value is
// built, so a hostile body costs about its own size and no more (a parsed
// value takes up to some eighty times the bytes of its text).
//
//   nlohmann::json body = parseClientJson(request.body);
//   if (body.is_discarded()) ...  // no JSON, or beyond the bounds

#include <cstddef>
#include <string_view>

#include "platform/foundation/json.h"

namespace quorvel::server {

constexpr size_t clientJsonDepth = 32;
constexpr size_t clientJsonItems = 100000;

// A discarded value for text that is no JSON or goes beyond the bounds.
nlohmann::json parseClientJson(std::string_view text);

}  // namespace quorvel::server
