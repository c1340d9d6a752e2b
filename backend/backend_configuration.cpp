/*
 * Turns the build settings and an optional environment override into the backend's configuration.
 * The project URL is read and checked at its first use and then kept for the process, so a later
 * change of the environment has no effect.
 */
#include "backend/backend_configuration.h"

#include <cstdlib>
#include <stdexcept>

#include "platform/url/url.h"

namespace quorvel {

namespace {

std::string checkedProjectURL(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  const std::optional<Url> parsed = Url::parse(url);
  if (!parsed || (parsed->scheme() != "https" && parsed->scheme() != "http") || !parsed->host() || parsed->fragment())
    throw std::logic_error("the backend project URL \"" + url + "\" is not an absolute http(s) URL");
  return url;
}

}  // namespace

const std::string& backendProjectURL() {
  // If the check throws, the static stays uninitialised and the next call runs it again.
  static const std::string url = [] {
    // A variable set to an empty text counts as unset.
    const char* overridden = std::getenv("QUORVEL_BACKEND_URL");
    return checkedProjectURL(overridden && *overridden ? overridden : QUORVEL_BACKEND_URL);
  }();
  return url;
}

const std::string& storeReviewAddress() {
  static const std::string address = QUORVEL_REVIEW_ADDRESS;
  return address;
}

BackendConfiguration BackendConfiguration::fromBuildSettings() {
  return {backendProjectURL(), QUORVEL_PUBLISHABLE_KEY, {QUORVEL_SESSION_KEYCHAIN_SERVICE, "session"}};
}

}  // namespace quorvel
