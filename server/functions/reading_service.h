#pragma once
// The reader process's side: `quorvel-backend --reader-process WORKERS`, started
// by a gateway process with its end of their socket as descriptor 3. Reads the
// requests of that socket on WORKERS threads and writes each answer back as
// soon as it is ready; ends when the gateway closes its end.

#include <cstddef>
#include <string_view>

namespace quorvel::server {

constexpr std::string_view readerProcessOption = "--reader-process";
constexpr int readerProcessSocket = 3;

[[noreturn]] void serveReadings(int socket, std::size_t workers);

}  // namespace quorvel::server
