// The Today screen on a real app model with a seeded week, served on 127.0.0.1 for a
// browser to look at: five classes a weekday, exams, meetups, friends and unread feed
// rows, on a fresh home that goes with the host. The page's size decides the layout
// (wider than tall: the wide dashboard).
//
//   today_fixture_host [--port N] [--lifetime SECONDS]
// prints "serving <address>" once it listens, and stops on SIGINT or SIGTERM, or by
// itself when its lifetime is over.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/model/app_model.h"
#include "app/model/app_model_key.h"
#include "model/exam_store.h"
#include "model/friend_directory.h"
#include "model/friends_store.h"
#include "model/schedule_store.h"
#include "platform/container/testing/temporary_container.h"
#include "platform/runtime/clock.h"
#include "platform/time/calendar.h"
#include "platform/ui/host/serve_until_stopped.h"
#include "platform/ui/host/web_host.h"
#include "platform/ui/testing/fixture_host_options.h"
#include "screens/10-today/today_screen.h"
#include "stores/meetup_chat_store.h"
#include "stores/meetup_store.h"
#include "stores/notif.h"
#include "stores/notification_feed_store.h"
#include "stores/profile.h"
#include "stores/profile_store.h"

namespace quorvel {
namespace {

std::string twoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

void seedWeek(AppModel& model, Date now) {
  std::vector<ClassItem> classes;
  const char* subjects[] = {"Linear Algebra", "Organic Chemistry", "Statistics", "Physics Lab", "Economics"};
  for (int day = 0; day < 5; ++day)
    for (int slot = 0; slot < 3 + day % 2; ++slot)
      classes.push_back(ClassItem{.id = "C" + std::to_string(day * 5 + slot),
                                  .subject = subjects[(day + slot) % 5],
                                  .day = day,
                                  .start = twoDigits(9 + slot * 2) + ":00",
                                  .end = twoDigits(10 + slot * 2) + ":30",
                                  .room = "Room " + std::to_string(100 + slot),
                                  .teacher = "Prof. Lima"});
  model.schedule.setClasses(classes);
  std::vector<Exam> exams;
  for (int index = 0; index < 7; ++index)
    exams.push_back(Exam{.id = "E" + std::to_string(index),
                         .subject = subjects[index % 5],
                         .room = "Aula " + std::to_string(index + 1),
                         .date = "2025-03-" + twoDigits(12 + index * 3),
                         .start = "09:00"});
  model.exams.setItems(exams);
  std::vector<Meetup> meetups;
  for (int index = 0; index < 6; ++index)
    meetups.push_back(Meetup{.id = "M" + std::to_string(index),
                             .organizerName = "Rita Lopes",
                             .place = "Café " + std::to_string(index),
                             .startsAt = now + 3600.0 * (index * 5 + 2),
                             .isMine = index % 3 == 0,
                             .myStatus = index % 2 ? MeetStatus::pending : MeetStatus::accepted});
  model.meetups.setItems(meetups);
  model.chat.setUnread({{"M2", 3}});
  std::vector<Notif> feed;
  for (int index = 0; index < 4; ++index)
    feed.push_back(Notif{.id = "n" + std::to_string(index),
                         .text = "Ana Silva accepted your meetup at Café " + std::to_string(index),
                         .ago = "5m"});
  model.feed.setItems(feed);
  std::vector<Account> friends;
  for (int index = 0; index < 5; ++index)
    friends.push_back(
        Account{.id = "F" + std::to_string(index),
                .name = "Friend " + std::to_string(index),
                .schedule = {Slot{.day = 0, .start = "09:00", .end = index % 2 ? "11:00" : "15:00", .subject = "X"}}});
  FriendDirectory::shared().update(friends);
  model.friends.mutateState([&](FriendsState& state) {
    for (const Account& account : friends) state.friends.push_back(account.id);
  });
  model.profile.setProfile(Profile{.name = "Ana Sousa"});
}

}  // namespace
}  // namespace quorvel

int main(int argc, char** argv) {
  using namespace quorvel;
  const std::optional<FixtureHostOptions> options = readFixtureHostOptions(argc, argv);
  if (!options) return 2;
  WebHostSettings settings = fixtureHostSettings(*options, QUORVEL_WEB_ROOT);
  TemporaryContainer home;
  const std::filesystem::path config = home.path() / "config";
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quorvel-no-bus", 1);
  AppModelSettings modelSettings;
  modelSettings.home = home.path();
  modelSettings.backend =
      BackendConfiguration{"http://127.0.0.1:9", "fixture-key", {"app.quorvel.session", "today-fixture"}};
  // A Monday at 11:40 of the seeded week, held still, so every card has something to show.
  ScopedManualClock clock(*Calendar::current().date(2025, 3, 10, 11, 40));
  modelSettings.clock = &*clock;
  std::shared_ptr<AppModel> model = AppModel::create(modelSettings);
  seedWeek(*model, clock->now());

  WebHost host([&](ViewContext&) { return TodayScreen{}.body().environment<AppModelKey>(model.get()); }, settings);
  host.start();
  std::cout << "serving " << host.address() << std::endl;
  serveUntilStopped(host, options->lifetimeSeconds);
  return 0;
}
