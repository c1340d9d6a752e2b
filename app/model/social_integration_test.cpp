// Three students against the real gateway and database, each a model with a home, a
// session and a friend directory of their own: a friend-code request reaches the
// other model live and is accepted, "free time only" hides the subjects, meetup
// answers and chat messages travel live, a block takes the blocked one from the lists,
// keeps their chat messages and tells them nothing, and with the service stopped every action shows its failure and
// keeps what the device holds.
//
// One process has one app-group container, so the models share the process's suite
// after they are built; what each model holds is its own, which is what these read.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <random>
#include <thread>

#include "app/model/testing/app_model_fixture.h"
#include "app/model/testing/app_model_probe.h"
#include "backend/backend_client.h"
#include "model/account.h"
#include "model/friend_directory.h"
#include "model/friends_store.h"
#include "model/schedule_store.h"
#include "platform/container/testing/temporary_container.h"
#include "platform/foundation/uuid.h"
#include "platform/push/device_token.h"
#include "platform/runtime/main_queue.h"
#include "platform/runtime/testing/run_task.h"
#include "platform/text/case_mapping.h"
#include "server/gateway/testing/backend_fixture.h"
#include "stores/chat_message.h"
#include "stores/meetup_chat_store.h"
#include "stores/meetup_store.h"
#include "stores/notif.h"
#include "stores/notification_feed_store.h"
#include "stores/onboarding_store.h"

