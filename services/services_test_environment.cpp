// Every test of these programs runs in Europe/Berlin with the en_US locale, so the
// minutes of reminders and their triggers are the same on every machine.
#include <gtest/gtest.h>

#include "platform/time/device_settings.h"

namespace {

class PinnedDevice : public testing::Environment {
public:
  void SetUp() override { quorvel::setDeviceTimeZoneAndLocale("Europe/Berlin", "en_US"); }
};

const testing::Environment* const pinnedDevice = testing::AddGlobalTestEnvironment(new PinnedDevice);

}  // namespace
