/*
 * Reads the Fast Track reply, picks out a link that may be used, and sorts error bodies into the
 * three error kinds. Success and error replies go through the same decoder.
 */
#include "backend/fast_track.h"

#include "model/json_fields.h"
#include "platform/url/url.h"

namespace quorvel {

FastTrackFailure::FastTrackFailure(FastTrackError which)
    : std::runtime_error(which == FastTrackError::notConfigured ? "Fast Track is not configured"
                         : which == FastTrackError::notAllowed  ? "Fast Track is not allowed for this user"
                                                                : "no usable Fast Track link"),
      which(which) {}

FastTrackReply decodeFastTrackReply(std::string_view body) {
  // With exceptions switched off, malformed JSON gives a discarded value, which the object check
  // then rejects as a `DecodingError`, the one type `fastTrackErrorFor` catches.
  const json::Json reply = json::Json::parse(body, nullptr, false);
  json::requireObject(reply, "the Fast Track reply");
  return {json::optionalText(reply, "url"), json::optionalText(reply, "error")};
}

std::optional<std::string> usableFastTrackLink(const FastTrackReply& reply) {
  if (!reply.url) return std::nullopt;
  const std::optional<Url> url = Url::parse(*reply.url);
  if (!url || url->scheme() != "https") return std::nullopt;
  return *reply.url;
}

FastTrackError fastTrackErrorFor(std::string_view errorBody) {
  try {
    const FastTrackReply reply = decodeFastTrackReply(errorBody);
    // An absent "error" equals neither word, so it ends as `other`, like an unknown word or an
    // undecodable body.
    if (reply.error == "not_configured") return FastTrackError::notConfigured;
    if (reply.error == "not_allowed") return FastTrackError::notAllowed;
  } catch (const json::DecodingError&) {
  }
  return FastTrackError::other;
}

}  // namespace quorvel
