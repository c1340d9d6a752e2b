/*
 * Drives a time field with UI events and checks the text each box holds against the string behind
 * the binding. The fixture owns that string and counts the writes to it. Each event goes through
 * one helper that lets the view settle before it returns, so the expectations read a finished
 * state. Focus makes the order of steps matter: while a box has it, neither box follows the
 * binding.
 */
#include "ui/kit/time_field.h"

#include <gtest/gtest.h>

#include "platform/observation/observed.h"
#include "ui/kit/testing/kit_test_support.h"

namespace quorvel {
namespace {

enum class Box { hour, minute };

// A time field on "09:30" whose binding counts its writes, driven box by box as the page would.
class TimeFieldTest : public KitTest {
protected:
  // Declared ahead of the tester, whose view reads and writes it through `this`, so it is built
  // before the tester and destroyed after it.
  Observed<std::string> time{std::string("09:30")};
  int writes = 0;
  ViewTester tester{[this](ViewContext&) {
    return TimeField("Start", Binding<std::string>([this] { return time.get(); },
                                                   [this](std::string value) {
                                                     ++writes;
                                                     time.set(std::move(value));
                                                   }));
  }};

  // The boxes are told apart by order alone: the first text field is the hour, the second the
  // minute. Another text field ahead of them would shift both, and with too few of them at()
  // throws.
  std::string path(Box box) {
    const auto boxes = resolvedNodes(tester, [](const Node& node) { return node.kind == NodeKind::textField; });
    return boxes.at(box == Box::hour ? 0 : 1)->path;
  }
  void send(UiEventKind kind, Box box, std::string value = {}) {
    UiEvent event;
    event.kind = kind;
    event.target = path(box);
    event.value = std::move(value);
    // Counts up from 1 across both boxes, so no two events of a test share a number.
    event.sequence = ++sequence;
    // A failed ASSERT_TRUE ends only this helper: the test that called it carries on, without the
    // settle below.
    ASSERT_TRUE(tester.viewSession().handle(event).accepted);
    tester.settle();
  }
  void type(Box box, const std::string& text) {
    send(UiEventKind::focus, box);
    send(UiEventKind::input, box, text);
  }
  void leave(Box box) { send(UiEventKind::blur, box); }
  std::string shown(Box box) {
    return tester.viewSession().tree().byPath.at(path(box))->node->payloadAs<TextFieldPayload>()->text.get();
  }

  std::uint64_t sequence = 0;
};

TEST_F(TimeFieldTest, StartsWithTheBoundTimesParts) {
  EXPECT_TRUE(tester.shows("Start"));
  EXPECT_EQ(shown(Box::hour), "09");
  EXPECT_EQ(shown(Box::minute), "30");
}

TEST_F(TimeFieldTest, FiltersDigitsWritesAFullBoxAtOnceAndTidiesItWhenLeft) {
  struct Case {
    const char* name;
    Box box;
    std::string typed;
    std::string whileTyping;
    std::string boundWhileTyping;
    std::string afterLeaving;
    std::string boundAfterLeaving;
  };
  const Case cases[] = {
      {"one digit is padded when left", Box::hour, "7", "7", "09:30", "07", "07:30"},
      {"an hour past 23 is clamped at once, shown when left", Box::hour, "99", "99", "23:30", "23", "23:30"},
      {"a minute past 59 is clamped", Box::minute, "95", "95", "09:59", "59", "09:59"},
      {"letters are dropped", Box::hour, "1a2", "12", "12:30", "12", "12:30"},
      {"only two digits are kept", Box::hour, "12345", "12", "12:30", "12", "12:30"},
      {"a cleared box is put back from the binding", Box::hour, "", "", "09:30", "09", "09:30"},
      // Other scripts' digits pass the filter but are no time: the binding keeps its value.
      {"Arabic-Indic digits never reach the binding", Box::minute, "\u0664\u0665", "\u0664\u0665", "09:30", "30",
       "09:30"},
  };
  for (const Case& testCase : cases) {
    // The reset reaches the boxes only because the row before ended with a blur; a row that kept
    // its focus would leave its own text for the next one.
    time.set("09:30");
    tester.settle();
    type(testCase.box, testCase.typed);
    // Typing 99 leaves 99 in the box while the binding already holds 23:30; the blur is what turns
    // the box into 23.
    EXPECT_EQ(shown(testCase.box), testCase.whileTyping) << testCase.name;
    EXPECT_EQ(time.get(), testCase.boundWhileTyping) << testCase.name;
    leave(testCase.box);
    EXPECT_EQ(shown(testCase.box), testCase.afterLeaving) << testCase.name;
    EXPECT_EQ(time.get(), testCase.boundAfterLeaving) << testCase.name;
  }
}

TEST_F(TimeFieldTest, MovingFromTheHourToTheMinuteCommitsThroughTheHourBox) {
  type(Box::hour, "7");
  leave(Box::hour);
  send(UiEventKind::focus, Box::minute);
  EXPECT_EQ(shown(Box::hour), "07");
  EXPECT_EQ(time.get(), "07:30");
  // One digit does not fill the box, so typing writes nothing; the blur makes the single write and
  // focusing the minute adds none.
  EXPECT_EQ(writes, 1);
}

TEST_F(TimeFieldTest, ReturnCommitsWithoutLeavingTheBox) {
  type(Box::hour, "8");
  send(UiEventKind::submit, Box::hour);
  EXPECT_EQ(shown(Box::hour), "08");
  EXPECT_EQ(time.get(), "08:30");
}

TEST_F(TimeFieldTest, LeavingAnUnchangedBoxWritesNothing) {
  send(UiEventKind::focus, Box::minute);
  leave(Box::minute);
  // The boxes still spell 09:30, the bound time, and committing an equal time must not call the
  // setter.
  EXPECT_EQ(writes, 0);
  EXPECT_EQ(shown(Box::minute), "30");
}

TEST_F(TimeFieldTest, TheBoxesFollowAnotherControlOnlyWhileNeitherHasFocus) {
  time.set("10:45");
  tester.settle();
  EXPECT_EQ(shown(Box::hour), "10");
  EXPECT_EQ(shown(Box::minute), "45");

  // The focus event sent by type() holds both boxes still, so 11:15 changes the string but not
  // what they show. The blur then joins 10 and 5.
  type(Box::minute, "5");
  time.set("11:15");
  tester.settle();
  EXPECT_EQ(shown(Box::hour), "10");
  EXPECT_EQ(shown(Box::minute), "5");
  // Leaving commits what the boxes hold, over the other control's time.
  leave(Box::minute);
  EXPECT_EQ(time.get(), "10:05");
  // A bound string of another length is not split into the boxes.
  time.set("7:5");
  tester.settle();
  EXPECT_EQ(shown(Box::hour), "10");
  EXPECT_EQ(shown(Box::minute), "05");
}

}  // namespace
}  // namespace quorvel
