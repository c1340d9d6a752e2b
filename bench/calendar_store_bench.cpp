// How long the device calendar holds up the main queue, on the real store and service: the
// month the calendar screen shows loaded from three calendars of 300 event files each (a
// third of them weekly series), and the next month loaded after it. The call is what the
// screen's own work spends; the longest stretch after it (one handler run) is the longest
// the page could not be answered until the month is shown, and beside it the main thread's
// own CPU time in that stretch, which a loaded machine does not stretch. Goal: no stretch
// over 50 ms.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/calendar/event_store.h"
#include "platform/container/container.h"
#include "platform/container/testing/temporary_container.h"
#include "platform/runtime/main_queue.h"
#include "platform/runtime/worker_pool.h"
#include "platform/time/calendar.h"
#include "services/calendar/apple_calendar_service.h"

namespace quorvel {
namespace {

using Clocked = std::chrono::steady_clock;

double millisecondsSince(Clocked::time_point start) {
  return std::chrono::duration<double, std::milli>(Clocked::now() - start).count();
}

// The calling thread's CPU time.
double threadMilliseconds() {
  timespec spent{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &spent);
  return static_cast<double>(spent.tv_sec) * 1e3 + static_cast<double>(spent.tv_nsec) / 1e6;
}

std::string stamp(Date date) {
  const auto seconds = static_cast<std::time_t>(date.unixSeconds());
  char text[20];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", std::gmtime(&seconds));
  return text;
}

// Three calendars of 300 files over the 90 days from `first`: every third a weekly series.
void writeCalendars(const std::filesystem::path& root, Date first) {
  const Calendar calendar = Calendar::current();
  for (const char* name : {"personal", "uni", "sport"}) {
    std::filesystem::create_directories(root / name);
    container::writeFileAtomically(root / name / "displayname", name);
    container::writeFileAtomically(root / name / "color", "#3366CC");
    for (int index = 0; index < 300; ++index) {
      const Date start = *calendar.dateBySettingTime(8 + index % 10, 0, 0, calendar.addingDays(index % 90, first));
      const std::string uid = std::string(name) + "-" + std::to_string(index);
      const std::string rule = index % 3 == 0 ? "RRULE:FREQ=WEEKLY;COUNT=13\r\n" : "";
      container::writeFileAtomically(root / name / (uid + ".ics"),
                                     "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:" + uid +
                                         "\r\nSUMMARY:Event " + std::to_string(index) + "\r\nDTSTART:" + stamp(start) +
                                         "\r\nDTEND:" + stamp(start + 3600) + "\r\n" + rule +
                                         "END:VEVENT\r\nEND:VCALENDAR\r\n");
    }
  }
}

struct Stretches {
  double call = 0;
  double callCpu = 0;
  double longestAfter = 0;
  double longestAfterCpu = 0;
  double untilShown = 0;
};

Stretches measure(const std::function<void()>& act, const std::function<bool()>& done) {
  const Clocked::time_point begun = Clocked::now();
  const double begunCpu = threadMilliseconds();
  act();
  Stretches stretches{.call = millisecondsSince(begun), .callCpu = threadMilliseconds() - begunCpu};
  while (!done()) {
    const Clocked::time_point start = Clocked::now();
    const double startCpu = threadMilliseconds();
    if (MainQueue::shared().runReady() == 0) std::this_thread::yield();
    stretches.longestAfter = std::max(stretches.longestAfter, millisecondsSince(start));
    stretches.longestAfterCpu = std::max(stretches.longestAfterCpu, threadMilliseconds() - startCpu);
  }
  stretches.untilShown = millisecondsSince(begun);
  return stretches;
}

void report(const char* what, const Stretches& stretches) {
  std::printf(
      "%-16s call %6.1f ms (CPU %6.1f)   then longest main-queue stretch %6.1f ms (CPU %6.1f)   shown after %7.1f "
      "ms%s\n",
      what, stretches.call, stretches.callCpu, stretches.longestAfter, stretches.longestAfterCpu, stretches.untilShown,
      std::max(stretches.call, stretches.longestAfter) > 50 ? "   (over the 50 ms goal)" : "");
}

}  // namespace
}  // namespace quorvel

int main() {
  using namespace quorvel;
  const Calendar calendar = Calendar::current();
  const Date today = calendar.startOfDay(Date::fromUnixSeconds(static_cast<double>(std::time(nullptr))));
  const DateComponents parts = calendar.components(today);
  const Date thisMonth = *calendar.date(parts.year, parts.month, 1);
  const Date nextMonth = calendar.addingMonths(1, thisMonth);
  {
    TemporaryContainer home;
    const std::filesystem::path root = home.path() / "calendars";
    writeCalendars(root, calendar.addingDays(-7, thisMonth));
    auto store = std::make_unique<EventStore>(root, home.path() / "calendar-access.json");
    store->setAuthorizationStatus(EventAuthorizationStatus::fullAccess);
    AppleCalendarService service(std::move(store), [] { return Color::hex(0x3366CC); });
    service.setSettings(AppleCalendarSettings{.showApple = true});
    while (service.calendars().size() < 3) MainQueue::shared().runReady();
    // A week of the month that the month loaded before did not reach.
    const auto shows = [&](Date month) {
      return [&service, month] {
        const Calendar calendar = Calendar::current();
        for (int day = 30; day < 37; ++day)
          if (!service.events(calendar.addingDays(day, month)).empty()) return true;
        return false;
      };
    };
    report("this month", measure([&] { service.load(thisMonth); }, shows(thisMonth)));
    report("the next month", measure([&] { service.load(nextMonth); }, shows(nextMonth)));
    while (WorkerPool::shared().workInFlight() > 0) MainQueue::shared().runReady();
  }
  WorkerPool::shared().finish();
  return 0;
}
