#pragma once
// The bodies of the Now, Day, Week and Month widgets: each entry's view inside the root,
// with the widget's settings read from the placement's configuration.
//
//   if (QuorWidgetBody body = plannedWidgetBody("Quorvel.Now")) ...

#include <string_view>

#include "widgets/provider/quor_intent_provider.h"

namespace quorvel {

// Empty for a kind that is not one of the four.
QuorWidgetBody plannedWidgetBody(std::string_view kind);

}  // namespace quorvel
