#pragma once
// The user's notification preferences on this device, saved under
// "quorvel.notifprefs.v1" on every assignment and every in-place change. The push
// switches are mirrored on the backend by the app model. Main queue only.
//
//   prefs.editPrefs([](NotificationPrefs& value) { value.chat = false; });
//   prefs.applyPushPrefs(fromBackend);   // {"chat": false, ...}

#include <functional>
#include <map>
#include <string>

#include "platform/observation/observed.h"
#include "stores/notification_prefs.h"

namespace quorvel {

class NotificationPrefsStore final {
public:
  // Loads the stored value and writes it back normalised; nothing stored (or nothing
  // readable) keeps the defaults and writes nothing.
  NotificationPrefsStore();
  NotificationPrefsStore(const NotificationPrefsStore&) = delete;
  NotificationPrefsStore& operator=(const NotificationPrefsStore&) = delete;

  // Observed read.
  const NotificationPrefs& prefs() const { return storedPrefs.get(); }
  // Observers are told only of a difference; the value is saved either way.
  void setPrefs(NotificationPrefs prefs);
  // An in-place change: always notifies and saves.
  void editPrefs(const std::function<void(NotificationPrefs&)>& edit);

  // The backend's map from category name to state; a category it lacks is on. Saves
  // only when a push switch changes. The app model and the settings call it `applyPush`
  // and `applyServerPushPrefs`.
  void applyPushPrefs(const std::map<std::string, bool>& categories);

private:
  void save() const;

  Observed<NotificationPrefs> storedPrefs;
};

}  // namespace quorvel
