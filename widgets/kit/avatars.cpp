/*
 * Draws a person as a round photo, or as initials on a tinted disc while there is no picture. A
 * render builds a key from the photo file's date and looks it up in one process-wide,
 * mutex-guarded cache; on a miss it draws the initials and attaches a task. That task decodes the
 * file, puts the picture in the cache and sets the component's state, from which a later render
 * takes it. The stack builds on the same avatar, adding rings, a drawing order and a count.
 */
#include "widgets/kit/avatars.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <list>
#include <mutex>
#include <system_error>
#include <utility>

#include "model/shared_storage.h"
#include "model/subject_color.h"
#include "platform/image/picture_work.h"
#include "platform/ui/view/memory_images.h"
#include "platform/ui/view/view_context.h"
#include "services/friends/friend_avatar_store.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

namespace {

// The decoded photos drawn last, newest first; the oldest leaves when a 25th comes in.
class ThumbnailCache {
public:
  static constexpr std::size_t countLimit = 24;

  ImageRef find(const std::string& key) {
    const std::lock_guard guard(lock);
    const auto found =
        std::find_if(entries.begin(), entries.end(), [&](const auto& entry) { return entry.first == key; });
    if (found == entries.end()) return nullptr;
    // A hit moves to the front, so eviction follows use and not decoding order. Splicing relinks
    // the node without copying it and leaves `found` valid for the return below.
    entries.splice(entries.begin(), entries, found);
    return found->second;
  }

  void insert(std::string key, ImageRef image) {
    const std::lock_guard guard(lock);
    // Keys are not compared here: when two decodes of one photo overlap, both entries go in, and
    // `find` meets the newer one first.
    entries.emplace_front(std::move(key), std::move(image));
    if (entries.size() > countLimit) entries.pop_back();
  }

private:
  std::mutex lock;
  std::list<std::pair<std::string, ImageRef>> entries;
};

ThumbnailCache& avatarThumbnailCache() {
  static ThumbnailCache cache;
  return cache;
}

std::string decimal(double value) {
  char text[32];
  // The shortest text that reads back as the same double, at most 24 characters, so the buffer
  // suffices. No terminator is written, hence the string is built from the end pointer.
  const auto written = std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}

double secondsSince1970(std::filesystem::file_time_type time) {
  const auto system = std::chrono::file_clock::to_sys(time);
  return std::chrono::duration<double>(system.time_since_epoch()).count();
}

// The photo a friend's avatar asks for: three pixels a point, between 48 and 240.
double avatarPixelSize(double size) { return std::clamp(3 * size, 48.0, 240.0); }

View monogram(const Account& acc, double size) {
  View initials = Text(acc.initials()).font(Font::system(std::round(size * 0.34), FontWeight::semibold));
  return initials.foregroundStyle(Theme::foregroundColor())
      .frame({.width = size, .height = size})
      .background(Circle().fill(color(acc.color, 0.2)), Alignment::center());
}

// The surface-coloured ring that parts an avatar of a stack from the one it overlaps.
View& ringed(View& view) {
  return view.padding(2).background(Circle().fill(Theme::surfaceColor()), Alignment::center());
}

// The cache's key of the photo at the size asked for; none without a file or a modification date.
std::optional<std::string> thumbnailKey(const std::string& fileName, double maxPixelSize) {
  std::error_code failure;
  const std::filesystem::file_time_type modified =
      std::filesystem::last_write_time(appGroupFolderURL() / fileName, failure);
  if (failure) return std::nullopt;
  // The size is cut to whole pixels, as the decoder receives it: an avatar of 28 points asks for
  // 84, one of 28.2 for 84.6, and the two share a key.
  return fileName + "|" + std::to_string(static_cast<std::int64_t>(maxPixelSize)) + "|" +
         decimal(secondsSince1970(modified));
}

// The parameters are taken by value so that they live in the coroutine's frame across the
// suspension. A null result leaves the initials standing.
Awaitable<void> showThumbnail(std::string fileName, double maxPixelSize, State<ImageRef> shown) {
  shown.set(co_await avatarThumbnail(std::move(fileName), maxPixelSize));
}

}  // namespace

Awaitable<ImageRef> avatarThumbnail(std::string fileName, double maxPixelSize) {
  // The date is taken before the read. If the app replaces the file in between, the new picture is
  // kept under the old date, and the next lookup misses and decodes again.
  const std::optional<std::string> key = thumbnailKey(fileName, maxPixelSize);
  if (!key) co_return nullptr;
  ThumbnailCache& cache = avatarThumbnailCache();
  if (ImageRef kept = cache.find(*key)) co_return kept;
  ImageRef thumbnail =
      co_await pictureFromFile(appGroupFolderURL() / fileName, std::max(1, static_cast<int>(maxPixelSize)));
  if (thumbnail) cache.insert(*key, thumbnail);
  co_return thumbnail;
}

View WAvatar(const Account& acc, double size) {
  return Component([acc, size](ViewContext& context) {
    const std::string fileName = friendAvatarFileName(acc.id);
    const double pixels = avatarPixelSize(size);
    const std::optional<std::string> key = thumbnailKey(fileName, pixels);
    // A photo decoded before shows at once; another shows the initials until it has been read.
    const ImageRef kept = key ? avatarThumbnailCache().find(*key) : nullptr;
    // Naming the state after the key gives a replaced photo or another size a state of its own, so
    // the picture read for the earlier file is not shown for it.
    const State<ImageRef> read = context.state("photo-" + key.value_or(""), kept);
    // The state still holds the picture once the cache has dropped it.
    const ImageRef photo = kept ? kept : read.get();
    if (!photo) {
      View face = monogram(acc, size);
      if (key) face.task(*key, [fileName, pixels, read] { return showThumbnail(fileName, pixels, read); });
      return face;
    }
    View image =
        BitmapImage(photo, ContentMode::fill).frame({.width = size, .height = size}).clipShape(Shape::circle());
    // A photo tinted like the other layers would be a flat disc: the accented look keeps it in
    // greys, on the systems that can.
    if (context.environment().systemVersion >= 18) image.widgetAccentedDesaturated();
    return image.overlay(Circle().strokeBorder(Theme::borderColor(), StrokeStyle{.width = 0.5}), Alignment::center());
  });
}

View WAvatarStack(const std::vector<Account>& people, double size, std::int64_t max, MoreBadge showMore) {
  // A negative `max` becomes 0 before the cast, which would otherwise turn it into a huge unsigned
  // count.
  const std::size_t shown = std::min(people.size(), static_cast<std::size_t>(std::max<std::int64_t>(max, 0)));
  Views row;
  for (std::size_t index = 0; index < shown; ++index) {
    View avatar = WAvatar(people[index], size);
    ringed(avatar).zIndex(10 - static_cast<double>(index)).id(people[index].id);
    row.push_back(std::move(avatar));
  }
  if (showMore == MoreBadge::shown && people.size() > shown) {
    View badge =
        Text("+" + std::to_string(people.size() - shown)).font(Font::system(size * 0.32, FontWeight::semibold));
    badge.foregroundStyle(Theme::mutedColor())
        .frame({.width = size, .height = size})
        .background(Circle().fill(Theme::elevatedColor()), Alignment::center());
    row.push_back(std::move(ringed(badge)));
  }
  return HStack(-0.3 * size, VerticalAlignment::center, std::move(row));
}

}  // namespace quorvel
