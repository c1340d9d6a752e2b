#pragma once
// Test support: a fresh folder for the centre's file (removed once the worker pool's writes
// have landed), the device pinned to Berlin, a manual clock on Monday 2025-03-10 12:00 local
// time, and a delegate that records.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/notifications/user_notification_center.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/task.h"
#include "platform/runtime/testing/run_task.h"
#include "platform/runtime/worker_pool.h"
#include "platform/time/device_settings.h"

namespace quorvel {

class RecordingDelegate final : public NotificationCenterDelegate {
public:
  PresentationOptions willPresent(const DeliveredNotification& notification) override {
    presented.push_back(notification);
    return options;
  }
  void didReceive(const NotificationResponse& response) override { responses.push_back(response); }
  void openSettings(const std::optional<DeliveredNotification>& notification) override {
    settingsFrom.push_back(notification);
  }

  PresentationOptions options{PresentationOptions::banner | PresentationOptions::list | PresentationOptions::sound};
  std::vector<DeliveredNotification> presented;
  std::vector<NotificationResponse> responses;
  std::vector<std::optional<DeliveredNotification>> settingsFrom;
};

class NotificationTest : public ::testing::Test {
protected:
  NotificationTest() {
    setDeviceTimeZoneAndLocale("Europe/Berlin", "en_US");
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-notifications-test-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
  }
  ~NotificationTest() override {
    // A write the test's page work handed to the worker pool lands first: one renamed into the
    // folder while it is removed leaves the folder behind.
    runMainQueueUntil([] { return WorkerPool::shared().workInFlight() == 0; });
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  std::filesystem::path storeFile() const { return folder / "notifications.json"; }

  // Adds and lets the main queue answer, once the worker pool has stored the request.
  void add(UserNotificationCenter& center, NotificationRequest request) {
    std::exception_ptr failure;
    bool finished = false;
    (void)Task::start(center.add(std::move(request)), [&](std::exception_ptr error) {
      failure = error;
      finished = true;
    });
    clock->advance(0);
    runMainQueueUntil([&] { return finished; });
    if (failure) std::rethrow_exception(failure);
  }

  static NotificationRequest reminder(std::string identifier, CalendarTrigger trigger, std::string title = "Physics") {
    return {.identifier = std::move(identifier),
            .content = {.title = std::move(title),
                        .body = "Starts in 10 minutes",
                        .sound = true,
                        .interruptionLevel = InterruptionLevel::timeSensitive,
                        .threadIdentifier = "classes",
                        .userInfo = {{"kind", "class_reminder"}}},
            .trigger = trigger};
  }

  std::filesystem::path folder;
  // Monday 2025-03-10 12:00 in Berlin.
  ScopedManualClock clock{Date::fromUnixSeconds(1741604400)};
};

}  // namespace quorvel
