#include "platform/push/notification_service_host.h"

#include "platform/bundle/bundle.h"
#include "platform/notifications/notification_service_extension.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/log.h"
#include "platform/runtime/main_queue.h"

namespace quorvel {

namespace {

const Log& pushLog() {
  static const Log log{"app.quorvel", "Push"};
  return log;
}

bool mayBeChanged(const NotificationRequest& request) {
  const nlohmann::json& userInfo = request.content.userInfo;
  const auto aps = userInfo.find("aps");
  if (aps == userInfo.end() || !aps->is_object()) return false;
  const auto mutableContent = aps->find("mutable-content");
  return mutableContent != aps->end() && *mutableContent == 1;
}

}  // namespace

struct NotificationServiceHost::Processing {
  std::unique_ptr<PlugInObject> instance;
  NotificationServiceExtension* service = nullptr;
  NotificationRequest request;
  std::function<void(NotificationRequest)> present;
  ScheduledWork expiry;
  bool finished = false;
};

NotificationServiceHost& NotificationServiceHost::shared() {
  static NotificationServiceHost host(Bundle::main().builtInPlugInsURL() / extensionFileName);
  return host;
}

PrincipalClass NotificationServiceHost::principalClass() {
  if (loadFailed) return nullptr;
  if (!extension) {
    extension = PlugInBundle::open(extensionURL);
    try {
      if (extension) extension->load();
    } catch (const PlugInLoadError& error) {
      pushLog().error(std::string("the notification extension could not be loaded: ") + error.what());
      extension.reset();
    }
    if (!extension || !extension->principalClass()) {
      loadFailed = true;
      pushLog().error("pushes are shown as they come: no notification extension at " + extensionURL.string());
      return nullptr;
    }
  }
  return extension->principalClass();
}

void NotificationServiceHost::process(NotificationRequest request, std::function<void(NotificationRequest)> present) {
  assertOnMainQueue();
  PrincipalClass make = mayBeChanged(request) ? principalClass() : nullptr;
  std::unique_ptr<PlugInObject> instance = make ? make() : nullptr;
  auto* service = dynamic_cast<NotificationServiceExtension*>(instance.get());
  if (!service) {
    present(std::move(request));
    return;
  }
  auto processing = std::make_shared<Processing>(
      Processing{.instance = std::move(instance), .service = service, .request = request, .present = std::move(present)});
  // The extension may answer from any thread; the answer is taken on the main queue. The
  // instance keeps the handler, and with it this processing, until `finish` lets it go.
  ContentHandler handler = [processing](const NotificationContent& content) {
    MainQueue::shared().post([processing, content] { finish(processing, content); });
  };
  processing->expiry = Clock::shared().schedule(timeLimitSeconds, [processing] {
    if (processing->finished) return;
    processing->service->serviceExtensionTimeWillExpire();
    // Queued after an answer the warning brought at once, so that one wins; without one
    // the push is shown as it came.
    MainQueue::shared().post([processing] { finish(processing, processing->request.content); });
  });
  service->didReceiveNotificationRequest(request, std::move(handler));
}

void NotificationServiceHost::finish(const std::shared_ptr<Processing>& processing, const NotificationContent& content) {
  if (processing->finished) return;
  processing->finished = true;
  processing->expiry.cancel();
  // Copied first: the content may be the request's own.
  NotificationContent chosen = content;
  NotificationRequest shown = std::move(processing->request);
  shown.content = std::move(chosen);
  // Ends the cycle through the handler the instance keeps.
  processing->service = nullptr;
  processing->instance.reset();
  processing->present(std::move(shown));
}

}  // namespace quorvel
