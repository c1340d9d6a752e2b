// A notification extension for the push layer's tests that never hands anything back,
// not even when its time is up.
#include "platform/notifications/notification_service_extension.h"

namespace {

class Silent final : public quorvel::NotificationServiceExtension {
public:
  void didReceiveNotificationRequest(const quorvel::NotificationRequest&, quorvel::ContentHandler handler) override {
    kept = std::move(handler);
  }
  void serviceExtensionTimeWillExpire() override {}

private:
  quorvel::ContentHandler kept;
};

}  // namespace

extern "C" std::unique_ptr<quorvel::PlugInObject> quorvel_principal_class() { return std::make_unique<Silent>(); }
