/*
 * Saves uploaded files to a temporary folder that is made on the first store() and deleted by the
 * destructor. The folder's path doubles as the state: while it is empty, no folder has been made
 * and there is nothing to delete.
 */
#include "platform/ui/host/upload_folder.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "platform/container/container.h"
#include "platform/foundation/uuid.h"

namespace quorvel {

UploadFolder& UploadFolder::shared() {
  static UploadFolder folder;
  return folder;
}

UploadFolder::~UploadFolder() {
  if (folder.empty()) return;
  // Taking an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

std::vector<PickedFile> UploadFolder::store(const std::vector<UploadedFile>& files) {
  if (folder.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-files-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable string, which then holds the real
    // path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("could not make a folder for the files");
    folder = pattern;
  }
  std::vector<PickedFile> stored;
  for (const UploadedFile& file : files) {
    // A name the page made up may not be a plain name; the copy is then just "file".
    const std::string name = container::isPlainFileName(file.name) ? file.name : "file";
    const std::filesystem::path path = folder / (makeUUID() + "-" + name);
    std::ofstream out(path, std::ios::binary);
    out.write(file.bytes.data(), static_cast<std::streamsize>(file.bytes.size()));
    out.close();
    // Checked after close(), because buffered bytes may fail only when they are flushed.
    if (!out) throw std::runtime_error("could not write " + name);
    stored.push_back({name, file.contentType, path.string(), file.bytes.size()});
  }
  return stored;
}

}  // namespace quorvel
