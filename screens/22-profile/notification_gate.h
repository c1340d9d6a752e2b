#pragma once
// The check every reminder and notification switch of the profile makes before it turns
// on, from the status the app model last read: denied shows "Turn on notifications in
// Settings" for 4 s, whose "Settings" opens the app's notification settings page;
// undecided presents the permission prompt; both change nothing. Turning off never asks.
//
//   if (isOn && !mayTurnOnNotifications(model)) return;

#include "app/model/app_model.h"

namespace quorvel {

bool mayTurnOnNotifications(AppModel& model);

}  // namespace quorvel
