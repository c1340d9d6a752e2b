#pragma once
// Makes this program the handler of quorvel: links for the user: a desktop entry that
// runs `quorvel open --home HOME %u`, and the default for x-scheme-handler/quorvel, both
// in the applications folder of `$XDG_DATA_HOME` (else ~/.local/share), where xdg-open
// looks. The home in the entry is the one of the app that wrote it last.
//
//   installDesktopEntry("/usr/bin/quorvel", container::appGroupContainer());

#include <filesystem>
#include <string>

namespace quorvel {

inline constexpr std::string_view desktopEntryName = "quorvel.desktop";

std::filesystem::path applicationsFolder();

// False when a file could not be written; the app runs on without the handler then.
bool installDesktopEntry(const std::filesystem::path& program, const std::filesystem::path& home);

}  // namespace quorvel
