/*
 * Runs the store against temporary shared storage and a clock set by hand, and checks its list,
 * the stored text, the callbacks and the observers' notifications. A test usually fills the list
 * with setClasses, which reports nothing, and attaches its counters afterwards, so that they count
 * just the steps under test. Several tests overwrite the stored text with "marker" to tell a save
 * from no save. Overrides are edited through the store's own member, because removing classes and
 * asking for a day depend on both.
 */
#include "model/schedule_store.h"

#include <gtest/gtest.h>

#include "model/shared_storage.h"
#include "platform/container/testing/temporary_container.h"
#include "platform/observation/testing/notification_counter.h"
#include "platform/runtime/clock.h"
#include "platform/time/calendar.h"
#include "platform/widgetkit/widget_center.h"

namespace quorvel {
namespace {

Date localTime(int year, int month, int day, int hour = 12) {
  return *Calendar::current().date(year, month, day, hour);
}

// A Monday, so it matches classes with day 0.
const Date monday = localTime(2025, 3, 10);

// Start and subject are the same unless given, so classes on one day differ only by id. The late
// end stays after the start when a test moves a class to the afternoon.
ClassItem weeklyClass(std::string id, int day, std::string start = "09:00", std::string subject = "Algebra") {
  ClassItem item;
  item.id = std::move(id);
  item.subject = std::move(subject);
  item.day = day;
  item.start = std::move(start);
  item.end = "23:00";
  item.color = SubjectColor::sky;
  return item;
}

std::vector<std::string> ids(const std::vector<ClassItem>& items) {
  std::vector<std::string> result;
  for (const ClassItem& item : items) result.push_back(item.id);
  return result;
}

// The members exist before a test body creates its store and outlive it, so the store never runs
// without the container or the clock.
class ScheduleStoreTest : public testing::Test {
protected:
  std::optional<std::string> storedSchedule() const { return sharedDefaults().data("quorvel.schedule.v1"); }

