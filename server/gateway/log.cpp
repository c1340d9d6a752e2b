#include "server/gateway/log.h"

#include <iostream>

namespace quorvel::server {

void logLine(const std::string& line)
{
    // One write per line: std::cerr is unbuffered and every request logs a line.
    std::cerr << line + '\n';
}

} // namespace quorvel::server
