// Render plus diff of a meetup chat with 200 messages of three people over three days
// on the real app model. Each iteration turns the last message between sending and
// sent, as the confirmation of a sent message does: the thread is drawn again (groups,
// day headers) and each bubble is checked, and kept unless its message changed. Goal:
// under 2 ms. The store's change itself (which
// saves the chat summary for the widgets) is kept out of the timed part and timed
// apart, in ChangeTheLastMessageInTheStore.

#include <benchmark/benchmark.h>

#include "bench/render_counters.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/model/app_model.h"
#include "app/model/app_model_key.h"
#include "bench/comparing_reporter.h"
#include "platform/container/testing/temporary_container.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/main_queue.h"
#include "platform/time/calendar.h"
#include "platform/ui/host/view_session.h"
#include "platform/ui/testing/view_tester.h"
#include "platform/ui/view/views.h"
#include "screens/18-meetups/meetup_chat_view.h"
#include "stores/meetup_chat_store.h"
#include "stores/meetup_store.h"

namespace quorvel {
namespace {

const char* const people[] = {"a0000000-0000-4000-8000-000000000001", "b0000000-0000-4000-8000-000000000002",
                              "c0000000-0000-4000-8000-000000000003"};

Meetup seedChat(AppModel& model, Date now) {
  const Meetup meetup{.id = "m0000000-0000-4000-8000-000000000000",
                      .organizerID = people[0],
                      .organizerName = "Ana Silva",
                      .place = "Library café",
                      .startsAt = now + 86400,
                      .invitees = {{.userID = people[1], .name = "Bea Santos", .status = MeetStatus::accepted},
                                   {.userID = people[2], .name = "Cyd Moreau", .status = MeetStatus::pending}}};
  model.meetups.setItems({meetup});
  std::vector<ChatMessage> thread;
  for (int index = 0; index < 200; ++index) {
    // Runs of one to three messages per sender, a few minutes apart, over three days.
    const Date at = now - (200 - index) * 1300.0;
    thread.push_back(ChatMessage{.id = "msg-" + std::to_string(1000 + index),
                                 .senderID = people[(index / 3 + index % 2) % 3],
                                 .body = "Message number " + std::to_string(index) + ", about the plan for tomorrow",
                                 .createdAt = at,
                                 .cursor = "c" + std::to_string(index)});
  }
  model.chat.replacePage(meetup.id, thread, OlderMessages::mayExist);
  return meetup;
}

// A home with the app model and the chat seeded, in a temporary home of its own.
class ChatBench {
public:
  ChatBench() {
    const std::filesystem::path config = home.path() / "config";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quorvel-no-bus", 1);
    AppModelSettings settings;
    settings.home = home.path();
    settings.backend = BackendConfiguration{"http://127.0.0.1:9", "bench-key", {"app.quorvel.session", "bench"}};
    settings.clock = &*clock;
    model = AppModel::create(settings);
    meetup = seedChat(*model, monday);
  }
  ~ChatBench() {
    model.reset();
    MainQueue::shared().runReady();
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
  ChatBench(const ChatBench&) = delete;
  ChatBench& operator=(const ChatBench&) = delete;

  // Turns the last message between sending and sent.
  void toggleLastMessage() {
    sending = !sending;
    model->chat.setState(meetup.id, "msg-1199", sending ? ChatMessage::State::sending : ChatMessage::State::sent);
  }

  TemporaryContainer home;
  Date monday = *Calendar::current().date(2025, 3, 10, 10, 15);
  ScopedManualClock clock{monday};
  std::shared_ptr<AppModel> model;
  Meetup meetup;

private:
  bool sending = false;
};

void RenderAndDiffTheChat(benchmark::State& state) {
  ChatBench bench;
  Environment environment = Environment::forDevice({390, 844}, Pointer::none);
  environment.set<AppModelKey>(bench.model.get());
  ViewTester tester([meetup = bench.meetup](ViewContext&) { return views::NavigationStack(MeetupChatView(meetup)); },
                    environment);
  ViewSession& session = tester.viewSession();
  for (auto _ : state) {
    state.PauseTiming();
    // What the last render left on the main queue (the session's own posted render,
    // which finds nothing left to draw) runs here, untimed.
    MainQueue::shared().runReady();
    bench.toggleLastMessage();
    state.ResumeTiming();
    session.render();
  }
  reportRenderSize(state, session.tree(), tester.page().app.size());
}
BENCHMARK(RenderAndDiffTheChat)->Unit(benchmark::kMillisecond)->Repetitions(5);

// The store's side of the same change, with no screen: the thread changed in place and
// the chat summary saved for the widgets.
void ChangeTheLastMessageInTheStore(benchmark::State& state) {
  ChatBench bench;
  for (auto _ : state) {
    bench.toggleLastMessage();
    MainQueue::shared().runReady();
  }
}
BENCHMARK(ChangeTheLastMessageInTheStore)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace
}  // namespace quorvel

int main(int argc, char** argv) {
  return quorvel::runRenderBenchmark(argc, argv, "RenderAndDiffTheChat", "meetup chat, 200 messages");
}
