#pragma once
// The Fast Track link: the reply of the edge function `cantina-fasttrack`, on success
// and in error replies, and the three ways of getting no link.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quorvel {

struct FastTrackReply {
  std::optional<std::string> url;
  std::optional<std::string> error;
};

// Decodes a reply; `json::DecodingError` for a body that is not such an object.
FastTrackReply decodeFastTrackReply(std::string_view body);

enum class FastTrackError { notConfigured, notAllowed, other };

class FastTrackFailure : public std::runtime_error {
public:
  explicit FastTrackFailure(FastTrackError which);
  FastTrackError which;
};

// The link when the reply's "url" is a URL with the scheme exactly "https", else none.
std::optional<std::string> usableFastTrackLink(const FastTrackReply& reply);
// The error an error reply's body stands for; the status is not looked at.
FastTrackError fastTrackErrorFor(std::string_view errorBody);

}  // namespace quorvel