  TemporaryContainer container;
  ScopedManualClock clock{monday};
};

TEST_F(ScheduleStoreTest, StartsEmptyWithoutWritingWhenNothingIsStored) {
  ScheduleStore store;
  EXPECT_TRUE(store.classes().empty());
  EXPECT_EQ(storedSchedule(), std::nullopt);
  // The overrides store writes its empty list on creation, while the timetable's key stays absent.
  EXPECT_EQ(sharedDefaults().data("quorvel.overrides.v1"), "[]");
}

TEST_F(ScheduleStoreTest, LoadsTheStoredListAndWritesItBackOnce) {
  saveStoredArray(std::vector<ClassItem>{weeklyClass("a", 0)}, "quorvel.schedule.v1");
  // Moves time on so that a widget reload from the preparing save falls into the starting count
  // and is not put down to the store.
  clock->advance(1);
  const std::uint64_t reloads = WidgetCenter::shared().reloadRequestCount();
  // This text lacks the flag, notes, teacher and skip fields. The list still loads, and the text
  // written back has them with their default values.
  sharedDefaults().setData(
      "quorvel.schedule.v1",
      R"([{"id":"a","subject":"Algebra","day":0,"start":"09:00","end":"23:00","room":"","type":"","color":"sky"}])");

  ScheduleStore store;
  EXPECT_EQ(store.classes(), std::vector<ClassItem>{weeklyClass("a", 0)});
  EXPECT_EQ(storedSchedule(),
            R"([{"id":"a","subject":"Algebra","day":0,"start":"09:00","end":"23:00","room":"",)"
            R"("type":"","color":"sky","flagged":false,"notes":"","teacher":"","skipByDefault":false}])");
  clock->advance(1);
  EXPECT_EQ(WidgetCenter::shared().reloadRequestCount(), reloads + 1);
}

TEST_F(ScheduleStoreTest, AnUndecodableListStartsEmptyAndStaysUntilTheNextChange) {
  // A class with nothing but an id can't be decoded, and one such entry leaves the whole list
  // unloaded.
  sharedDefaults().setData("quorvel.schedule.v1", R"([{"id":"a"}])");
  ScheduleStore store;
  EXPECT_TRUE(store.classes().empty());
  EXPECT_EQ(storedSchedule(), R"([{"id":"a"}])");
  store.upsert(weeklyClass("b", 1));
  // The next change writes the list in memory, so the old text is replaced and not merged.
  EXPECT_EQ(loadStoredArray<ClassItem>("quorvel.schedule.v1"), std::vector<ClassItem>{weeklyClass("b", 1)});
}

TEST_F(ScheduleStoreTest, SettingClassesNotifiesOnlyOnChangeAndReportsNothing) {
  ScheduleStore store;
  int callbacks = 0;
  store.onUpsert = [&](const std::vector<ClassItem>&) { ++callbacks; };
  store.onReplace = [&](const std::vector<ClassItem>&) { ++callbacks; };
  store.setClasses({weeklyClass("a", 0)});
  NotificationCounter notifications([&] { store.classes(); });

  // Setting an equal list tells no observer, but the marker is gone afterwards, so it was saved.
  sharedDefaults().setData("quorvel.schedule.v1", "marker");
  store.setClasses({weeklyClass("a", 0)});
  EXPECT_EQ(notifications.count, 0);
  EXPECT_NE(storedSchedule(), "marker");

  store.setClasses({});
  EXPECT_EQ(notifications.count, 1);
  EXPECT_EQ(storedSchedule(), "[]");
  EXPECT_EQ(callbacks, 0);
}

TEST_F(ScheduleStoreTest, UpsertReplacesTheFirstMatchInPlaceOrAppends) {
  ScheduleStore store;
  std::vector<std::vector<ClassItem>> reported;
  store.onUpsert = [&](const std::vector<ClassItem>& items) { reported.push_back(items); };
  // Two classes share the id "a": the update changes the first and leaves the third entry alone.
  // Ids are compared with letter case here, so "A" is appended as a new class.
  store.setClasses({weeklyClass("a", 0), weeklyClass("b", 1), weeklyClass("a", 2)});
  NotificationCounter notifications([&] { store.classes(); });

  ClassItem changed = weeklyClass("a", 4, "10:00");
  store.upsert(changed);
  store.upsert(weeklyClass("A", 3));
  EXPECT_EQ(store.classes(),
            (std::vector<ClassItem>{changed, weeklyClass("b", 1), weeklyClass("a", 2), weeklyClass("A", 3)}));
  EXPECT_EQ(reported, (std::vector<std::vector<ClassItem>>{{changed}, {weeklyClass("A", 3)}}));
  EXPECT_EQ(notifications.count, 2);
  EXPECT_EQ(loadStoredArray<ClassItem>("quorvel.schedule.v1"), store.classes());
}

TEST_F(ScheduleStoreTest, RemovingTheLastClassPrunesEveryOverride) {
  ScheduleStore store;
  store.setClasses({weeklyClass("a", 0), weeklyClass("a", 1)});
  store.overrides.markSkipped("A", monday);
  std::vector<std::string> removed;
  store.onRemove = [&](const std::string& id) {
    removed.push_back(id);
    EXPECT_TRUE(store.overrides.items().empty());  // pruned before the report
  };

  // Passes an id that lives inside the list being emptied; the report must still give "a". Both
  // classes with that id go in one call.
  store.remove(store.classes()[0].id);
  EXPECT_TRUE(store.classes().empty());
  EXPECT_EQ(storedSchedule(), "[]");
  EXPECT_EQ(sharedDefaults().data("quorvel.overrides.v1"), "[]");
  // An unknown id is reported just like a known one.
  store.remove("missing");
  EXPECT_EQ(removed, (std::vector<std::string>{"a", "missing"}));
}

TEST_F(ScheduleStoreTest, RemoveKeepsTheOverridesOfRemainingClasses) {
  ScheduleStore store;
  store.setClasses({weeklyClass("a", 0), weeklyClass("b", 0)});
  store.overrides.markSkipped("a", monday);
  // Overrides disregard the letter case of class ids and hold them in lower case, so this one
  // belongs to class "b" and survives.
  store.overrides.markSkipped("B", monday);
  store.remove("a");
  ASSERT_EQ(store.overrides.items().size(), 1u);
  EXPECT_EQ(store.overrides.items()[0].classID, "b");
}

TEST_F(ScheduleStoreTest, ImportAddsOnlyClassesWithANewDayStartAndSubject) {
  ScheduleStore store;
  store.setClasses({weeklyClass("a", 0, "09:00", "Algebra")});
  std::vector<std::vector<ClassItem>> reported;
  store.onUpsert = [&](const std::vector<ClassItem>& items) { reported.push_back(items); };
  NotificationCounter notifications([&] { store.classes(); });

  ClassItem flagged = weeklyClass("s2", 0, "09:00", "algebra");
  flagged.flagged = true;
  // "s1" repeats the day, start and subject of "a" and is dropped. "s2" differs only in the case
  // of its subject and is new. "s3" and "s4" equal each other but nothing already stored, so both
  // are added.
  const std::vector<ClassItem> scanned = {weeklyClass("s1", 0, "09:00", "Algebra"), flagged,
                                          weeklyClass("s3", 1, "09:00", "Algebra"),
                                          weeklyClass("s4", 1, "09:00", "Algebra")};
  store.importClasses(scanned, ImportMode::add);
  EXPECT_EQ(ids(store.classes()), (std::vector<std::string>{"a", "s2", "s3", "s4"}));
  EXPECT_EQ(ids(store.flaggedClasses()), std::vector<std::string>{"s2"});
  EXPECT_EQ(reported, (std::vector<std::vector<ClassItem>>{{flagged, scanned[2], scanned[3]}}));

  sharedDefaults().setData("quorvel.schedule.v1", "marker");
  store.importClasses({weeklyClass("again", 0, "09:00", "Algebra")}, ImportMode::add);
  EXPECT_EQ(reported.size(), 1u);  // nothing new: no report
  // Adding counts as a change for observers even when the list comes out the same, unlike
  // setClasses with an equal list.
  EXPECT_EQ(notifications.count, 2);
  EXPECT_NE(storedSchedule(), "marker");  // but saved all the same
}

TEST_F(ScheduleStoreTest, ImportReplaceSetsTheListPrunesAndReports) {
  ScheduleStore store;
  store.setClasses({weeklyClass("a", 0), weeklyClass("b", 0)});
  store.overrides.markSkipped("a", monday);
  store.overrides.markSkipped("b", monday);
  std::vector<std::vector<ClassItem>> replaced;
  store.onReplace = [&](const std::vector<ClassItem>& items) { replaced.push_back(items); };

  // The new class "B" keeps the override of "b", again without regard to letter case, while the
  // one of "a" goes.
  store.importClasses({weeklyClass("B", 2)}, ImportMode::replace);
  EXPECT_EQ(ids(store.classes()), std::vector<std::string>{"B"});
  ASSERT_EQ(store.overrides.items().size(), 1u);
  EXPECT_EQ(store.overrides.items()[0].classID, "b");

  // An empty replacement is a valid one: it clears classes and overrides and is still reported.
  store.importClasses({}, ImportMode::replace);
  EXPECT_TRUE(store.classes().empty());
  EXPECT_TRUE(store.overrides.items().empty());
  EXPECT_EQ(replaced, (std::vector<std::vector<ClassItem>>{{weeklyClass("B", 2)}, {}}));
}

TEST_F(ScheduleStoreTest, VisibleWeekdaysFollowTheLastClassDay) {
  ScheduleStore store;
  const struct {
    std::vector<int> days;
    int last;
  } cases[] = {{{}, 4}, {{0, 1, 2}, 4}, {{0, 5}, 5}, {{6, 0}, 6}, {{9}, 6}, {{-3}, 4}};
  for (const auto& [days, last] : cases) {
    std::vector<ClassItem> classes;
    for (int day : days) classes.push_back(weeklyClass("c" + std::to_string(day), day));
    store.setClasses(classes);
    std::vector<int> expected;
    for (int day = 0; day <= last; ++day) expected.push_back(day);
    EXPECT_EQ(store.visibleWeekdays(), expected) << days.size();
  }
}

TEST_F(ScheduleStoreTest, ClassesOnListsWhatTakesPlace) {
  ScheduleStore store;
  store.setClasses({weeklyClass("moved", 0, "08:00"), weeklyClass("skipped", 0, "09:00"), weeklyClass("tue", 1)});
  store.overrides.setModified("moved", monday, "14:00", "15:00", std::nullopt);
  store.overrides.markSkipped("skipped", monday);
  CalendarEvent event;
  event.id = "E";
  event.date = "2025-03-10";
  event.title = "Fair";
  event.start = "10:00";
  event.end = "11:00";
  store.overrides.upsertEvent(event);

  const std::vector<ClassItem> items = store.classesOn(monday);
  // Sorted by the changed start: the class moved from 08:00 to 14:00 now follows the event at
  // 10:00.
  EXPECT_EQ(ids(items), (std::vector<std::string>{"event-e", "moved"}));
  EXPECT_EQ(items[1].start, "14:00");

  // The term begins a day later, which removes the class from this Monday but not the event, as
  // events don't depend on the term.
  store.overrides.setTerm(Term{"2025-03-11", std::nullopt});
  EXPECT_EQ(ids(store.classesOn(monday)), std::vector<std::string>{"event-e"});
}

TEST_F(ScheduleStoreTest, SlotsOnGivesTheDayAsFriendsSlots) {
  ScheduleStore store;
  ClassItem item = weeklyClass("Cls", 0, "08:00");
  item.room = "B 204";
  item.type = "Lecture";
  item.customHex = "#112233";
  store.setClasses({item});
  // Finds the class despite the different letter case. Only the start is given, so the end stays
  // 23:00.
  store.overrides.setModified("cls", monday, "14:00", std::nullopt, std::nullopt);
  CalendarEvent event;
  event.id = "E";
  event.date = "2025-03-10";
  event.title = "Fair";
  event.start = "10:00";
  event.end = "11:00";
  event.color = SubjectColor::amber;
  store.overrides.upsertEvent(event);

  EXPECT_EQ(
      store.slotsOn(monday),
      (std::vector<Slot>{
          {0, "10:00", "11:00", "Fair", SubjectColor::amber, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
          {0, "14:00", "23:00", "Algebra", SubjectColor::sky, std::nullopt, std::nullopt, std::nullopt, "Cls"}}));
}

TEST_F(ScheduleStoreTest, ReadersOfClassesOnFollowTheClassesAndThePlan) {
  ScheduleStore store;
  NotificationCounter notifications([&] { store.classesOn(monday); });
  store.upsert(weeklyClass("a", 0));
  store.overrides.markSkipped("a", monday);
  store.overrides.setTerm(Term{"2025-01-01", std::nullopt});
  store.overrides.upsertRange({"r", "2025-04-14", "2025-04-25", "Easter"});
  // One notification comes from the classes and three from the plan. The holiday range in April
  // doesn't touch this Monday but counts too, since readers follow the whole plan and not just
  // their result.
  EXPECT_EQ(notifications.count, 4);
}

}  // namespace
}  // namespace quorvel
