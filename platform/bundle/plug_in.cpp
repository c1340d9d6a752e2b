#include "platform/bundle/plug_in.h"

#include <dlfcn.h>

namespace quorvel {

std::optional<PlugInBundle> PlugInBundle::open(const std::filesystem::path& url) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(url, error)) return std::nullopt;
  return PlugInBundle(url);
}

void PlugInBundle::load() {
  if (handle) return;
  handle = dlopen(url.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* description = dlerror();
    throw PlugInLoadError(description ? description : "the plug-in's code could not be loaded");
  }
}

PrincipalClass PlugInBundle::principalClass() const {
  if (!handle) return nullptr;
  // The one way from a symbol's address to a function pointer; POSIX guarantees it is one.
  return reinterpret_cast<PrincipalClass>(dlsym(handle, principalClassSymbol));
}

}  // namespace quorvel
