#pragma once
// The app-group container shared by the app and its extensions:
// `$QUORVEL_HOME`, else `$XDG_DATA_HOME/quorvel`, else `~/.local/share/quorvel`.
// Read from the environment on every call, so a test can point it at a fresh folder.
// Values kept from files in the container (the defaults suites) are read anew where it
// is pointed (`pointAt`), as a program reads them as it starts.
//
//   std::filesystem::path folder = container::appGroupContainer() / "Quorvel";
//   container::writeFileAtomically(folder / "card-front.jpg", jpegBytes);

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::container {

// The container directory, created with its parents when missing (errors ignored), and
// closed to other users (mode 0700) when it is ours.
std::filesystem::path appGroupContainer();

// Points the container at `folder` ($QUORVEL_HOME), then runs the work given to
// `whenPointedAt`, in the order given: what a test does for each case's fresh folder, and a
// program for the home it is told to use.
void pointAt(const std::filesystem::path& folder);
// Work to run each time the container is pointed at a folder: what keeps values read from
// a file in it reads that file there, before the main queue's work could be the first to.
void whenPointedAt(std::function<void()> work);

// Writes to a temporary file in the same folder, flushes it and renames it over
// `path`, so readers see the old file or the new one, never a part.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view contents);

std::optional<std::string> readFile(const std::filesystem::path& path);

// A name that stays inside a folder: not empty, not "." or "..", without "/" or NUL.
bool isPlainFileName(std::string_view name);

}  // namespace quorvel::container
