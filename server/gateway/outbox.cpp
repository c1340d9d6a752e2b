/*
 * Writes each mail to a private file named after the time, a running number and the address, then
 * logs one line that names the file; the mail's text goes only into the file.
 */
#include "server/gateway/outbox.h"

#include "server/gateway/control_characters.h"
#include "server/gateway/log.h"
#include "server/gateway/private_files.h"

#include <chrono>

namespace quorvel::server {

void Outbox::deliver(const Mail& mail) {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  std::string safeAddress;
  for (char c : mail.to)
    safeAddress.push_back(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' ? c : '_');
  std::string name = std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) + "-" +
                     std::to_string(++sequence) + "-" + safeAddress + ".eml";
  std::filesystem::path file = folder / name;
  writePrivateFile(file, "To: " + withoutControlCharacters(mail.to) +
                             "\nSubject: " + withoutControlCharacters(mail.subject) +
                             "\nContent-Type: text/plain; charset=utf-8\n\n" + mail.text + '\n');
  std::string shownCode = printCodes && mail.code ? ": " + *mail.code : "";
  logLine("[outbox] " + mail.summary + shownCode + " (" + file.string() + ")");
}

}  // namespace quorvel::server
