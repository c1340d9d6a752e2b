#include "platform/container/testing/temporary_container.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace quorvel {

TemporaryContainer::TemporaryContainer() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-model-test-XXXXXX").string();
  folder = ::mkdtemp(pattern.data());
  ::setenv("QUORVEL_HOME", folder.c_str(), 1);
}

TemporaryContainer::~TemporaryContainer() {
  ::unsetenv("QUORVEL_HOME");
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

}  // namespace quorvel
