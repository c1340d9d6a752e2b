// The app: one device, its data in its home, its user interface served to a browser on
// 127.0.0.1 with the per-run token. Prints "serving <address>" once it listens and
// stops on SIGINT or SIGTERM. Settings: see quorvel_settings.h. `quorvel open URL` hands
// a link to the running app of a home instead (open_command.h).

#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <stdexcept>

#include "app/model/app_model_key.h"
#include "app/model/weak_app_model.h"
#include "app/shell/app_delegate.h"
#include "app/shell/app_socket_commands.h"
#include "app/shell/desktop_entry.h"
#include "app/shell/intent_route.h"
#include "app/shell/menu_bar_item.h"
#include "app/shell/open_command.h"
#include "app/shell/quorvel_settings.h"
#include "app/shell/quorvel_window.h"
#include "backend/backend_configuration.h"
#include "intents/quorvel_intents.h"
#include "model/shared_storage.h"
#include "platform/appkit/desktop_chrome.h"
#include "platform/appkit/desktop_integration.h"
#include "platform/appkit/tray_publisher.h"
#include "platform/bundle/system_version.h"
#include "platform/calendar/calendar_access_prompt.h"
#include "platform/container/container.h"
#include "platform/localauth/owner_password_prompt.h"
#include "platform/localauth/test_password_authentication.h"
#include "platform/notifications/notification_overlay.h"
#include "platform/notifycenter/notification_center.h"
#include "platform/openurl/app_socket.h"
#include "platform/openurl/desktop_browser.h"
#include "platform/openurl/url_opener.h"
#include "platform/push/device_token.h"
#include "platform/push/remote_notifications.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/main_queue.h"
#include "platform/runtime/task.h"
#include "platform/runtime/worker_pool.h"
#include "platform/ui/host/serve_until_stopped.h"
#include "platform/ui/host/web_host.h"
#include "platform/ui/view/views.h"
#include "platform/ui/view/window_scenes.h"
#include "platform/url/url.h"
#include "screens/19-card/owner_authentication_key.h"
#include "services/calendar/apple_calendar_service.h"

