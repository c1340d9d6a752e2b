#include "server/gateway/log.h"

#include <iostream>

namespace quorvel::server {

void logLine(const std::string& line)
{
    std::cerr << line << '\n';
}

} // namespace quorvel::server
