/*
 * Keeps each friend's photo in memory and in a file, with the revision that tells sync whether to
 * download it again. A first ask through image starts one read of the file, and the photo appears
 * once that read is applied. The coroutines give up the main queue while they wait, so the state
 * may change under them: an id in reading means that its read is still wanted, and whatever
 * overtakes the read takes the id out. Writes and removals of files go through one
 * SharedFileWrites per friend, which keeps them in order.
 */
#include "services/friends/friend_avatar_store.h"

#include <algorithm>

#include "model/shared_storage.h"
#include "platform/container/container.h"
#include "platform/image/picture_work.h"
#include "platform/runtime/main_queue.h"

namespace quorvel {

namespace {

constexpr double jpegQuality = 0.85;

std::map<std::string, std::string> storedRevisions() {
  std::map<std::string, std::string> revisions;
  const std::optional<nlohmann::ordered_json> stored = sharedDefaults().dictionary(friendAvatarsKey);
  if (!stored) return revisions;
  for (const auto& [friendID, revision] : stored->items()) {
    // One value that is not a text voids the whole map: {"a": "r1", "b": 5} gives no revisions at
    // all, and the next sync downloads the listed photos again.
    if (!revision.is_string()) return {};
    revisions.emplace(friendID, revision.get<std::string>());
  }
  return revisions;
}

}  // namespace

std::string friendAvatarFileName(std::string_view friendID) {
  std::string name(friendID);
  std::replace(name.begin(), name.end(), ':', '_');
  return "friend-" + name + ".jpg";
}

FriendAvatarStore::FriendAvatarStore() : revisions(storedRevisions()) {}

FriendAvatarStore& FriendAvatarStore::shared() {
  static FriendAvatarStore store;
  return store;
}

ImageRef FriendAvatarStore::image(const std::string& friendID) {
  assertOnMainQueue();
  if (const auto held = images.get().find(friendID); held != images.get().end()) return held->second;
  // Null is returned even when a file exists; the view gets the photo when it is drawn again after
  // the read.
  if (beginReading(friendID)) tasks.start(readSaved(friendID));
  return nullptr;
}

bool FriendAvatarStore::beginReading(const std::string& friendID) {
  // An id stays in loaded until clear, whether or not its file gave a picture, while its mark in
  // reading lasts only as long as the read.
  if (loaded.get().contains(friendID)) return false;
  // Marked at once, so a second ask before the read starts starts no second read.
  loaded.mutate([&](std::set<std::string>& ids) { ids.insert(friendID); });
  reading.insert(friendID);
  return true;
}

// The id is taken by value because the coroutine outlives the caller's reference.
Awaitable<void> FriendAvatarStore::readSaved(std::string friendID) {
  const LifetimeWatch alive = lifetime.watch();
  ImageRef read = co_await pictureFromFile(appGroupFolderURL() / friendAvatarFileName(friendID));
  // A download, removal or sign-out meanwhile is newer than the file.
  if (!alive || reading.erase(friendID) == 0 || !read) co_return;
  images.mutate([&](std::map<std::string, ImageRef>& held) { held[friendID] = std::move(read); });
}

Awaitable<bool> FriendAvatarStore::hasPhoto(std::string friendID) {
  // Awaited here and not started in tasks, so readsFiles does not count this read.
  if (!images.get().contains(friendID) && beginReading(friendID)) co_await readSaved(friendID);
  co_return images.get().contains(friendID);
}

void FriendAvatarStore::remove(const std::string& friendID) {
  assertOnMainQueue();
  reading.erase(friendID);
  if (images.get().contains(friendID))
    images.mutate([&](std::map<std::string, ImageRef>& held) { held.erase(friendID); });
  // Marked as loaded even if it was never read, so a later ask does not go to the file.
  if (!loaded.get().contains(friendID)) loaded.mutate([&](std::set<std::string>& ids) { ids.insert(friendID); });
  revisions.erase(friendID);
  removeFile(friendID);
}

void FriendAvatarStore::removeFile(const std::string& friendID) {
  SharedFileWrites& friendFiles = files[friendID];
  std::vector<SharedFileWrites::File> removed;
  // No content stands for removal. The entry made in files stays, which is how clear knows of this
  // friend later.
  removed.emplace_back(friendAvatarFileName(friendID), std::nullopt);
  friendFiles.post(std::move(removed), friendFiles.decide());
}

std::optional<std::string> FriendAvatarStore::revision(const std::string& friendID) const {
  const auto found = revisions.find(friendID);
  if (found == revisions.end()) return std::nullopt;
  return found->second;
}

// The items are the coroutine's own copy, but auth and the store are used after each wait and must
// outlive it.
Awaitable<void> FriendAvatarStore::sync(std::vector<AvatarSyncItem> items, AuthService& auth) {
  assertOnMainQueue();
  bool changed = false;
  for (const AvatarSyncItem& item : items) {
    const std::string& friendID = item.friendID;
    if (!item.avatarPath || !item.avatarRevision) {
      // Only a friend with something to forget counts as a change, so a list of friends without
      // photos does not rewrite the map.
      if (revisions.contains(friendID) || images.get().contains(friendID)) {
        remove(friendID);
        changed = true;
      }
      continue;
    }
    const auto stored = revisions.find(friendID);
    // An equal revision is not enough, since the file may be gone or unreadable. With "r1" stored,
    // a listed "r2" goes straight to the download without reading the file.
    if (stored != revisions.end() && stored->second == *item.avatarRevision && co_await hasPhoto(friendID)) continue;
    ImageRef downloaded;
    try {
      downloaded = co_await auth.downloadAvatar(*item.avatarPath);
    } catch (const std::exception&) {
      // Tried again at the next sync; the old photo, if any, stays.
      if (isCancellation(std::current_exception())) throw;
      continue;
    }
    if (!downloaded) continue;
    std::optional<std::string> jpeg = co_await jpegOf(downloaded, jpegQuality);
    std::vector<SharedFileWrites::File> written;
    written.emplace_back(friendAvatarFileName(friendID), std::move(jpeg));
    // Each download is written before the next one starts; a removal or sign-out meanwhile drops it.
    SharedFileWrites& friendFiles = files[friendID];
    co_await friendFiles.write(std::move(written), friendFiles.decide());
    // A read of the older file that is still under way finds its mark gone and drops its result.
    reading.erase(friendID);
    images.mutate([&](std::map<std::string, ImageRef>& held) { held[friendID] = downloaded; });
    if (!loaded.get().contains(friendID)) loaded.mutate([&](std::set<std::string>& ids) { ids.insert(friendID); });
    revisions[friendID] = *item.avatarRevision;
    changed = true;
  }

  std::set<std::string> listed;
  for (const AvatarSyncItem& item : items) listed.insert(item.friendID);
  // Collected first because remove erases from revisions, which would break a loop running over
  // it.
  std::vector<std::string> gone;
  for (const auto& [friendID, revision] : revisions)
    if (!listed.contains(friendID)) gone.push_back(friendID);
  for (const std::string& friendID : gone) {
    remove(friendID);
    changed = true;
  }

  if (changed) {
    nlohmann::ordered_json map = nlohmann::ordered_json::object();
    for (const auto& [friendID, revision] : revisions) map[friendID] = revision;
    sharedDefaults().setDictionary(friendAvatarsKey, map);
  }
}

void FriendAvatarStore::clear() {
  assertOnMainQueue();
  // The last word on every file this store knows of, so a download being written and a
  // removal still queued are both overtaken by a removal.
  std::set<std::string> known;
  for (const auto& [friendID, friendFiles] : files) known.insert(friendID);
  for (const auto& [friendID, revision] : revisions) known.insert(friendID);
  // Runs over copied ids because removeFile can add to files. The entries in files are kept, so a
  // later write still takes its place after these removals.
  for (const std::string& friendID : known) removeFile(friendID);
  images.set({});
  loaded.set({});
  reading.clear();
  revisions.clear();
  sharedDefaults().remove(friendAvatarsKey);
}

}  // namespace quorvel
