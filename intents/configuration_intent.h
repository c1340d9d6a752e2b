#pragma once
// What every widget-configuration intent shares: it only holds settings, is not offered
// in Shortcuts or search, does not open the app, and its perform does nothing.
//
//   static IntentMetadata metadata() { return configurationMetadata("Day"); }

#include <string>

#include "platform/intents/intent_registry.h"

namespace quorvel {

inline IntentMetadata configurationMetadata(std::string title) {
  return {
      .title = std::move(title), .discoverability = Discoverability::hidden, .opensApp = OpensApp::staysInBackground};
}

}  // namespace quorvel
