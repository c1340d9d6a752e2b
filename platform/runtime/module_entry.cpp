/*
 * Opens a shared object, calls the named function in it and returns its answer, or logs the
 * loader's message and returns null.
 */
#include "platform/runtime/module_entry.h"

#include <dlfcn.h>

#include <string>

#include "platform/runtime/log.h"

namespace quorvel {

const void* moduleTable(const char* path, const char* entry, const char* category) {
  // RTLD_NOW resolves the object's symbols here, so a missing function fails the opening and not a
  // later call into the module.
  void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  using Entry = const void* (*)();
  const auto function = handle ? reinterpret_cast<Entry>(dlsym(handle, entry)) : nullptr;
  if (function) return function();
  const char* problem = dlerror();
  Log("app.quorvel", category)
      .error(std::string("could not load ") + path + ": " + (problem ? problem : "no entry point"));
  return nullptr;
}

}  // namespace quorvel
