/*
 * Each change goes through setPrefs or editPrefs, which update the observed value first and then
 * save it, so the saved text follows what readers see. The backend's map takes the same path, but
 * only after it has been compared with the current value.
 */
#include "stores/notification_prefs_store.h"

#include "model/shared_storage.h"
#include "platform/runtime/main_queue.h"

namespace quorvel {

namespace {

constexpr std::string_view prefsKey = "quorvel.notifprefs.v1";

}  // namespace

NotificationPrefsStore::NotificationPrefsStore() {
  if (std::optional<NotificationPrefs> stored = loadStored<NotificationPrefs>(prefsKey)) setPrefs(*stored);
}

void NotificationPrefsStore::setPrefs(NotificationPrefs prefs) {
  assertOnMainQueue();
  storedPrefs.set(prefs);
  save();
}

void NotificationPrefsStore::editPrefs(const std::function<void(NotificationPrefs&)>& edit) {
  assertOnMainQueue();
  storedPrefs.mutate(edit);
  save();
}

void NotificationPrefsStore::applyPushPrefs(const std::map<std::string, bool>& categories) {
  NotificationPrefs updated = storedPrefs.get();
  // Working on a copy keeps the reminder and live switches as they are. {"chat": false} turns chat
  // off and the other five push switches on.
  for (NotificationPrefs::Push category : NotificationPrefs::allPushCategories) {
    const auto found = categories.find(std::string(rawValue(category)));
    updated.pushSwitch(category) = found == categories.end() || found->second;
  }
  if (!(updated == storedPrefs.get())) setPrefs(updated);
}

void NotificationPrefsStore::save() const { saveStored(storedPrefs.get(), prefsKey); }

}  // namespace quorvel
