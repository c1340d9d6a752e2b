/*
 * Looks up a header field of a reply by name, ignoring letter case; the first match in list order
 * wins, and no match gives nullopt.
 */
#include "platform/http/http_response.h"

#include <algorithm>
#include <cctype>

namespace quorvel {

namespace {

bool equalIgnoringCase(std::string_view first, std::string_view second) {
  return std::equal(first.begin(), first.end(), second.begin(), second.end(), [](char a, char b) {
    // Without the casts, bytes above 127 could reach tolower as negative values, which is
    // undefined.
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

}  // namespace

std::optional<std::string> HttpResponse::header(std::string_view name) const {
  for (const HttpHeader& field : headers)
    if (equalIgnoringCase(field.name, name)) return field.value;
  return std::nullopt;
}

}  // namespace quorvel
