#pragma once
// What the plug-in's tests share: the desktop stand-in joined to the main queue and a
// manual clock, a fresh container for the standard defaults, and the record of what the
// plug-in asked of the application and posted to the app.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/appkit/application.h"
#include "platform/appkit/desktop_integration.h"
#include "platform/appkit/status_bar.h"
#include "platform/container/testing/temporary_container.h"
#include "platform/notifycenter/notification_center.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/main_queue.h"

namespace quorvel {

class PlugInTest : public ::testing::Test {
protected:
  PlugInTest() {
    installDesktopIntegration({.activate = [this] { requests.push_back("activate"); },
                               .terminate = [this] { requests.push_back("terminate"); }});
    for (const char* name : {"QuorMenuBarAction", "QuorWindowFullScreen"})
      tokens.push_back(NotificationCenter::defaultCenter().addObserver(
          name, NotificationCenter::Delivery::postingThread,
          [this](const Notification& note) { posted.push_back(note.name + " " + note.userInfo.dump()); }));
  }
  ~PlugInTest() override {
    for (ObserverToken token : tokens) NotificationCenter::defaultCenter().removeObserver(token);
    for (auto item : std::vector(appkit::StatusBar::system().items()))
      appkit::StatusBar::system().removeStatusItem(item);
    for (auto window : std::vector(appkit::Application::shared().windows()))
      if (window != desktopMainWindow()) appkit::Application::shared().removeWindow(window);
  }

  // Runs what was posted to the main thread.
  void settle() { MainQueue::shared().runReady(); }
  void advance(double seconds) {
    clock->advance(seconds);
    settle();
  }

  std::shared_ptr<appkit::Window> addWindow(std::string kind, double width) {
    auto window = std::make_shared<appkit::Window>(std::move(kind));
    window->width = width;
    appkit::Application::shared().addWindow(window);
    return window;
  }

  TemporaryContainer container;
  ScopedManualClock clock;
  std::vector<std::string> requests;
  std::vector<std::string> posted;
  std::vector<ObserverToken> tokens;
};

}  // namespace quorvel
