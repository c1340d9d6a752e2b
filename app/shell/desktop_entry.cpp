/*
 * Registers the program as a link handler by writing two files: a desktop entry that launches it,
 * and mimeapps.list with that entry made the scheme's default. The list may hold other programs'
 * defaults too, so it is read, edited line by line and written back whole. A second run with the
 * same arguments gives the same text.
 */
#include "app/shell/desktop_entry.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

#include "platform/container/container.h"

namespace quorvel {

namespace {

constexpr std::string_view defaultsSection = "[Default Applications]";
constexpr std::string_view schemeType = "x-scheme-handler/quorvel";

// A desktop entry's Exec quoting, only where an argument needs it: simple launchers
// (xdg-open among them) split Exec at spaces and take quotes literally.
std::string quoted(const std::string& argument) {
  // An empty argument is not plain: it has to become "" or it would vanish from the command line.
  // The cast matters because isalnum is undefined for negative char values.
  const bool plain = !argument.empty() && std::all_of(argument.begin(), argument.end(), [](char character) {
    return std::isalnum(static_cast<unsigned char>(character)) ||
           std::string_view("/._-+:@,=").find(character) != std::string_view::npos;
  });
  if (plain) return argument;
  std::string text = "\"";
  for (const char character : argument) {
    if (character == '\\' || character == '"' || character == '`' || character == '$') text += "\\\\";
    text += character;
  }
  return text + "\"";
}

// The list with this program as the default for the scheme, every other line kept.
std::string withOurDefault(const std::string& list) {
  std::istringstream lines(list);
  std::string line;
  std::string result;
  bool inDefaults = false;
  bool written = false;
  const std::string ours = std::string(schemeType) + "=" + std::string(desktopEntryName);
  while (std::getline(lines, line)) {
    if (line.starts_with("[")) {
      // The section ends without our line, so it goes in before the next header.
      if (inDefaults && !written) {
        result += ours + "\n";
        written = true;
      }
      inDefaults = line == defaultsSection;
    }
    // The "=" keeps longer type names from matching. The first match is replaced in place, further
    // ones are dropped.
    if (inDefaults && line.starts_with(std::string(schemeType) + "=")) {
      if (!written) result += ours + "\n";
      written = true;
      continue;
    }
    result += line + "\n";
  }
  // An empty list gets the header and our line; a list that ends inside the section gets just the
  // line.
  if (!written) result += (inDefaults ? "" : std::string(defaultsSection) + "\n") + ours + "\n";
  return result;
}

}  // namespace

std::filesystem::path applicationsFolder() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  // Set but empty counts as unset.
  if (dataHome && *dataHome) return std::filesystem::path(dataHome) / "applications";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home ? home : "") / ".local" / "share" / "applications";
}

bool installDesktopEntry(const std::filesystem::path& program, const std::filesystem::path& home) {
  const std::filesystem::path folder = applicationsFolder();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return false;
  const std::string entry =
      "[Desktop Entry]\nType=Application\nName=Quorvel\nNoDisplay=true\nExec=" + quoted(program.string()) +
      " open --home " + quoted(home.string()) + " %u\nMimeType=" + std::string(schemeType) + ";\n";
  const std::filesystem::path list = folder / "mimeapps.list";
  // The entry goes first: if that fails, && leaves the list alone, so no new default names an
  // entry that was not written.
  return container::writeFileAtomically(folder / desktopEntryName, entry) &&
         container::writeFileAtomically(list, withOurDefault(container::readFile(list).value_or("")));
}

}  // namespace quorvel
