#pragma once
// Local mail delivery: every message becomes one file in the outbox folder
// and one console line, so whoever runs the service can read the codes.

#include <filesystem>
#include <string>

namespace quorvel::server {

class Outbox {
public:
    explicit Outbox(std::filesystem::path folder) : folder(std::move(folder)) {}

    // Writes the message and prints `consoleLine` with the file's name.
    void deliver(const std::string& to, const std::string& subject, const std::string& text,
                 const std::string& consoleLine);

    const std::filesystem::path& location() const { return folder; }

private:
    std::filesystem::path folder;
    unsigned sequence = 0;
};

} // namespace quorvel::server