namespace quorvel {
namespace {

using server::testing::Backend;

// Compares exactly, letter case included, so both sides must hold ids in the same case; signIn
// lowercases Student::id for this.
bool contains(const std::vector<std::string>& list, const std::string& id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

// The invitees and their answers, for failure messages.
std::string describe(const Meetup& meetup) {
  std::string text;
  for (const MeetInvitee& invitee : meetup.invitees)
    text += invitee.name + "=" + std::string(rawValue(invitee.status)) + (invitee.blocked ? " (blocked)" : "") + "; ";
  return text;
}

// One student's device.
struct Student {
  std::string name;
  std::string address;
  std::unique_ptr<TemporaryContainer> home = std::make_unique<TemporaryContainer>();
  // The model is given a raw pointer to this directory. Members are destroyed in reverse order, so
  // declaring it before the model keeps it valid until the model is released.
  std::unique_ptr<FriendDirectory> directory = std::make_unique<FriendDirectory>();
  std::shared_ptr<AppModel> model;
  std::string id;  // lower case

  // Lets a test write ana->friends for the model's parts and ana.id for the fixture's own fields.
  // It returns null before signIn and after TearDown.
  AppModel* operator->() const { return model.get(); }
};

// Shares one backend across the suite but gives each test three new students, as GoogleTest builds
// a new fixture object per test. Rows written by an earlier test stay in the shared database, so
// tests must look up data by their own students' ids and not count whole tables.
class SocialIntegrationTest : public AppModelTest {
protected:
  static void SetUpTestSuite() { backend = new Backend({"--auth-requests-per-minute", "100000"}); }
  static void TearDownTestSuite() {
    delete backend;
    backend = nullptr;
  }

  void TearDown() override {
    // The students are members and outlive this method, and the base TearDown waits until no
    // created model is held. Without these resets it would wait out its 30 seconds and then report
    // a failure.
    for (Student* student : {&ana, &ben, &cleo}) student->model.reset();
    AppModelTest::TearDown();
  }

  // Builds the student's model on their own home and signs them in with the name given.
  void signIn(Student& student, const std::string& name, const Backend& service = *backend) {
    student.name = name;
    // The first name and a random number make an address such as "ana" + "123" + "@uni.example",
    // so the same "Ana Silva" in two tests gets two accounts on the shared backend.
    student.address =
        text::lowercased(name.substr(0, name.find(' '))) + std::to_string(std::random_device{}()) + "@uni.example";
    AppModelSettings settings =
        settingsFor("http://127.0.0.1:" + std::to_string(service.port()), Backend::publishableKey());
    // settingsFor points each model at the fixture's one container, so the home is replaced here
    // to keep the students' files apart. Changes to the settings must come before createModel,
    // which takes them over.
    settings.home = student.home->path();
    // Gives each student a keychain item of their own; under one shared account name the second
    // sign-in would replace the first student's session.
    settings.backend->sessionItem.account += "-" + student.address;
    settings.friendDirectory = student.directory.get();
    student.model = createModel(std::move(settings));
    // The code has to be sent before latestCodeFor can look it up; runTask finishes the sending
    // before the next statement starts.
    runTask(student->auth.sendCode(student.address));
    runTask(student->auth.verifyCode(service.latestCodeFor(student.address), student.address));
    student->onboarding.setSession(true);
    // A failed ASSERT leaves only this helper and not the test that called it, so the test would
    // go on with an empty student.id.
    ASSERT_TRUE(student->isSignedIn());
    student.id = text::lowercased(*student->auth.userID().get());
    // Writes the name straight into the database, past the student's own model. The other
    // students' directories read it from there, which is why they can expect "Ana Silva" in full.
    service.sql("update public.profiles set name = $1 where id = $2", {name, student.id});
  }

  // Starts the live sync and waits until the friends', the chat's and the schedule's
  // channels are joined; the one chat channel carries every meetup, present and to come.
  static void goLive(Student& student) {
    runTask(student->startLiveSync());
    // Compares for exactly three, so a change that joins a further channel at start has to raise
    // this number or the wait runs out.
    ASSERT_TRUE(turnMainQueueUntil([&] { return student->auth.client().realtime().joinedChannelCount() == 3; }))
        << student.name << "'s channels did not join";
  }

  // Lets the pending friends refresh of the debounce run, until the condition holds.
  // Each debounce is let go once, so the clock moves no further than the refreshes need.
  bool refreshedUntil(Student& student, const std::function<bool()>& condition) {
    Task released;
    const auto settled = [&] {
      // Called again on every turn of the queue, this sees the same pending task many times.
      // Comparing it with the last one released keeps a waiting loop from pushing the clock
      // forward on each turn.
      const Task pending = AppModelProbe::friendsRefresh(*student.model);
      if (pending && !(pending == released)) {
        released = pending;
        // One step has to cover the whole debounce, because the same task gets no second one while
        // it is pending.
        clock->advance(0.35);
      }
      // Tested on every turn, also when no refresh is pending, since the state may change without
      // one.
      return condition();
    };
    return turnMainQueueUntil(settled);
  }

  // Stores an accepted friendship directly, without the request and answer. No model is told by
  // this call; each learns of it when it next reads its friends.
  static void befriend(const Student& first, const Student& second) {
    backend->sql("insert into public.friendships (requester_id, addressee_id, status) values ($1, $2, 'accepted')",
                 {first.id, second.id});
  }

  // Owned by the suite: made once before the first test and deleted after the last.
  static inline Backend* backend = nullptr;
  Student ana, ben, cleo;
};

TEST_F(SocialIntegrationTest, AFriendCodeRequestArrivesLiveIsAcceptedAndFreeTimeOnlyHidesTheSubjects) {
  signIn(ana, "Ana Silva");
  signIn(ben, "Ben Costa");
  goLive(ana);
  goLive(ben);
  // The account is new in this test, so one registration must leave exactly one row for its id.
  runTask(ana->registerPushToken(deviceTokenHex(deviceToken())));
  EXPECT_EQ(backend->sql("select count(*)::text from public.devices where user_id = $1", {ana.id})[0][0], "1")
      << "the device registered with the backend";

  const std::string code = runTask(ben->auth.fetchMyFriendCode());
  // The outcome carries the first name alone, "Ben" out of "Ben Costa".
  EXPECT_EQ(runTask(ana->addFriendByCode(code)), FriendCodeOutcome{FriendCodeOutcome::Sent{"Ben"}});
  EXPECT_TRUE(contains(ana->friends.state().pending, ben.id)) << "listed before the sheet hears of it";
  EXPECT_TRUE(*ana->onboarding.state().invitedFriend);

  // The friends channel tells Ben's model within a second.
  EXPECT_TRUE(turnMainQueueUntil([&] { return static_cast<bool>(AppModelProbe::friendsRefresh(*ben.model)); },
                                 std::chrono::seconds(1)))
      << "the request did not arrive live";
  // The live event only schedules a refresh behind the debounce, which runs on the test's clock.
  // Nothing has moved that clock for it yet, so the request is listed once this call steps it.
  ASSERT_TRUE(refreshedUntil(ben, [&] { return contains(ben->friends.state().incoming, ana.id); }));
  EXPECT_EQ(ben.directory->account(ana.id).name, "Ana Silva");
  // Accepting ends in the friends.onAccept handler, which sends nothing for an account without a
  // refID. Without this check a missing id would show up later as an unexplained timeout.
  ASSERT_TRUE(ben.directory->account(ana.id).refID);

  ben->friends.accept(ana.id);
  ASSERT_TRUE(refreshedUntil(ben, [&] { return contains(ben->friends.state().friends, ana.id); }));
  ASSERT_TRUE(refreshedUntil(ana, [&] { return contains(ana->friends.state().friends, ben.id); }))
      << "the answer reached Ana live";
  EXPECT_TRUE(ana->friends.state().pending.empty());
  EXPECT_EQ(ana.directory->account(ben.id).name, "Ben Costa");
  // Failures are shown as toasts, so an empty one means that none of Ana's steps so far reported
  // any.
  EXPECT_FALSE(ana->toast.get());

  // Ana's timetable as Ben sees it: whole, then free time only.
  ClassItem maths;
  maths.id = makeUUID();
  maths.subject = "Maths";
  maths.day = 2;
  maths.start = "10:00";
  maths.end = "11:30";
  maths.room = "A1";
  ana->schedule.upsert(maths);
  ana->friends.mutateState([](FriendsState& state) { state.shareMode = FriendsState::ShareMode::full; });
  // The class and the share mode travel as separate writes: the class through the schedule queue,
  // the mode through syncSharing. Both must have arrived before Ben reads, so the queue is awaited
  // first and then the stored mode is polled in the database.
  ASSERT_TRUE(turnMainQueueUntil([&] { return AppModelProbe::scheduleQueue(*ana.model).isFinished(); }));
  ASSERT_TRUE(turnMainQueueUntil(
      [&] { return backend->sql("select share_mode from public.profiles where id = $1", {ana.id})[0][0] == "full"; }));
  runTask(ben->refreshFriends());
  Account seen = ben.directory->account(ana.id);
  EXPECT_TRUE(seen.fullSchedule);
  ASSERT_EQ(seen.schedule.size(), 1u);
  EXPECT_EQ(seen.schedule.front().subject, "Maths");
  EXPECT_EQ(seen.schedule.front().room, "A1");

  ana->friends.mutateState([](FriendsState& state) { state.shareMode = FriendsState::ShareMode::free; });
  ASSERT_TRUE(turnMainQueueUntil(
      [&] { return backend->sql("select share_mode from public.profiles where id = $1", {ana.id})[0][0] == "free"; }));
  runTask(ben->refreshFriends());
  seen = ben.directory->account(ana.id);
  EXPECT_FALSE(seen.fullSchedule);
  ASSERT_EQ(seen.schedule.size(), 1u) << "the busy time still shows";
  // Of the class only its time is left: "Maths" turns into an empty string and "A1" into no value,
  // while the start stays "10:00".
  EXPECT_EQ(seen.schedule.front().subject, "");
  EXPECT_EQ(seen.schedule.front().room, std::nullopt);
  EXPECT_EQ(seen.schedule.front().start, "10:00");
}

TEST_F(SocialIntegrationTest, MeetupAnswersAndChatMessagesTravelLive) {
  signIn(ana, "Ana Silva");
  signIn(ben, "Ben Costa");
  signIn(cleo, "Cleo Dias");
  befriend(ana, ben);
  befriend(ana, cleo);
  for (Student* student : {&ana, &ben, &cleo}) goLive(*student);

  // Two days, or 172800 seconds, after the system's time and not the test clock's; the meetup then
  // lasts 3600 seconds, one hour.
  const Date start = Date::fromUnixSeconds(std::time(nullptr) + 86400 * 2);
  const MeetupSendOutcome sent = runTask(ana->sendMeetup({ben.id, cleo.id}, "Library café", start, start + 3600, ""));
  // Points into sent and is null for any other outcome, so sent has to stay alive while it is
  // used.
  const auto* stored = std::get_if<MeetupSendOutcome::Sent>(&sent.value);
  ASSERT_TRUE(stored) << "the proposal was not stored";
  const std::string meetupID = stored->meetupID;
  ASSERT_TRUE(ana->meetups.meetup(meetupID)) << "listed before the sheet hears of it";

  // All the models run on the fixture's one clock, so a step made for Ben can release Cleo's
  // refresh as well. Her turn of the loop then finds the meetup already there.
  for (Student* invitee : {&ben, &cleo})
    ASSERT_TRUE(refreshedUntil(*invitee, [&] { return static_cast<bool>((*invitee)->meetups.meetup(meetupID)); }))
        << invitee->name << " did not get the invitation live";
  runTask(ben->answerInvitation(meetupID, Answer::accept));
  runTask(cleo->answerInvitation(meetupID, Answer::decline));
  EXPECT_EQ(ben->meetups.meetup(meetupID)->myStatus, MeetStatus::accepted);
  EXPECT_EQ(cleo->meetups.meetup(meetupID)->myStatus, MeetStatus::declined);
  // Finds the answer in Ana's copy of the meetup by user id. An invitee who is not listed counts
  // as pending, so a wait for another status keeps waiting. The meetup itself must be in her
  // store, as was asserted above.
  const auto answerOf = [&](const Student& invitee) {
    const std::optional<Meetup> meetup = ana->meetups.meetup(meetupID);
    for (const MeetInvitee& entry : meetup->invitees)
      if (entry.userID == invitee.id) return entry.status;
    return MeetStatus::pending;
  };
  ASSERT_TRUE(refreshedUntil(
      ana, [&] { return answerOf(ben) == MeetStatus::accepted && answerOf(cleo) == MeetStatus::declined; }))
      << "the answers did not reach Ana live: " << describe(*ana->meetups.meetup(meetupID));

  runTask(ana->openChat(meetupID));
  // Opening another id leaves this meetup's chat closed for Cleo, so the message counts as unread
  // for her, in contrast to Ana.
  runTask(cleo->openChat("elsewhere"));
  // Ben never opens the chat here. The empty page creates his thread, without which the at() calls
  // below would throw.
  ben->chat.replacePage(meetupID, {}, OlderMessages::none);
  // Declared before the subscriptions that write to it, so it is destroyed after them.
  std::vector<ChatMessage::State> states;  // of Ben's bubble, as his chat's observers saw them
  TrackingScope scope;
  // This read is made for its effect on the scope: it is what ties the watch below to Ben's
  // threads.
  ben->chat.threads();
  scope.end();
  const std::vector<Subscription> watching = scope.watch([&] {
    const std::vector<ChatMessage>& thread = ben->chat.threads().at(meetupID);
    if (!thread.empty()) states.push_back(thread.front().state);
  });
  runTask(ben->sendChatMessage(meetupID, "On my way"));
  ASSERT_FALSE(states.empty());
  EXPECT_EQ(states.front(), ChatMessage::State::sending) << "shown at once";
  // Still one bubble after the backend's answer: the confirmed message took the place of the
  // sending one and was not added beside it.
  ASSERT_EQ(ben->chat.threads().at(meetupID).size(), 1u);
  const ChatMessage confirmed = ben->chat.threads().at(meetupID).front();
  EXPECT_EQ(confirmed.state, ChatMessage::State::sent);
  EXPECT_EQ(confirmed.body, "On my way");

  // Uses find and not at(), because Ana's thread may not exist yet on the first turns and at()
  // would throw.
  ASSERT_TRUE(turnMainQueueUntil([&] {
    const auto thread = ana->chat.threads().find(meetupID);
    return thread != ana->chat.threads().end() && !thread->second.empty();
  })) << "the message did not reach Ana's open chat";
  EXPECT_EQ(ana->chat.threads().at(meetupID).back().id, confirmed.id);
  EXPECT_FALSE(ana->chat.unread().contains(meetupID));
  ASSERT_TRUE(turnMainQueueUntil([&] { return cleo->chat.unread().contains(meetupID); }))
      << "the message did not reach Cleo, whose chat is not open";
  EXPECT_EQ(cleo->chat.unread().at(meetupID), 1);

  runTask(ben->sendChatMessage(meetupID, "oh shit, late"));
  EXPECT_EQ(ben->rejectedDraft.get().at(meetupID), "oh shit, late") << "the refused text comes back";
  EXPECT_EQ(ben->toast.get()->text, "That message can't be sent. Please reword it.");
  // The one left is "On my way"; a refused message leaves no bubble behind and survives only as
  // the draft.
  EXPECT_EQ(ben->chat.threads().at(meetupID).size(), 1u);
}

TEST_F(SocialIntegrationTest, ABlockHidesTheBlockedAndTellsThemNothing) {
  signIn(ana, "Ana Silva");
  signIn(ben, "Ben Costa");
  signIn(cleo, "Cleo Dias");
  befriend(ana, ben);
  befriend(cleo, ana);
  // Cleo is a friend of both, so she can organise the meetup and later show what someone outside
  // the block receives.
  befriend(cleo, ben);
  for (Student* student : {&ana, &ben, &cleo}) goLive(*student);
  const Date start = Date::fromUnixSeconds(std::time(nullptr) + 86400 * 2);
  const MeetupSendOutcome sent = runTask(cleo->sendMeetup({ana.id, ben.id}, "Park", start, start + 3600, "Picnic"));
  ASSERT_TRUE(std::holds_alternative<MeetupSendOutcome::Sent>(sent.value));
  const std::string meetupID = std::get<MeetupSendOutcome::Sent>(sent.value).meetupID;
  for (Student* student : {&ana, &ben}) runTask((*student)->refreshFriends());
  // Without this the check after the block would also pass if Ben had never been in Ana's list.
  ASSERT_TRUE(contains(ana->friends.state().friends, ben.id));

  EXPECT_TRUE(runTask(ana->blockUser(ben.id, "Ben Costa")));
  EXPECT_EQ(ana->toast.get()->text, "Ben is blocked");
  EXPECT_FALSE(contains(ana->friends.state().friends, ben.id)) << "Ben left Ana's lists";
  EXPECT_EQ(ana->blockedAccountIDs(), std::set<std::string>{ben.id});
  // Starts as false, so the test also fails if Ben is missing from the invitees altogether.
  bool flagged = false;
  const std::optional<Meetup> seenByAna = ana->meetups.meetup(meetupID);
  for (const MeetInvitee& invitee : seenByAna->invitees)
    if (invitee.userID == ben.id) flagged = invitee.blocked;
  EXPECT_TRUE(flagged) << "Ana's screens can hide Ben in the meetup: " << describe(*ana->meetups.meetup(meetupID));

  // The at() calls below throw for a meetup without a thread, so all three chats are opened before
  // anything is sent.
  runTask(ana->openChat(meetupID));
  runTask(cleo->openChat(meetupID));
  runTask(ben->openChat(meetupID));
  runTask(ben->sendChatMessage(meetupID, "Hello?"));
  // Ben's own message ends as sent, like any other, so the chat gives him no hint of the block.
  ASSERT_EQ(ben->chat.threads().at(meetupID).back().state, ChatMessage::State::sent);
  ASSERT_TRUE(turnMainQueueUntil([&] { return cleo->chat.threads().at(meetupID).size() == 1; }))
      << "the message reached the others";
  // Serves as a marker: it is sent after Cleo has received "Hello?". Once Ana's chat ends with it,
  // Ben's earlier message is either there or truly missing, not merely late.
  const std::string later = "After Ben";
  runTask(cleo->sendChatMessage(meetupID, later));
  ASSERT_TRUE(turnMainQueueUntil([&] {
    const std::vector<ChatMessage>& thread = ana->chat.threads().at(meetupID);
    return !thread.empty() && thread.back().body == later;
  }));
  // A blocked sender's messages stay in the chat; only their name line and menu change.
  const std::vector<ChatMessage>& anasChat = ana->chat.threads().at(meetupID);
  EXPECT_TRUE(std::any_of(anasChat.begin(), anasChat.end(), [&](const ChatMessage& message) {
    return message.senderID == ben.id;
  })) << "Ben's message is missing from Ana's chat";

  // Ben learns nothing: his lists read as after a removal.
  runTask(ben->refreshFriends());
  EXPECT_FALSE(contains(ben->friends.state().friends, ana.id));
  EXPECT_TRUE(ben->blocked.get().empty());
  const std::optional<Meetup> seenByBen = ben->meetups.meetup(meetupID);
  ASSERT_TRUE(seenByBen);
  for (const MeetInvitee& invitee : seenByBen->invitees) EXPECT_FALSE(invitee.blocked);
  EXPECT_FALSE(seenByBen->organizerBlocked);
  // The substring "block" also catches "blocked" and "unblocked" in a feed text.
  for (const Notif& item : ben->feed.items()) EXPECT_EQ(item.text.find("block"), std::string::npos) << item.text;

  runTask(ana->unblock(ana->blocked.get().front()));
  EXPECT_EQ(ana->toast.get()->text, "Ben is unblocked");
  EXPECT_TRUE(ana->blocked.get().empty());
}

TEST_F(SocialIntegrationTest, WithTheServiceStoppedEveryActionShowsItsFailureAndKeepsTheDevicesState) {
  // A backend of its own, because stopping the shared one would take it from the other tests.
  Backend stopped({"--auth-requests-per-minute", "100000"});
  signIn(ana, "Ana Silva", stopped);
  signIn(ben, "Ben Costa", stopped);
  // befriend writes to the shared backend, so this row is inserted here by hand.
  stopped.sql("insert into public.friendships (requester_id, addressee_id, status) values ($1, $2, 'accepted')",
              {ana.id, ben.id});
  const Date start = Date::fromUnixSeconds(std::time(nullptr) + 86400 * 2);
  const MeetupSendOutcome sent = runTask(ben->sendMeetup({ana.id}, "Park", start, start + 3600, ""));
  ASSERT_TRUE(std::holds_alternative<MeetupSendOutcome::Sent>(sent.value));
  const std::string meetupID = std::get<MeetupSendOutcome::Sent>(sent.value).meetupID;
  runTask(ana->refreshFriends());
  runTask(ana->refreshNotifications());
  runTask(ana->openChat(meetupID));
  ASSERT_TRUE(contains(ana->friends.state().friends, ben.id));
  ASSERT_TRUE(ana->meetups.meetup(meetupID));
  // Copies taken while the service still answers; the checks below compare the stores with them.
  const FriendsState friendsBefore = ana->friends.state();
  const std::vector<Meetup> meetupsBefore = ana->meetups.items();
  const std::vector<Notif> feedBefore = ana->feed.items();
  ASSERT_TRUE(stopped.stopGateway(std::chrono::seconds(20)).clean());

  // Clears the toast before the action, so the message of an earlier failure cannot end the wait.
  // If none appears, the expectation fails and the empty string returned fails the caller's
  // comparison too, without reading a missing toast.
  const auto toastAfter = [&](const std::function<void()>& action) {
    ana->toast.set(std::nullopt);
    action();
    EXPECT_TRUE(turnMainQueueUntil([&] { return static_cast<bool>(ana->toast.get()); }));
    return ana->toast.get() ? ana->toast.get()->text : std::string();
  };
  EXPECT_EQ(toastAfter([&] { ana->friends.remove(ben.id); }), "Could not remove your friend. Try again.");
  // The removal has changed the store before its request fails, and no refresh can bring Ben back
  // now, so the test puts him back itself.
  ana->friends.setState(friendsBefore);
  EXPECT_EQ(toastAfter([&] { ana->friends.mutateState([](FriendsState& state) { state.paused = true; }); }),
            "Your sharing choice is saved on this device but could not be synced.");
  // Unlike the invitation answer below, which is taken back on failure, a sharing choice is kept
  // even though the backend did not get it.
  EXPECT_TRUE(ana->friends.state().paused) << "the choice stays on the device";
  EXPECT_EQ(toastAfter([&] { runTask(ana->answerInvitation(meetupID, Answer::accept)); }),
            "Could not send your answer. Try again.");
  EXPECT_EQ(ana->meetups.items(), meetupsBefore) << "the answer was taken back";
  EXPECT_EQ(toastAfter([&] { EXPECT_FALSE(runTask(ana->blockUser(ben.id, "Ben Costa"))); }),
            "Could not block Ben. Try again.");
  // With an empty name the toast has to fall back on the address.
  const BlockedUser someone{.id = "email:x@y.example", .name = "", .email = "x@y.example", .isAccount = false};
  EXPECT_EQ(toastAfter([&] { runTask(ana->unblock(someone)); }), "Could not unblock x@y.example. Try again.");

  runTask(ana->sendChatMessage(meetupID, "Still on?"));
  ASSERT_EQ(ana->chat.threads().at(meetupID).size(), 1u);
  EXPECT_EQ(ana->chat.threads().at(meetupID).front().state, ChatMessage::State::failed) << "kept to retry";

  // From here on the failure is read from the returned outcome and not from a toast, as these
  // calls report to the screen that made them.
  EXPECT_EQ(
      runTask(ana->addFriendByCode("QRV-0000")),
      FriendCodeOutcome{FriendCodeOutcome::Failed{"Could not send the request. Check your connection and try again."}});
  EXPECT_EQ(
      runTask(ana->inviteByEmail("new@uni.example")),
      InviteOutcome{InviteOutcome::Failed{"Could not send the invitation. Check your connection and try again."}});
  EXPECT_EQ(runTask(ana->sendMeetup({ben.id}, "Park", appModelTestNow, appModelTestNow, "")),
            MeetupSendOutcome{MeetupSendOutcome::Failed{}});
  EXPECT_EQ(runTask(ana->blockEmail("x@y.example")), BlockEmailOutcome::failed);
  EXPECT_EQ(runTask(ana->reportUser(ben.id, ReportReason::spam, "", std::nullopt, std::nullopt)),
            ReportOutcome::failed);

  // The sharing test above left paused set to true, so the state is reset first; otherwise the
  // comparison after the refreshes would fail for that reason alone.
  ana->friends.setState(friendsBefore);
  runTask(ana->refreshFriends());
  runTask(ana->refreshNotifications());
  EXPECT_EQ(ana->friends.state(), friendsBefore) << "failed refreshes keep the lists";
  EXPECT_EQ(ana->meetups.items(), meetupsBefore);
  EXPECT_EQ(ana->feed.items(), feedBefore);
  EXPECT_EQ(ana.directory->account(ben.id).name, "Ben Costa");
}

}  // namespace
}  // namespace quorvel
