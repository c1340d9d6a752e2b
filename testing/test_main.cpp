// The main of every test program: each runs in Europe/Berlin with the en_US locale,
// so day boundaries, DST changes (last Sunday of March and of October) and
// fixed-language texts are the same on every machine and at every hour.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/runtime/worker_pool.h"
#include "platform/time/device_settings.h"

int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  quorvel::setDeviceTimeZoneAndLocale("Europe/Berlin", "en_US");
  const int result = RUN_ALL_TESTS();
  quorvel::WorkerPool::shared().finish();
  return result;
}
