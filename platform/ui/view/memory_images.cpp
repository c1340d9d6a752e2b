/*
 * Gives pictures in memory an address made of a prefix and a serial number, and finds the picture
 * again from that address. One shared registry, used on the main queue, holds weak references
 * only, so having an address does not keep a picture alive. Released entries are cleared when a
 * new address is handed out.
 */
#include "platform/ui/view/memory_images.h"

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>

#include "platform/runtime/main_queue.h"

namespace quorvel {

namespace {

constexpr std::string_view prefix = "memory-image/";

struct Registry {
  std::map<std::uint64_t, std::weak_ptr<const Image>> bySerial;
  std::unordered_map<const Image*, std::uint64_t> serials;
  std::uint64_t nextSerial = 1;

  // Pictures nobody holds any more; a new picture may reuse their addresses in memory.
  void forgetReleased() {
    for (auto entry = bySerial.begin(); entry != bySerial.end();) {
      if (entry->second.expired()) entry = bySerial.erase(entry);
      else ++entry;
    }
    // Must run after the loop above, since it drops the serials whose picture was just erased.
    for (auto entry = serials.begin(); entry != serials.end();) {
      if (!bySerial.contains(entry->second)) entry = serials.erase(entry);
      else ++entry;
    }
  }
};

Registry& registry() {
  static Registry shared;
  return shared;
}

}  // namespace

std::string memoryImageURL(const ImageRef& image) {
  assertOnMainQueue();
  if (!image) return {};
  Registry& images = registry();
  // Finding the pointer is not enough: a released picture may have lived at the same place in
  // memory, so the weak reference must still lead to this very picture.
  if (auto known = images.serials.find(image.get()); known != images.serials.end()) {
    auto entry = images.bySerial.find(known->second);
    if (entry != images.bySerial.end() && entry->second.lock() == image)
      return std::string(prefix) + std::to_string(known->second);
  }
  images.forgetReleased();
  const std::uint64_t serial = images.nextSerial++;
  images.bySerial[serial] = image;
  images.serials[image.get()] = serial;
  return std::string(prefix) + std::to_string(serial);
}

ImageRef memoryImage(std::string_view url) {
  assertOnMainQueue();
  if (!url.starts_with(prefix)) return nullptr;
  const std::string_view digits = url.substr(prefix.size());
  // Nineteen digits always fit in 64 unsigned bits, so std::stoull below cannot throw for range.
  if (digits.empty() || digits.size() > 19 || digits.find_first_not_of("0123456789") != std::string_view::npos)
    return nullptr;
  auto entry = registry().bySerial.find(std::stoull(std::string(digits)));
  return entry == registry().bySerial.end() ? nullptr : entry->second.lock();
}

namespace views {

View BitmapImage(const ImageRef& image, ContentMode mode) { return BitmapImage(memoryImageURL(image), mode); }

}  // namespace views

}  // namespace quorvel
