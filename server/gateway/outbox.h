#pragma once
// Local mail delivery: every message becomes one file (mode 0600) in the
// outbox folder and one console line. The line carries the message's code
// only in local development (`--print-codes`), so whoever runs the service
// there can sign in without opening the folder.
//
//   outbox.deliver({.to = email, .subject = "Your Quorvel sign-in code", .text = body,
//                   .summary = "sign-in code for " + email, .code = code});

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>

namespace quorvel::server {

struct Mail {
  std::string to;
  // Fixed texts: user text stays out of headers, and control characters are removed anyway.
  std::string subject;
  std::string text;
  // What the console line says of the message.
  std::string summary;
  std::optional<std::string> code = std::nullopt;
};

class Outbox {
public:
  Outbox(std::filesystem::path folder, bool printCodes) : folder(std::move(folder)), printCodes(printCodes) {}

  void deliver(const Mail& mail);

  const std::filesystem::path& location() const { return folder; }

private:
  std::filesystem::path folder;
  bool printCodes;
  // Requests on several threads deliver at once; each file gets a name of its own.
  std::atomic<unsigned> sequence = 0;
};

}  // namespace quorvel::server
