// The next-class card's texts, ring and actions for each state.
#include "screens/10-today/next_class_card.h"

#include "screens/10-today/today_test_support.h"

namespace quorvel {
namespace {

class NextClassCardTest : public TodayTest {
protected:
  std::unique_ptr<ViewTester> card(NextClassState state) {
    return show([this, state] {
      return NextClassCard{.state = state,
                           .onMeetup = [this](const MeetupNow& meetup) { openedMeetups.push_back(meetup.id); },
                           .onClassmates = [this](const ClassItem& item) { classmates.push_back(item.id); }}
          .body();
    });
  }
  std::vector<std::string> openedMeetups;
  std::vector<std::string> classmates;
};

TEST_F(NextClassCardTest, NextClassRingAndLines) {
  const ClassItem physics = weeklyClass("p", 0, "13:00", "14:00");
  struct Case {
    int minutes;
    const char* ringLabel;
    const char* bottomLine;
    const char* progress;
  };
  const Case cases[] = {
      {59, "59 min", "in 59m", nullptr},
      {60, "1h ", "in 1h", nullptr},
      {90, "1h 30m ", "in 1h 30m", "stroke-dasharray:0.5 1;"},
      {200, "3h 20m ", "in 3h 20m", "stroke-dasharray:0 1;"},
  };
  for (const Case& testCase : cases) {
    auto shown = card({NextClassState::Next{.item = physics, .minutesUntil = testCase.minutes}});
    EXPECT_TRUE(shown->shows("Next class")) << testCase.minutes;
    EXPECT_TRUE(shown->exists(ViewTester::label(testCase.ringLabel))) << testCase.minutes;
    EXPECT_TRUE(shown->shows(testCase.bottomLine)) << testCase.minutes;
    if (testCase.progress) {
      EXPECT_NE(shown->page().app.find(testCase.progress), std::string::npos) << testCase.minutes;
    }
  }
}

TEST_F(NextClassCardTest, LaterShowsTheDayInTheRing) {
  auto shown = card({NextClassState::Later{.label = "Tomorrow", .item = weeklyClass("p", 1, "09:00", "10:00")}});
  EXPECT_TRUE(shown->exists(ViewTester::label("Tom 09:00")));
  EXPECT_TRUE(shown->shows("Tomorrow at 09:00"));
  EXPECT_NE(shown->page().app.find("stroke-dasharray:0 1;"), std::string::npos);
}

TEST_F(NextClassCardTest, ClassesAndEventsOfferTheirClassmatesOrFriends) {
  ClassItem lecture = weeklyClass("p", 0, "11:00", "13:00", "B-1");
  lecture.teacher = "Prof. Lima";
  lecture.notes = "Bring the lab coat";
  auto inClass = card({NextClassState::InClass{.item = lecture, .minutesLeft = 60, .progress = 0.5}});
  EXPECT_TRUE(inClass->shows("In class"));
  EXPECT_TRUE(inClass->shows("11:00 \u2013 13:00"));
  EXPECT_TRUE(inClass->shows("B-1"));
  EXPECT_TRUE(inClass->shows("Prof. Lima"));
  EXPECT_TRUE(inClass->shows("Bring the lab coat"));
  EXPECT_TRUE(inClass->exists(ViewTester::label("60 min left")));
  inClass->tap(ViewTester::text("See classmates"));
  EXPECT_EQ(classmates, (std::vector<std::string>{"p"}));

  ClassItem talk = weeklyClass("event-t", 0, "11:00", "13:00");
  auto inEvent = card({NextClassState::InClass{.item = talk, .minutesLeft = 60, .progress = 0.5}});
  EXPECT_TRUE(inEvent->shows("In event"));
  EXPECT_FALSE(inEvent->shows("B-1")) << "only the clock line without a room, teacher or notes";
  inEvent->tap(ViewTester::text("See friends here"));
  EXPECT_EQ(classmates, (std::vector<std::string>{"p", "event-t"}));
}

TEST_F(NextClassCardTest, AMeetupShowsOnlyTheLinesItHas) {
  const MeetupNow meetup{
      .id = "m", .title = "Garden", .start = "18:00", .end = "19:00", .minutesLeft = 30, .progress = 0.5};
  auto shown = card({NextClassState::InMeetup{meetup}});
  EXPECT_TRUE(shown->shows("In meetup"));
  EXPECT_TRUE(shown->shows("18:00 \u2013 19:00"));
  EXPECT_TRUE(shown->shows("Ends at 19:00"));
  EXPECT_TRUE(shown->exists(ViewTester::label("30 min left")));
  shown->tap(ViewTester::text("Open meetup"));
  EXPECT_EQ(openedMeetups, (std::vector<std::string>{"m"}));
}

TEST_F(NextClassCardTest, ADoneDaySummarisesWithoutAButton) {
  auto nothing = card({NextClassState::Done{.classCount = 0}});
  EXPECT_TRUE(nothing->shows("Today"));
  EXPECT_TRUE(nothing->shows("Nothing scheduled today"));
  EXPECT_TRUE(nothing->shows("Enjoy the time off"));
  EXPECT_FALSE(nothing->exists(ViewTester::text("See classmates")));

  auto done = card({NextClassState::Done{
      .classCount = 3,
      .upcoming = NextClassState::Upcoming{"Tomorrow", ClassItem{.subject = "Physics", .start = "09:00"}}}});
  EXPECT_TRUE(done->shows("Day done"));
  EXPECT_TRUE(done->shows("That's all for today"));
  EXPECT_TRUE(done->shows("Tomorrow: Physics at 09:00"));
}

}  // namespace
}  // namespace quorvel
