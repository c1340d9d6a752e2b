// A menu-bar plug-in built only for the tests, loaded by `MenuBarItem` as the real one
// is: it records every menu the app posts and, on the tests' requests (notifications
// too, never a function call), reports what it recorded or chooses an item of its menu
// as a click would: "quit" ends nothing here, any other id is posted back as the action.
#include <vector>

#include "platform/bundle/plug_in.h"
#include "platform/notifycenter/notification_center.h"

namespace {

using quorvel::Notification;
using quorvel::NotificationCenter;

int liveInstances = 0;

class RecordingMenuBar final : public quorvel::PlugInObject {
public:
  RecordingMenuBar() {
    ++liveInstances;
    NotificationCenter& center = NotificationCenter::defaultCenter();
    const auto now = NotificationCenter::Delivery::postingThread;
    tokens.push_back(center.addObserver("QuorMenuBarUpdate", now,
                                        [this](const Notification& note) { menus.push_back(note.userInfo); }));
    tokens.push_back(center.addObserver("QuorTestMenuBarReport", now, [this](const Notification&) {
      NotificationCenter::defaultCenter().post("QuorTestMenuBarRecorded",
                                               {{"menus", menus}, {"instances", liveInstances}});
    }));
    tokens.push_back(center.addObserver("QuorTestMenuBarChoose", now, [](const Notification& note) {
      const std::string id = note.userInfo.value("id", "");
      if (id != "quit") NotificationCenter::defaultCenter().post("QuorMenuBarAction", {{"id", id}});
    }));
  }
  ~RecordingMenuBar() override {
    for (const quorvel::ObserverToken& token : tokens) NotificationCenter::defaultCenter().removeObserver(token);
    --liveInstances;
  }

private:
  std::vector<quorvel::ObserverToken> tokens;
  std::vector<nlohmann::json> menus;
};

}  // namespace

extern "C" std::unique_ptr<quorvel::PlugInObject> quorvel_principal_class() {
  return std::make_unique<RecordingMenuBar>();
}
