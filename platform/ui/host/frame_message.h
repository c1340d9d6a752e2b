#pragma once
// The text message that carries a frame to the page: its number, the events it
// acknowledges, the page (or its delta), the animation and the page commands.

#include <string>
#include <string_view>

#include "platform/ui/host/view_session.h"

namespace quorvel {

std::string frameMessage(const ViewFrame& frame);

// Appends `text` as a JSON string, quotes included. A byte that is not part of valid
// UTF-8 becomes U+FFFD, since the page's socket refuses a message that is not UTF-8.
void appendJsonString(std::string& out, std::string_view text);

}  // namespace quorvel
