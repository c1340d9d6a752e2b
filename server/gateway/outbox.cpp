#include "server/gateway/outbox.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <sys/stat.h>

namespace quorvel::server {

void Outbox::deliver(const std::string& to, const std::string& subject, const std::string& text,
                     const std::string& consoleLine)
{
    auto now = std::chrono::system_clock::now().time_since_epoch();
    std::string safeAddress;
    for (char c : to)
        safeAddress.push_back(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' ? c : '_');
    std::string name = std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) + "-"
                       + std::to_string(++sequence) + "-" + safeAddress + ".eml";
    std::filesystem::path file = folder / name;
    mode_t previous = umask(077);
    {
        std::ofstream output(file);
        output << "To: " << to << "\nSubject: " << subject << "\n\n" << text << '\n';
        if (!output)
            throw std::runtime_error("Could not write to the outbox " + folder.string());
    }
    umask(previous);
    std::cout << "[outbox] " << consoleLine << " (" << file.string() << ")" << std::endl;
}

} // namespace quorvel::server
