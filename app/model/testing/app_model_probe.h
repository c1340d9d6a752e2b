#pragma once
// The handles of the model's own work (its write queues, live channels, debounces and
// reminder planning), which the app never reads: tests check through them when that work
// starts, is kept, is replaced and ends.
//
//   const Task first = AppModelProbe::chatLive(*model);
//   runMainQueueUntil([&] { return AppModelProbe::scheduleQueue(*model).isFinished(); });

#include "app/model/app_model.h"

namespace quorvel {

class AppModelProbe {
public:
  static Task profileSync(const AppModel& model) { return model.profileSync.get(); }
  static Task friendsLive(const AppModel& model) { return model.friendsLive.get(); }
  static Task friendsRefresh(const AppModel& model) { return model.friendsRefresh.get(); }
  static Task chatLive(const AppModel& model) { return model.chatLive.get(); }
  static Task scheduleQueue(const AppModel& model) { return model.scheduleQueue.get(); }
  static Task scheduleLive(const AppModel& model) { return model.scheduleLive.get(); }
  static Task scheduleLiveRefreshTask(const AppModel& model) { return model.scheduleLiveRefreshTask.get(); }
  static Task examQueue(const AppModel& model) { return model.examQueue.get(); }
  static Task cardQueue(const AppModel& model) { return model.cardQueue.get(); }
  static Task cardDetailsDebounce(const AppModel& model) { return model.cardDetailsDebounce.get(); }
  static Task reminderTask(const AppModel& model) { return model.reminderTask.get(); }
};

}  // namespace quorvel
