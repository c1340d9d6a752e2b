#pragma once
// The gateway's diagnostic lines on standard error. Codes, tokens and
// secrets never go through here, and each line stays one line: control
// characters in it (from a request path or a name) are escaped.

#include <string>

namespace quorvel::server {

void logLine(const std::string& line);

}  // namespace quorvel::server
