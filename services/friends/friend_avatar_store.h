#pragma once
// The device's copy of friends' profile photos, so avatars show at once and offline in
// the app and the widgets: one JPEG per friend in the app-group folder
// ("friend-<id>.jpg", every ":" of the id as "_"), the revision each file holds under
// "quorvel.friendavatars.v1" in the shared suite, and the decoded photos in memory.
// Files are read and decoded, and downloads encoded, on the worker pool; what they give
// is applied on the main queue. Main queue only.
//
//   co_await FriendAvatarStore::shared().sync(itemsFromFriendRows, auth);  // after each friend list
//   ImageRef photo = FriendAvatarStore::shared().image(account.id);        // in a view; observed

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "backend/auth_service.h"
#include "model/shared_file_writes.h"
#include "platform/image/image.h"
#include "platform/observation/observed.h"
#include "platform/runtime/awaitable.h"
#include "platform/runtime/lifetime.h"
#include "platform/runtime/task_set.h"

namespace quorvel {

inline constexpr std::string_view friendAvatarsKey = "quorvel.friendavatars.v1";

// One friend of the list handed to a sync; the friend has a photo exactly when both
// the path (in the bucket "avatars") and the revision are present.
struct AvatarSyncItem {
  std::string friendID;
  std::optional<std::string> avatarPath{};
  std::optional<std::string> avatarRevision{};
  friend bool operator==(const AvatarSyncItem&, const AvatarSyncItem&) = default;
};

// "friend-" + the id with every ":" replaced by "_" + ".jpg".
std::string friendAvatarFileName(std::string_view friendID);

class FriendAvatarStore final {
public:
  // Reads the revision map (a map with a value that is not a text counts as empty); no
  // file is read yet. The app uses `shared()`; tests make their own.
  FriendAvatarStore();
  FriendAvatarStore(const FriendAvatarStore&) = delete;
  FriendAvatarStore& operator=(const FriendAvatarStore&) = delete;

  static FriendAvatarStore& shared();

  // The photo in memory; null when there is none. The first time an id is asked for, its
  // file is read off the main queue. Observed: a view that asked is drawn again when a
  // photo is read, added or replaced.
  ImageRef image(const std::string& friendID);
  // Whether files are being read for `image`: what a test waits for.
  bool readsFiles() const { return tasks.running() > 0; }
  // The revision of the friend's stored photo, when there is one.
  std::optional<std::string> revision(const std::string& friendID) const;

  // Downloads, one after the other, each photo whose revision changed or whose image
  // is neither in memory nor in its file; removes the photos of friends without one
  // and of those no longer listed; writes the revision map when anything changed.
  // Failed or undecodable downloads change nothing for that friend.
  Awaitable<void> sync(std::vector<AvatarSyncItem> items, AuthService& auth);

  // Forgets one photo: memory, revision and file; its file is not read again.
  void remove(const std::string& friendID);
  // Sign-out: deletes the files of the known revisions and those this store wrote or
  // removed, empties everything and removes the revision map.
  void clear();

private:
  // Marks the friend's file as read, which it is never again until `clear`; false when it
  // already was.
  bool beginReading(const std::string& friendID);
  // Reads the file a `beginReading` marked, unless a newer photo or none came meanwhile.
  Awaitable<void> readSaved(std::string friendID);
  // Whether a photo is in memory once the file, if not read yet, has been.
  Awaitable<bool> hasPhoto(std::string friendID);
  // The friend's file removed on the worker pool, after any write of it under way.
  void removeFile(const std::string& friendID);

  Observed<std::map<std::string, ImageRef>> images;
  Observed<std::set<std::string>> loaded;
  // The files being read whose photo is still wanted.
  std::set<std::string> reading;
  std::map<std::string, std::string> revisions;
  // Each friend's file, written off the main queue and never after its removal; one order
  // per friend, so a download of one friend does not overtake the removal of another's.
  std::map<std::string, SharedFileWrites> files;
  Lifetime lifetime;
  // Last, so the reads are cancelled before what they use goes.
  TaskSet tasks;
};

}  // namespace quorvel
