#include "server/gateway/log.h"

#include "server/gateway/control_characters.h"

#include <iostream>

namespace quorvel::server {

void logLine(const std::string& line) {
  // One write per line: std::cerr is unbuffered and every request logs a line.
  std::cerr << escapeControlCharacters(line) + '\n';
}

}  // namespace quorvel::server
