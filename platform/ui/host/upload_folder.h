#pragma once
// Where the files the page sends (chosen, dropped, photographed) are kept: a
// private folder (mode 0700) in the system's temporary directory, made on first
// use and removed with everything in it when the folder object goes (for the
// shared one: when the process ends). Each file
// is named with a new UUID, a hyphen and its own name, so no two collide.

#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/ui/host/ui_event.h"
#include "platform/ui/view/view.h"

namespace quorvel {

class UploadFolder {
public:
  // The folder of this process, removed when the process ends normally.
  static UploadFolder& shared();

  UploadFolder() = default;
  ~UploadFolder();
  UploadFolder(const UploadFolder&) = delete;
  UploadFolder& operator=(const UploadFolder&) = delete;

  // Writes the files; throws `std::runtime_error` when the folder or a file cannot be written.
  std::vector<PickedFile> store(const std::vector<UploadedFile>& files);

private:
  std::filesystem::path folder;
};

}  // namespace quorvel
