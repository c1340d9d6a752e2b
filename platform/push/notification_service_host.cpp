/*
 * Takes each push from arrival to presentation, with the extension's changes where the push allows
 * them. `process` puts the push in the arrival queue, then finishes it at once or starts the
 * extension together with a timer. The answer and the timer both lead to `finish` by way of the
 * main queue, so the state needs no lock and the first of them wins. `finish` then shows whatever
 * is ready at the front.
 */
#include "platform/push/notification_service_host.h"

#include <algorithm>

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

// A missing key at either level means no. `{"aps": {"mutable-content": 1}}` passes, while the text
// "1" does not.
bool mayBeChanged(const NotificationRequest& request) {
  const nlohmann::json& userInfo = request.content.userInfo;
  const auto aps = userInfo.find("aps");
  if (aps == userInfo.end() || !aps->is_object()) return false;
  const auto mutableContent = aps->find("mutable-content");
  return mutableContent != aps->end() && *mutableContent == 1;
}

}  // namespace

// The state of one push, shared by the arrival queue, the answer handler and the timer. `service`
// points into the object that `instance` owns and must not be used after it is gone.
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

// Loads the extension on the first push that needs it. A load error clears `extension`, so a
// missing file, a failed load and a missing principal class all end in the same branch, which sets
// `loadFailed` and stops later attempts.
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
  // The cast gives null both for no instance and for one of another type; either way the push is
  // shown as it came.
  auto* service = dynamic_cast<NotificationServiceExtension*>(instance.get());
  auto processing = std::make_shared<Processing>(Processing{
      .instance = std::move(instance), .service = service, .request = request, .present = std::move(present)});
  // Queued before anything can finish it, so its place depends on arrival alone.
  arrived.push_back(processing);
  if (!service) {
    finish(processing, processing->request.content);
    return;
  }
  // The extension may answer from any thread; the answer is taken on the main queue. The
  // instance keeps the handler, and with it this processing, until `finish` lets it go.
  ContentHandler handler = [this, processing](const NotificationContent& content) {
    // The content is captured by value, since the reference may no longer be valid when the main
    // queue runs this.
    MainQueue::shared().post([this, processing, content] { finish(processing, content); });
  };
  processing->expiry = Clock::shared().schedule(timeLimitSeconds, [this, processing] {
    // After `finish` the `service` pointer is null, so this test has to come before the warning.
    if (processing->finished) return;
    processing->service->serviceExtensionTimeWillExpire();
    // Queued after an answer the warning brought at once, so that one wins; without one
    // the push is shown as it came.
    MainQueue::shared().post([this, processing] { finish(processing, processing->request.content); });
  });
  service->didReceiveNotificationRequest(request, std::move(handler));
}

void NotificationServiceHost::finish(const std::shared_ptr<Processing>& processing,
                                     const NotificationContent& content) {
  // Drops a second answer, or one that comes after the time limit has settled the push.
  if (processing->finished) return;
  processing->finished = true;
  processing->expiry.cancel();
  processing->request.content = content;
  // Ends the cycle through the handler the instance keeps.
  processing->service = nullptr;
  processing->instance.reset();
  presentInOrder();
}

std::size_t NotificationServiceHost::readyAndWaiting() const {
  assertOnMainQueue();
  return static_cast<std::size_t>(std::count_if(
      arrived.begin(), arrived.end(), [](const std::shared_ptr<Processing>& each) { return each->finished; }));
}

// If A, B and C arrive and B finishes first, nothing is shown; when A finishes, A and B are shown
// in that order and C stays.
void NotificationServiceHost::presentInOrder() {
  while (!arrived.empty() && arrived.front()->finished) {
    const std::shared_ptr<Processing> next = std::move(arrived.front());
    // The entry leaves the queue before its callback runs, so a callback that processes another
    // push cannot cause this one to be shown again.
    arrived.pop_front();
    next->present(std::move(next->request));
  }
}

}  // namespace quorvel
