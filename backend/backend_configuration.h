#pragma once
// Where the backend client goes and how it introduces itself. The app's values are
// build settings; `QUORVEL_BACKEND_URL` in the environment replaces the project URL,
// so tests and a local run can point the app at their own service.
//
//   BackendClient client(BackendConfiguration::fromBuildSettings());

#include <string>

#include "platform/keychain/keychain.h"

namespace quorvel {

struct BackendConfiguration {
  // Absolute http or https URL of the project, without a trailing slash.
  std::string projectURL;
  std::string publishableKey;
  // The keychain item that keeps the signed-in session across launches.
  KeychainQuery sessionItem;

  static BackendConfiguration fromBuildSettings();
};

// The project URL, parsed and checked once on first use; the app cannot run without it.
const std::string& backendProjectURL();

// The store-review account's address, lower-cased (a build setting).
const std::string& storeReviewAddress();

}  // namespace quorvel
