// Render plus diff of the wide Today dashboard with a full week on the real app model:
// five classes a weekday, exams, meetups (invitations, plans, unread chats), friends and
// unread feed rows, after the page has measured its columns and the plan has grown.
// Each iteration moves the app clock by a minute, as its tick does, which re-evaluates
// every card of the page. Goal: under 2 ms.

#include <benchmark/benchmark.h>

#include "bench/render_counters.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/model/app_model.h"
#include "app/model/app_model_key.h"
#include "bench/comparing_reporter.h"
#include "model/app_clock.h"
#include "model/exam_store.h"
#include "model/friend_directory.h"
#include "model/friends_store.h"
#include "model/schedule_store.h"
#include "platform/container/testing/temporary_container.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/main_queue.h"
#include "platform/time/calendar.h"
#include "platform/ui/host/view_session.h"
#include "screens/10-today/today_screen.h"
#include "stores/meetup_chat_store.h"
#include "stores/meetup_store.h"
#include "stores/notif.h"
#include "stores/notification_feed_store.h"

namespace quorvel {
namespace {

// Zero-pads to two digits, so 8 becomes "08" and 16 stays "16"; the hours and days passed in below
// are all non-negative.
std::string twoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

void seedWeek(AppModel& model, Date now) {
  std::vector<ClassItem> classes;
  // Slot 0 runs 08:00 to 09:30 and slot 4 runs 16:00 to 17:30, with ids C0 to C24. Slot 1, 10:00
  // to 11:30, spans the 10:15 at which the benchmark starts its clock.
  for (int day = 0; day < 5; ++day)
    for (int slot = 0; slot < 5; ++slot)
      classes.push_back(ClassItem{.id = "C" + std::to_string(day * 5 + slot),
                                  .subject = "Subject " + std::to_string(slot),
                                  .day = day,
                                  .start = twoDigits(8 + slot * 2) + ":00",
                                  .end = twoDigits(9 + slot * 2) + ":30",
                                  .room = "Room " + std::to_string(100 + slot),
                                  .teacher = "Teacher " + std::to_string(slot)});
  model.schedule.setClasses(classes);

  std::vector<Exam> exams;
  // The days run 11, 13 and so on up to 25, so every exam falls after the starting date and within
  // March.
  for (int index = 0; index < 8; ++index)
    exams.push_back(Exam{.id = "E" + std::to_string(index),
                         .subject = "Exam " + std::to_string(index),
                         .room = "Aula " + std::to_string(index),
                         .date = "2025-03-" + twoDigits(11 + index * 2),
                         .start = "09:00"});
  model.exams.setItems(exams);

  std::vector<Meetup> meetups;
  for (int index = 0; index < 8; ++index) {
    // Starts are spaced an hour apart from two hours after `now`: 12:15 to 19:15 for a 10:15
    // start. The two remainders mix the cases: 0, 3 and 6 are the user's own, while odd indexes
    // are pending, which leaves 1, 5 and 7 as unanswered meetups of someone else.
    Meetup meetup{.id = "M" + std::to_string(index),
                  .organizerName = "Rita Lopes",
                  .place = "Café " + std::to_string(index),
                  .startsAt = now + 3600.0 * (index + 2),
                  .isMine = index % 3 == 0,
                  .myStatus = index % 2 ? MeetStatus::pending : MeetStatus::accepted};
    meetup.invitees = {{.userID = "u1", .name = "Ana Silva", .status = MeetStatus::accepted},
                       {.userID = "u2", .name = "Bruno", .status = MeetStatus::pending}};
    meetups.push_back(std::move(meetup));
  }
  model.meetups.setItems(meetups);
  // M2 and M4 are the two accepted meetups that are not the user's own.
  model.chat.setUnread({{"M2", 3}, {"M4", 1}});

  std::vector<Notif> feed;
  for (int index = 0; index < 10; ++index)
    feed.push_back(Notif{.id = "n" + std::to_string(index),
                         .text = "Ana Silva accepted your meetup " + std::to_string(index),
                         .ago = "5m"});
  model.feed.setItems(feed);

  std::vector<Account> friends;
  for (int index = 0; index < 6; ++index)
    friends.push_back(Account{.id = "F" + std::to_string(index),
                              .name = "Friend " + std::to_string(index),
                              .schedule = {Slot{.day = 0, .start = "09:00", .end = "12:00", .subject = "X"}}});
  // The directory is shared by the process and outlives this model, so the benchmark empties it
  // again when it finishes. The model's own friends state receives only the ids.
  FriendDirectory::shared().update(friends);
  model.friends.mutateState([&](FriendsState& state) {
    for (const Account& account : friends) state.friends.push_back(account.id);
  });
}

// The page reports the size of every measured view, as it does after laying out: the
// scroll view, the header, the columns area, the main column, whatever measures itself
// inside it (the tutorial's progress bar), and the side column last.
void measureWidePage(ViewSession& session) {
  // Paths are copied out before any event is sent, because the renders in the loop below may
  // change the tree being walked.
  std::vector<std::string> paths;
  // Visits a node before its children, and the children before what is attached. That order
  // decides which size each path gets.
  std::function<void(const ResolvedNode&)> visit = [&](const ResolvedNode& node) {
    if (node.node->handlers && node.node->handlers->geometry) paths.push_back(node.path);
    for (const ResolvedNode& child : node.children) visit(child);
    for (const ResolvedNode& attached : node.attached) visit(attached);
  };
  visit(*session.tree().root);
  const Size leading[] = {{1440, 1100}, {1400, 80}, {1360, 900}, {908, 700}};
  for (std::size_t index = 0; index < paths.size(); ++index) {
    UiEvent measured;
    measured.kind = UiEventKind::geometry;
    measured.target = paths[index];
    // With six paths, indexes 0 to 3 take the leading sizes, 4 takes 860 by 6 and 5, the last,
    // takes 420 by 600. With four or fewer, the last path keeps its leading size.
    measured.size = index < std::size(leading)  ? leading[index]
                    : index + 1 == paths.size() ? Size{420, 600}
                                                : Size{860, 6};
    session.handle(measured);
    MainQueue::shared().runReady();
    // Rendering between events lets each measurement meet the layout that the earlier ones
    // produced.
    if (session.needsRender()) session.render();
  }
}

void RenderAndDiffTheWideDashboard(benchmark::State& state) {
  TemporaryContainer home;
  const std::filesystem::path config = home.path() / "config";
  // Set before the model is created, so that configuration looked up through this variable lands
  // in the temporary home.
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quorvel-no-bus", 1);
  const Date monday = *Calendar::current().date(2025, 3, 10, 10, 15);
  ScopedManualClock clock(monday);
  AppModelSettings settings;
  settings.home = home.path();
  settings.backend = BackendConfiguration{"http://127.0.0.1:9", "bench-key", {"app.quorvel.session", "bench"}};
  settings.clock = &*clock;
  {
    // The inner scope destroys the session and then the model while the clock and the temporary
    // home still exist; `settings` holds a plain pointer to that clock.
    std::shared_ptr<AppModel> model = AppModel::create(settings);
    seedWeek(*model, monday);

    Environment environment = Environment::forDevice({1440, 900}, Pointer::present);
    environment.set<AppModelKey>(model.get());
    ViewSession session([](ViewContext&) { return TodayScreen{}.body(); }, environment);
    std::size_t bytes = 0;
    session.onFrame = [&](const ViewFrame& frame) {
      // A frame without a page leaves the previous size in place, so the counter reports the last
      // page printed.
      if (frame.page) bytes = frame.page->app.size();
    };
    // The tree must exist before measuring, which starts from its root.
    session.render();
    measureWidePage(session);

    // Each call of this function starts again at 10:15 with a fresh model, so how far the day
    // advances depends on the iteration count: 105 iterations reach 12:00.
    Date now = monday;
    for (auto _ : state) {
      now = now + 60.0;
      model->clock->setDate(now);
      session.render();
      // Draining the queue is part of the timed work, and keeps tasks from piling up across
      // iterations.
      MainQueue::shared().runReady();
    }
    reportRenderSize(state, session.tree(), bytes);
    FriendDirectory::shared().update({});
  }
  // Runs what is still queued once the model and session are gone, before the variables are unset
  // and the home is removed.
  MainQueue::shared().runReady();
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
}
BENCHMARK(RenderAndDiffTheWideDashboard)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace
}  // namespace quorvel

int main(int argc, char** argv) {
  return quorvel::runRenderBenchmark(argc, argv, "RenderAndDiffTheWideDashboard", "wide Today dashboard, a full week");
}
