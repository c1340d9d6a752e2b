// The widget action queue: replacement by family and target, removal, an undecodable
// queue, and the JSON form of an action.
#include "intents/widget_action.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include <nlohmann/json.hpp>

#include "model/shared_storage.h"
#include "platform/container/testing/temporary_container.h"
#include "platform/runtime/clock.h"

namespace quorvel {
namespace {

using Kind = WidgetAction::Kind;

class WidgetActionTest : public testing::Test {
protected:
  static std::vector<std::pair<Kind, std::optional<std::string>>> queued() {
    std::vector<std::pair<Kind, std::optional<std::string>>> entries;
    const std::optional<std::vector<WidgetAction>> stored = loadStoredArray<WidgetAction>(WidgetAction::storageKey);
    for (const WidgetAction& action : stored.value_or(std::vector<WidgetAction>{}))
      entries.emplace_back(action.kind, action.target);
    return entries;
  }

  TemporaryContainer container;
  ScopedManualClock clock{Date::fromUnixSeconds(1741604400)};
};

TEST_F(WidgetActionTest, ANewerAnswerReplacesOnlyTheSameQuestion) {
  struct Case {
    const char* name;
    std::vector<std::pair<Kind, std::optional<std::string>>> before;
    std::pair<Kind, std::optional<std::string>> added;
    std::vector<std::pair<Kind, std::optional<std::string>>> after;
  };
  const std::vector<Case> cases = {
      {"accept replaces a decline of the same meetup and moves to the end",
       {{Kind::declineMeetup, "M"}, {Kind::pauseSharing, std::nullopt}},
       {Kind::acceptMeetup, "M"},
       {{Kind::pauseSharing, std::nullopt}, {Kind::acceptMeetup, "M"}}},
      {"another family with the same target stays",
       {{Kind::acceptFriend, "M"}},
       {Kind::acceptMeetup, "M"},
       {{Kind::acceptFriend, "M"}, {Kind::acceptMeetup, "M"}}},
      {"sharing without targets",
       {{Kind::resumeSharing, std::nullopt}},
       {Kind::pauseSharing, std::nullopt},
       {{Kind::pauseSharing, std::nullopt}}},
      {"an absent target replaces only an absent target of its family",
       {{Kind::acceptMeetup, std::nullopt}, {Kind::acceptMeetup, "M"}, {Kind::acceptFriend, std::nullopt}},
       {Kind::declineMeetup, std::nullopt},
       {{Kind::acceptMeetup, "M"}, {Kind::acceptFriend, std::nullopt}, {Kind::declineMeetup, std::nullopt}}},
  };
  for (const Case& test : cases) {
    sharedDefaults().remove(WidgetAction::storageKey);
    for (const auto& [kind, target] : test.before) WidgetAction::enqueue(WidgetAction::make(kind, target));
    WidgetAction::enqueue(WidgetAction::make(test.added.first, test.added.second));
    EXPECT_EQ(queued(), test.after) << test.name;
  }
}

TEST_F(WidgetActionTest, RemovingRewritesTheQueueAndAnUndecodableQueueIsReplaced) {
  WidgetAction::remove("nothing");
  EXPECT_EQ(sharedDefaults().data(WidgetAction::storageKey), "[]");
  const WidgetAction kept = WidgetAction::make(Kind::acceptMeetup, "M");
  const WidgetAction gone = WidgetAction::make(Kind::acceptFriend, "F");
  WidgetAction::enqueue(kept);
  WidgetAction::enqueue(gone);
  WidgetAction::remove(gone.id);
  EXPECT_EQ(loadStoredArray<WidgetAction>(WidgetAction::storageKey), std::vector<WidgetAction>{kept});

  sharedDefaults().setData(WidgetAction::storageKey, R"([{"id":"A","kind":"waveHello","at":0}])");
  EXPECT_EQ(loadStoredArray<WidgetAction>(WidgetAction::storageKey), std::nullopt);
  WidgetAction::enqueue(kept);
  EXPECT_EQ(loadStoredArray<WidgetAction>(WidgetAction::storageKey), std::vector<WidgetAction>{kept});
}

TEST_F(WidgetActionTest, AnActionIsWrittenWithItsReferenceDateSecondsAndWithoutAnAbsentTarget) {
  const WidgetAction action{.id = "A", .kind = Kind::pauseSharing, .target = std::nullopt, .at = Date{0}};
  EXPECT_EQ(nlohmann::ordered_json(action).dump(), R"({"id":"A","kind":"pauseSharing","at":0.0})");
  const WidgetAction read =
      nlohmann::ordered_json::parse(R"({"id":"A","kind":"acceptMeetup","target":null,"at":-5})").get<WidgetAction>();
  EXPECT_EQ(read.target, std::nullopt);
  EXPECT_EQ(read.at.secondsSinceReferenceDate, -5);
}

TEST_F(WidgetActionTest, TwoProcessesEnqueueingIntoTheQueueAtOnceLoseNoAction) {
  constexpr int actionsPerProcess = 100;
  std::vector<pid_t> children;
  for (int process = 0; process < 2; ++process) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int index = 0; index < actionsPerProcess; ++index)
        WidgetAction::enqueue(
            WidgetAction::make(Kind::acceptMeetup, std::to_string(process) + "-" + std::to_string(index)));
      std::_Exit(0);
    }
    children.push_back(child);
  }
  for (const pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::set<std::string> targets;
  for (const auto& [kind, target] : queued()) targets.insert(target.value_or(""));
  EXPECT_EQ(queued().size(), 2u * actionsPerProcess);
  EXPECT_EQ(targets.size(), 2u * actionsPerProcess);
}

}  // namespace
}  // namespace quorvel
