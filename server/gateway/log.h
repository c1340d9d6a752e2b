#pragma once
// The gateway's diagnostic lines on standard error. Codes, tokens and
// secrets never go through here.

#include <string>

namespace quorvel::server {

void logLine(const std::string& line);

} // namespace quorvel::server
