#pragma once
// The app's bundle: the folder it was installed with, holding "Resources" (seed files,
// pictures, the provisioning file) and "PlugIns" (the menu-bar plug-in), and the app's
// version. The folder is `$QUORVEL_BUNDLE` when set, else the build's bundle folder
// (a build setting), read on every call so tests can point it elsewhere.
//
//   std::optional<std::filesystem::path> seed = Bundle::main().url("Schools", "json");
//   std::filesystem::path plugins = Bundle::main().builtInPlugInsURL();

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

class Bundle {
public:
  static Bundle main();
  explicit Bundle(std::filesystem::path root) : root(std::move(root)) {}

  const std::filesystem::path& bundleURL() const { return root; }
  std::filesystem::path resourceURL() const { return root / "Resources"; }
  std::filesystem::path builtInPlugInsURL() const { return root / "PlugIns"; }
  // The resource "<name>.<extension>" when it exists as a regular file; none otherwise,
  // also for a name that is not a plain file name.
  std::optional<std::filesystem::path> url(std::string_view name, std::string_view extension) const;

  // The app's marketing version ("1.4.0"), a build setting.
  static std::string version();

private:
  std::filesystem::path root;
};

}  // namespace quorvel
