#pragma once
// Plug-ins in the bundle's plug-ins folder: a shared library opened with dlopen, whose
// principal class is the factory it exports as `quorvel_principal_class`. The app makes
// one instance with it and keeps it; the instance starts itself, and the two sides talk
// only through the notification centre. A loaded plug-in is never unloaded.
//
//   std::optional<PlugInBundle> plugIn = PlugInBundle::open(Bundle::main().builtInPlugInsURL() / "liborrelink.so");
//   plugIn->load();                                  // throws PlugInLoadError
//   if (PrincipalClass make = plugIn->principalClass()) bridge = make();
//
// A plug-in defines its class and the factory:
//
//   extern "C" std::unique_ptr<quorvel::PlugInObject> quorvel_principal_class() { return std::make_unique<Orrelink>();
//   }

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

namespace quorvel {

// The base of every principal class; the app calls nothing on it but its destructor.
class PlugInObject {
public:
  virtual ~PlugInObject() = default;
};

// The factory a plug-in exports; a null answer counts as no principal class.
using PrincipalClass = std::unique_ptr<PlugInObject> (*)();
inline constexpr const char* principalClassSymbol = "quorvel_principal_class";

// The plug-in's code could not be loaded; `what()` is the loader's own description.
struct PlugInLoadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class PlugInBundle {
public:
  // The plug-in at `url`; none when no regular file is there.
  static std::optional<PlugInBundle> open(const std::filesystem::path& url);

  // Loads the code into the process (a second call does nothing).
  void load();
  // The exported factory; null before `load` or when the code exports none.
  PrincipalClass principalClass() const;

  const std::filesystem::path& bundleURL() const { return url; }

private:
  explicit PlugInBundle(std::filesystem::path url) : url(std::move(url)) {}

  std::filesystem::path url;
  // The loader's handle, never closed: a plug-in stays for the life of the process.
  void* handle = nullptr;
};

}  // namespace quorvel
