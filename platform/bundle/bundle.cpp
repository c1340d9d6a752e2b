/*
 * Picks the bundle folder from the environment or the build setting and finds single files in its
 * Resources, giving an empty result for a missing one.
 */
#include "platform/bundle/bundle.h"

#include <cstdlib>

#include "platform/container/container.h"

namespace quorvel {

Bundle Bundle::main() {
  const char* installed = std::getenv("QUORVEL_BUNDLE");
  return Bundle(installed && *installed ? std::filesystem::path(installed)
                                        : std::filesystem::path(QUORVEL_BUNDLE_ROOT));
}

std::optional<std::filesystem::path> Bundle::url(std::string_view name, std::string_view extension) const {
  const std::string fileName = std::string(name) + "." + std::string(extension);
  // Checks the joined name before a path is built, so "../Resources/embedded" cannot lead out of
  // the folder and back.
  if (!container::isPlainFileName(fileName)) return std::nullopt;
  std::error_code error;
  const std::filesystem::path file = resourceURL() / fileName;
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  return file;
}

std::string Bundle::version() { return QUORVEL_APP_VERSION; }

}  // namespace quorvel
