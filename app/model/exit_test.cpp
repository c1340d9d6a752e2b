// Quitting: the work of the model's task set (what the store callbacks and the screens
// start) gets the exit's grace to land, and then ends with the exit, so work hanging on a
// backend that does not answer never holds the model past it.
#include <gtest/gtest.h>

#include "app/model/testing/app_model_fixture.h"
#include "app/model/weak_app_model.h"
#include "model/friends_store.h"
#include "platform/runtime/testing/run_task.h"
#include "stores/notification_prefs.h"

namespace quorvel {
namespace {

using ExitTest = AppModelTest;

// Work the model starts in its task set, and the backend call it waits for.
struct ModelWork {
  std::string name;
  std::string path;
  std::function<void(AppModel&)> start;
};

const std::vector<ModelWork>& modelWork() {
  static const std::vector<ModelWork> cases = {
      {"a friend's removal", "/rest/v1/rpc/remove_friend",
       [](AppModel& model) { model.friends.remove("bbbbbbbb-0000-4000-8000-000000000002"); }},
      {"a push switch", "/rest/v1/rpc/set_push_pref",
       [](AppModel& model) { model.setPushPreference(NotificationPrefs::Push::chat, false); }},
      {"a screen's refresh", "/rest/v1/rpc/list_blocked",
       [](AppModel& model) { WeakAppModel(model).start(model.refreshBlocked()); }},
  };
  return cases;
}

TEST_F(ExitTest, WorkHangingOnABackendThatDoesNotAnswerEndsWithTheExit) {
  for (const ModelWork& work : modelWork()) {
    SCOPED_TRACE(work.name);
    ScriptedService service;
    model = signedInModel(service);
    service.hold("POST", work.path);
    work.start(*model);
    runMainQueueUntil([&] { return service.held("POST", work.path) == 1; });

    model->beginExit();
    EXPECT_FALSE(model->workSettled()) << "the exit waits a moment for it";
    model->abandonWork();
    const std::weak_ptr<AppModel> ending = model;
    model.reset();
    EXPECT_TRUE(turnMainQueueUntil([&] { return ending.expired(); }, std::chrono::seconds(20)))
        << "the work held the model past the exit while its backend did not answer";
  }
}

TEST_F(ExitTest, TheExitWaitsForTheWorkUnderWayToLand) {
  for (const ModelWork& work : modelWork()) {
    SCOPED_TRACE(work.name);
    ScriptedService service;
    service.reply(work.path, "[]");
    model = signedInModel(service);
    service.hold("POST", work.path);
    work.start(*model);
    runMainQueueUntil([&] { return service.held("POST", work.path) == 1; });

    model->beginExit();
    MainQueue::shared().runReady();
    EXPECT_FALSE(model->workSettled()) << "beginning the exit cancelled the work under way";
    service.release("POST", work.path);
    runMainQueueUntil([&] { return model->workSettled(); });
    EXPECT_EQ(service.countTo(work.path), 1);
    model.reset();
  }
}

}  // namespace
}  // namespace quorvel