namespace {

// How long a write, and the model's other work, under way at a signal may take to land,
// and how long the rest of the model's work may take to end once cancelled.
constexpr double writeGraceSeconds = 3.0;
constexpr double endingGraceSeconds = 2.0;

// The link handler is written afresh at every start, on the worker pool: its files are
// synced, which a busy disk can make wait for long, and the app serves meanwhile.
quorvel::Awaitable<void> installLinkHandler(std::filesystem::path program, std::filesystem::path home) {
  std::function<bool()> install = [program, home] { return quorvel::installDesktopEntry(program, home); };
  if (!co_await quorvel::WorkerPool::shared().run(std::move(install)))
    std::cerr << "quorvel: could not install the handler of quorvel: links in " << quorvel::applicationsFolder()
              << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  using namespace quorvel;
  // Whatever the app writes (the suite, the session, pictures, the notification centre) is the
  // student's alone, whichever umask the app was started with.
  ::umask(077);
  if (argc >= 2 && std::string_view(argv[1]) == "open")
    return runOpenCommand(std::vector<std::string>(argv + 2, argv + argc));
  const auto parsed = parseQuorvelSettings(std::vector<std::string>(argv + 1, argv + argc));
  if (const std::string* problem = std::get_if<std::string>(&parsed)) {
    std::cerr << "quorvel: " << *problem << '\n';
    return 2;
  }
  const QuorvelSettings& settings = std::get<QuorvelSettings>(parsed);

  // The one check of the backend URL is the build setting's, which the environment overrides.
  if (settings.backendURL) setenv("QUORVEL_BACKEND_URL", settings.backendURL->c_str(), 1);
  BackendConfiguration backend;
  try {
    backend = BackendConfiguration::fromBuildSettings();
  } catch (const std::logic_error& error) {
    std::cerr << "quorvel: " << error.what() << '\n';
    return 2;
  }
  if (settings.publishableKey) backend.publishableKey = *settings.publishableKey;

  std::optional<PinnedClock> pinnedClock;
  if (settings.pinnedNow) {
    pinnedClock.emplace(*settings.pinnedNow);
    Clock::install(&*pinnedClock);
  }
  NotificationCenter::defaultCenter().setMainQueue(
      [](std::function<void()> work) { MainQueue::shared().post(std::move(work)); });
  setSystemMajorVersion(settings.systemVersion);
  registerQuorvelIntents();

  // The menu-bar plug-in works through the desktop stand-in: quitting from its menu stops the app as a signal does.
  installDesktopIntegration(
      {.activate = [] { MenuBarItem::ensureAppWindow(); }, .terminate = [] { std::raise(SIGTERM); }});
  TrayPublisher::shared().start();
  AppDelegate delegate;
  std::shared_ptr<AppModel> model = AppModel::create({.home = settings.home, .backend = backend});
  // The notification centre lives in the home, which the model has chosen by now.
  delegate.didFinishLaunching();
  // The owner proves who they are in the page, before a secret of theirs is shown or changed.
  OwnerPasswordPrompt passwordPrompt;
  const auto ask = [&passwordPrompt](AuthRequest request) { return passwordPrompt.ask(std::move(request)); };
  PamAuthentication pam;
  pam.passwordPrompt = ask;
  std::optional<TestPasswordAuthentication> testOwner;
  if (settings.testOwnerPassword) {
    testOwner.emplace(*settings.testOwnerPassword);
    testOwner->passwordPrompt = ask;
  }
  DeviceOwnerAuthentication* owner = testOwner ? static_cast<DeviceOwnerAuthentication*>(&*testOwner) : &pam;
  WebHost host(
      [shown = model.get(), &passwordPrompt, owner](ViewContext&) {
        View window = views::ZStack(
            Alignment::top(), {QuorvelWindow(), DesktopAlert(), NotificationOverlay(UserNotificationCenter::current()),
                               CalendarAccessPrompt(shown->appleCal->store())});
        return passwordPrompt.presented(std::move(window))
            .environment<AppModelKey>(shown)
            .environment<OwnerAuthenticationKey>(owner);
      },
      {.webRoot = QUORVEL_WEB_ROOT,
       .port = settings.port,
       .systemVersion = settings.systemVersion,
       // Where the app keeps the files it shares with the widgets, the friends' photos among them.
       .appGroupFolder = appGroupFolderURL().string(),
       .openAppURL =
           [weakModel = std::weak_ptr<AppModel>(model)](const std::string& text) {
             const std::shared_ptr<AppModel> shown = weakModel.lock();
             if (!shown) return;
             if (const std::optional<Url> url = Url::parse(text)) shown->handleDeepLink(*url);
           },
       .performIntent = performIntentInApp});
  // Work that ends after an awaited call (Fast Track) opens its web address through the pages.
  setURLOpener([&host](const std::string& url) { host.openInBrowser(url); });
  // A window is a connected page; a new one is the app's address in the desktop's browser.
  WindowScenes::install([&host] { return host.hasConnectedPage(); }, [&host] { openInDesktopBrowser(host.address()); });
  setRemoteNotificationsDelegate(
      [&delegate](const std::string& token) { delegate.didRegisterForRemoteNotifications(deviceTokenHex(token)); });
  // One app per home: links, intents and the widget program reach it through this socket.
  AppSocket appSocket(AppSocket::pathIn(container::appGroupContainer()),
                      appSocketCommands({.model = WeakAppModel(*model),
                                         .hasWindow = [&host] { return host.hasConnectedPage(); },
                                         .hostAddress = [&host] { return host.address(); }}));
  try {
    appSocket.start();
  } catch (const AppSocketError& error) {
    std::cerr << "quorvel: " << error.what() << '\n';
    return 1;
  }
  host.start();
  std::cout << "serving " << host.address() << std::endl;
  const Task linkHandler =
      Task::start(installLinkHandler(std::filesystem::canonical("/proc/self/exe"), container::appGroupContainer()));
  serveUntilStopped(host);
  appSocket.stop();

  // Writes and the model's other work under way get a moment to land; a write that does
  // not stays in the outbox for the next start. Then everything the model started ends
  // before what it uses goes.
  model->beginExit();
  MainQueue::shared().runUntil([&] { return model->workSettled(); }, writeGraceSeconds);
  model->abandonWork();
  UserNotificationCenter::current().delegate = nullptr;
  WindowScenes::install({}, {});
  const std::weak_ptr<AppModel> ending = model;
  model.reset();
  // Work that ended with the model finishes its last steps before the clock goes.
  MainQueue::shared().runUntil([&] { return ending.expired(); }, endingGraceSeconds);
  MainQueue::shared().runReady();
  Clock::install(nullptr);
  WorkerPool::shared().finish();
  return 0;
}
