// The widget program, beside the app on the same home. It reads the shared suite, keeps
// the timelines of the widgets placed on its board and serves the board page to a
// browser on 127.0.0.1 with its own per-run token, printing "serving <address>" once it
// listens and stopping on SIGINT or SIGTERM; or it runs one intent from the command line
// (intent_command.h). Settings: see widgets_settings.h.

#include <iostream>
#include <optional>
#include <stdexcept>

#include "intents/quorvel_intents.h"
#include "model/shared_storage.h"
#include "platform/bundle/system_version.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/log.h"
#include "platform/runtime/main_queue.h"
#include "platform/runtime/worker_pool.h"
#include "platform/ui/host/serve_until_stopped.h"
#include "platform/ui/host/web_host.h"
#include "platform/ui/view/view_context.h"
#include "widgets/board/app_hand_off.h"
#include "widgets/board/board_page.h"
#include "widgets/board/widget_board.h"
#include "widgets/intent_command.h"
#include "widgets/widgets_settings.h"

namespace {

using namespace quorvel;

int runIntent(const WidgetsSettings& settings) {
  std::optional<PinnedClock> pinnedClock;
  if (settings.startsAt) {
    pinnedClock.emplace(*settings.startsAt);
    Clock::install(&*pinnedClock);
  }
  const int status = runIntentCommand(std::vector<std::string>(settings.command.begin() + 1, settings.command.end()));
  Clock::install(nullptr);
  // What the intent saved lands before the command ends.
  WorkerPool::shared().finish();
  return status;
}

int serveBoard(const WidgetsSettings& settings) {
  std::optional<RunningClock> clock;
  if (settings.startsAt) {
    clock.emplace(*settings.startsAt);
    Clock::install(&*clock);
  }
  WidgetBoard board(settings.systemVersion, clock ? &*clock : nullptr);
  try {
    board.start();
  } catch (const std::runtime_error& failure) {
    std::cerr << "quorvel-widgets: " << failure.what() << '\n';
    return 1;
  }
  const Log log{"app.quorvel.widgets", "Board"};
  WebHost host([&board](ViewContext& context) { return BoardPage(board, context.environment().windowSize.width); },
               {.webRoot = QUORVEL_WEB_ROOT,
                .port = settings.port,
                .systemVersion = settings.systemVersion,
                .appGroupFolder = appGroupFolderURL().string(),
                .openAppURL = [&log](const std::string& url) {
                  log.info("open " + url);
                  openInApp(url);
                }});
  host.start();
  std::cout << "serving " << host.address() << std::endl;
  serveUntilStopped(host);

  MainQueue::shared().runReady();
  Clock::install(nullptr);
  WorkerPool::shared().finish();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const auto parsed = parseWidgetsSettings(std::vector<std::string>(argv + 1, argv + argc));
  if (const std::string* problem = std::get_if<std::string>(&parsed)) {
    std::cerr << "quorvel-widgets: " << *problem << '\n';
    return 2;
  }
  const WidgetsSettings& settings = std::get<WidgetsSettings>(parsed);
  pointAtHome(settings);
  setSystemMajorVersion(settings.systemVersion);
  registerQuorvelIntents();
  return settings.command.empty() ? serveBoard(settings) : runIntent(settings);
}
