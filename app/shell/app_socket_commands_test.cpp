// What the app answers on its socket: links of its own scheme only, activation only with
// a window shown, and the host's address.
#include <gtest/gtest.h>

#include "app/model/testing/app_model_fixture.h"
#include "app/shell/app_socket_commands.h"
#include "model/shared_storage.h"
#include "platform/runtime/testing/run_task.h"
#include "services/widgetbridge/pending_route.h"
#include "stores/onboarding_store.h"

namespace quorvel {
namespace {

using AppSocketCommandsTest = AppModelTest;

TEST_F(AppSocketCommandsTest, TakesOwnLinksActivatesOnlyAShownWindowAndTellsTheHost) {
  bool windowShown = false;
  const AppSocket::Handler answer =
      appSocketCommands({.model = WeakAppModel(*model),
                         .hasWindow = [&] { return windowShown; },
                         .hostAddress = [] { return std::string("http://127.0.0.1:1/T/"); }});
  model->onboarding.setSession(true);

  EXPECT_EQ(runTask(answer("open quorvel://exams")), "opened");
  EXPECT_EQ(model->tab.get(), AppTab::calendar);
  for (const char* refused : {"open https://example.com/", "open nothing", "open "})
    EXPECT_EQ(runTask(answer(refused)), "error: not a quorvel:// link") << refused;
  EXPECT_EQ(runTask(answer("delete everything")), "error: unknown command");
  EXPECT_EQ(runTask(answer("host")), "http://127.0.0.1:1/T/");

  writePendingRoute("today");
  EXPECT_EQ(runTask(answer("activate")), "activated");
  EXPECT_TRUE(sharedDefaults().dictionary(pendingRouteKey)) << "no window: the route waits for one";
  windowShown = true;
  EXPECT_EQ(runTask(answer("activate")), "activated");
  // The route is taken once the shown window has read what the widget program wrote.
  runMainQueueUntil([] { return !sharedDefaults().dictionary(pendingRouteKey); });
  EXPECT_EQ(model->tab.get(), AppTab::today);

  model.reset();
  EXPECT_EQ(runTask(answer("host")), "error: the app is closing");
}

}  // namespace
}  // namespace quorvel
