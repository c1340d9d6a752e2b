// The meetup screens on the real app model without a backend to reach (the clock is
// Monday 2025-03-10 12:00 in Berlin): the status pieces and the card's texts, the
// invitations list's sections, the answer picker, the invitation sheet's sections,
// the chat's grouping, bubbles and composer, and the meetup invitation sheet.
#include "platform/ui/view/css_format.h"
#include "screens/16-friends/testing/friends_test_support.h"
#include "screens/17-friend-sheets/meet_invite_sheet.h"
#include "screens/18-meetups/answer_picker.h"
#include "screens/18-meetups/chat_bubble.h"
#include "screens/18-meetups/invitation_card.h"
#include "screens/18-meetups/invitation_detail_sheet.h"
#include "screens/18-meetups/invitation_status.h"
#include "screens/18-meetups/invitations_view.h"
#include "screens/18-meetups/meetup_chat_view.h"
#include "stores/meetup_chat_store.h"
#include "stores/meetup_store.h"

namespace quorvel {
namespace {

// Builds meetups, invitees and messages as plain values around the fixed test time, so that each
// test can put them in the stores and work out the expected texts by hand.
class MeetupsTest : public FriendsTest {
protected:
  enum class Organizer { other, me };
  // Hours count from the test's noon: 3 starts at 15:00 today, and -1 started at 11:00. The
  // organiser's id and isMine are set from the same flag so they cannot disagree. No end is set,
  // and the status is pending unless a test says otherwise, even for the student's own meetups.
  static Meetup meetup(std::string id, double hoursFromNow, Organizer organizer = Organizer::other,
                       std::optional<MeetStatus> status = MeetStatus::pending) {
    const bool mine = organizer == Organizer::me;
    return Meetup{.id = std::move(id),
                  .organizerID = mine ? std::string(signedInUserID) : "org",
                  .organizerName = mine ? "Me" : "Olga Petrova",
                  .place = "Library",
                  .startsAt = appModelTestNow + hoursFromNow * 3600,
                  .isMine = mine,
                  .myStatus = status};
  }
  static MeetInvitee invitee(std::string id, std::string name, MeetStatus status = MeetStatus::pending) {
    return MeetInvitee{.userID = std::move(id), .name = std::move(name), .status = status};
  }
  // The body follows from the id, "text 1" for id "1", and that is how the chat tests find a
  // bubble.
  static ChatMessage message(std::string id, std::string sender, Date at,
                             ChatMessage::State state = ChatMessage::State::sent) {
    std::string body = "text " + id;  // before `id` is moved into the message
    return ChatMessage{
        .id = std::move(id), .senderID = std::move(sender), .body = std::move(body), .createdAt = at, .state = state};
  }
  // Takes real dates only: the calendar's optional is dereferenced without a check.
  Date day(int year, int month, int dayOfMonth, int hour = 12, int minute = 0) {
    return *Calendar::current().date(year, month, dayOfMonth, hour, minute);
  }
};

// Covers the small pieces the cards are made of: the look of each status, the order of the people,
// their one-line summary and the counts.
TEST_F(MeetupsTest, StatusPiecesOrderAndSummarisePeople) {
  EXPECT_EQ(statusLook(MeetStatus::pending).text, "No reply yet");
  EXPECT_EQ(statusLook(MeetStatus::accepted).symbol, "checkmark");
  EXPECT_EQ(statusLook(MeetStatus::declined).text, "Declined");

  Meetup plan = meetup("m", 2);
  // Given out of order on purpose. Accepted comes first, then pending, then declined, and within a
  // status the given order stays: Ana before Al, although Al would come first by name.
  plan.invitees = {invitee("d", "Dan", MeetStatus::declined), invitee("a1", "Ana Maria", MeetStatus::accepted),
                   invitee("p", "Pia"), invitee("a2", "Al", MeetStatus::accepted)};
  std::vector<std::string> order;
  for (const MeetInvitee& person : InvitationCard::orderedInvitees(plan)) order.push_back(person.userID);
  EXPECT_EQ(order, (std::vector<std::string>{"a1", "a2", "p", "d"}));
  // Four people are one more than the three that are named, and "Ana Maria" is shortened to her
  // first name. With Pia's id as the student's own, "You" takes her place in the line without
  // moving to the front.
  EXPECT_EQ(InvitationCard::peopleSummary(plan, ""), "Ana, Al, Pia and 1 more");
  EXPECT_EQ(InvitationCard::peopleSummary(plan, "p"), "Ana, Al, You and 1 more");

  // Walks the joining rules across their limits: nobody, one, two, three, and five with two left
  // over. A name made only of spaces has no first word to take, so it stays as it is.
  const struct {
    std::vector<std::string> names;
    const char* summary;
  } summaries[] = {{{}, ""},
                   {{"Ana"}, "Ana"},
                   {{"A", "B"}, "A and B"},
                   {{"A", "B", "C"}, "A, B and C"},
                   {{"A", "B", "C", "D", "E"}, "A, B, C and 2 more"},
                   {{"  "}, "  "}};
  // Everyone here is pending, so the ordering leaves the names as listed and only the joining is
  // tested.
  for (const auto& [names, summary] : summaries) {
    Meetup group = meetup("g", 2);
    for (const std::string& name : names) group.invitees.push_back(invitee(name, name));
    EXPECT_EQ(InvitationCard::peopleSummary(group, ""), summary) << names.size();
  }

  // The counts are checked through the accessibility label, which has the words in full: Ana and
  // Al accepted, Dan declined, Pia open.
  ViewTester counts([&](ViewContext&) { return AnswerCounts(plan); });
  EXPECT_TRUE(counts.exists(ViewTester::label("2 accepted \u00B7 1 declined \u00B7 1 no reply yet")));
}

TEST_F(MeetupsTest, TheCardTellsTimeAnswerAndUnreadMessages) {
  // 99 is the last number shown as it is. From 100 the badge says "99+", while its label keeps the
  // exact count.
  for (const auto& [count, text] : {std::pair{99, "99"}, std::pair{100, "99+"}, std::pair{250, "99+"}}) {
    ViewTester badge([count = count](ViewContext&) { return UnreadBadge(count); });
    EXPECT_TRUE(badge.shows(text)) << count;
    EXPECT_TRUE(badge.exists(ViewTester::label(std::to_string(count) + " unread messages")));
  }
  // Zero draws no text at all, not a "0".
  ViewTester none([](ViewContext&) { return UnreadBadge(0); });
  EXPECT_TRUE(none.shownTexts().empty());

  // Thirty hours after Monday noon is Tuesday 18:00, hence "Tomorrow".
  Meetup later = meetup("m", 30);
  EXPECT_EQ(InvitationCard::timeText(later, appModelTestNow), "Tomorrow \u00B7 18:00\u201319:00")
      << "no end lasts an hour";
  // An answer is needed for an upcoming invitation from someone else that is still pending. Each
  // of the three cases below breaks one of these conditions: it is the student's own, it has
  // started, or it has no status.
  EXPECT_TRUE(InvitationCard::needsAnswer(later, appModelTestNow));
  EXPECT_FALSE(InvitationCard::needsAnswer(meetup("mine", 30, Organizer::me), appModelTestNow));
  EXPECT_FALSE(InvitationCard::needsAnswer(meetup("past", -1), appModelTestNow));
  EXPECT_FALSE(InvitationCard::needsAnswer(meetup("none", 3, Organizer::other, std::nullopt), appModelTestNow));

  later.note = "Bring the notes";
  later.invitees = {invitee("a", "Ana")};
  // Both meetups are pending, so only the start time can account for the single "Accept" further
  // down.
  model->meetups.setItems({later, meetup("past", -1)});
  model->chat.setUnread({{"m", 3}});
  auto list = show([] { return InvitationsView(); });
  EXPECT_TRUE(list->shows("From Olga"));
  EXPECT_TRUE(list->shows("Bring the notes"));
  EXPECT_TRUE(list->shows("3"));
  EXPECT_TRUE(list->shows("Past"));
  EXPECT_EQ(list->findAll(ViewTester::text("Accept")).size(), 1u) << "the past pending meetup offers no answer";
  // A tap on the card's text, away from its buttons, opens the sheet for that meetup.
  list->tap(ViewTester::text("From Olga"));
  EXPECT_EQ(model->sheet.get(), (AppSheet{AppSheet::Invitation{.meetupID = "m"}}));
}

// Takes one list through three contents: empty, a mix that fills each section, and a mix that
// leaves "Sent" out. The same view stays up, so it also has to follow the model's changes.
TEST_F(MeetupsTest, TheListGroupsMeetupsIntoReceivedSentAndPast) {
  auto list = show([] { return InvitationsView(); });
  EXPECT_TRUE(list->shows("No invitations yet"));
  EXPECT_TRUE(list->shows("Invite your friends to meet and their answers will show up here."));
  EXPECT_FALSE(list->exists(ViewTester::text("Invite friends to meet"))) << "no friends, no button";
  // Adding a friend to the model is enough to bring the button to the empty state already on
  // screen.
  setPeople({friendAccount("f", "Rui")}, {"f"});
  list->settle();
  list->tap(ViewTester::text("Invite friends to meet"));
  EXPECT_EQ(model->sheet.get(), (AppSheet{AppSheet::Meet{.draft = MeetDraft{}}}));

  // It starts before both pending invitations, yet is expected after them: open answers go first,
  // and the start time orders only within each kind.
  Meetup answered = meetup("answered", 1, Organizer::other, MeetStatus::accepted);
  answered.place = "Answered first";
  Meetup pendingLate = meetup("late", 5);
  pendingLate.place = "Pending late";
  Meetup pendingSoon = meetup("soon", 3);
  pendingSoon.place = "Pending soon";
  // The student's own meetup is pending as well, but must not add to the number waiting for an
  // answer.
  Meetup own = meetup("own", 2, Organizer::me, MeetStatus::pending);
  own.place = "Own upcoming";
  Meetup older = meetup("older", -48);
  older.place = "Older";
  // A hundredth of an hour is 36 seconds. Once started, even the student's own meetup moves from
  // "Sent" to "Past".
  Meetup recent = meetup("recent", -0.01, Organizer::me);
  recent.place = "Just started";
  // Passed in mixed order, so the expected sequence has to come from the sorting and not from the
  // input.
  model->meetups.setItems({answered, pendingLate, own, older, pendingSoon, recent});
  list->settle();
  std::vector<std::string> places;
  // Reduces the shown texts to headings and places in drawing order, which lets one comparison
  // check grouping and sorting together.
  for (const std::string& text : list->shownTexts())
    if (text == "Received" || text == "Sent" || text == "Past" || text.starts_with("Pending") ||
        text == "Answered first" || text == "Own upcoming" || text == "Older" || text == "Just started")
      places.push_back(text);
  // Past meetups run backwards: 36 seconds ago comes before two days ago. The first "Past" is the
  // heading, the next two belong to the cards.
  EXPECT_EQ(places, (std::vector<std::string>{"Received", "Pending soon", "Pending late", "Answered first", "Sent",
                                              "Own upcoming", "Past", "Just started", "Past", "Older", "Past"}))
      << "each past card says so in its corner";
  EXPECT_TRUE(list->shows("2 waiting for your answer"));

  // One answered and one past meetup leave nothing sent and nothing pending, so both that heading
  // and the waiting line have to go.
  model->meetups.setItems({answered, older});
  list->settle();
  EXPECT_FALSE(list->shows("Sent"));
  EXPECT_FALSE(list->shows("1 waiting for your answer"));
  EXPECT_FALSE(list->shows("0 waiting for your answer"));
}

TEST_F(MeetupsTest, TheAnswerPickerReportsOnlyAChange) {
  // Minus one means that no segment is selected. Accepting is segment 0 and declining is 1, and a
  // segment's title changes from the offer, "Accept", to the fact, "Accepted", once chosen.
  EXPECT_EQ(answerLook(std::nullopt).selected, -1);
  EXPECT_EQ(answerLook(MeetStatus::pending).leftTitle, "Accept");
  EXPECT_EQ(answerLook(MeetStatus::accepted).leftTitle, "Accepted");
  EXPECT_EQ(answerLook(MeetStatus::declined).rightTitle, "Declined");
  EXPECT_EQ(answerLook(MeetStatus::declined).selected, 1);
  // The selected segment's fill and title colour, as the page draws them.
  const std::pair<MeetStatus, std::string> drawn[] = {
      {MeetStatus::accepted, "--seg-fill:" + cssColor(Theme::onlineColor().resolved({})) +
                                 ";--seg-title:" + cssColor(Theme::accentForegroundColor().resolved({})) + ";"},
      {MeetStatus::declined,
       "--seg-fill:" + cssColor(Theme::destructiveColor().resolved({})) + ";--seg-title:rgb(255,255,255);"}};
  // Searches the page for the label directly followed by the style, fill first and title second.
  // Another attribute between them or a different order of the properties fails the test, even if
  // the colours are right.
  for (const auto& [status, style] : drawn) {
    ViewTester shown([status = status](ViewContext&) { return AnswerPicker(status, [](Answer) {}); });
    EXPECT_NE(shown.page().app.find(R"(aria-label="Your answer" style=")" + style + "\""), std::string::npos)
        << shown.page().app;
  }

  std::vector<Answer> picks;
  // The callback records the pick but leaves this value alone, so the picker still compares the
  // second pick with accepted.
  std::optional<MeetStatus> current = MeetStatus::accepted;
  ViewTester picker(
      [&](ViewContext&) { return AnswerPicker(current, [&](Answer answer) { picks.push_back(answer); }); });
  picker.select(ViewTester::label("Your answer"), "0");
  EXPECT_TRUE(picks.empty()) << "the present answer again is no change";
  picker.select(ViewTester::label("Your answer"), "1");
  EXPECT_EQ(picks, std::vector<Answer>{Answer::decline});
}

// Shows the sheet for a missing, a declined, a past and an own meetup, and checks which sections
// each one has or lacks.
TEST_F(MeetupsTest, TheInvitationSheetShowsWhatTheMeetupNeeds) {
  auto missing = show([] { return InvitationDetailSheet("gone"); });
  EXPECT_TRUE(missing->shows("Invitation not found")) << "the refresh without a user ends at once";
  EXPECT_TRUE(missing->shows("It may have been removed."));

  // Starts at 15:00, three hours after the test's noon, and with no end it is shown until 16:00. A
  // declined invitation still offers the answer picker, because it can be changed until the start.
  Meetup invited = meetup("m", 3, Organizer::other, MeetStatus::declined);
  invited.note = "Second floor";
  invited.invitees = {invitee("a", "Ana Maria", MeetStatus::accepted), invitee("b", "Ben")};
  model->meetups.setItems(
      {invited, meetup("past", -0.5, Organizer::other, MeetStatus::pending), meetup("own", 30, Organizer::me)});
  auto sheet = show([] { return InvitationDetailSheet("m"); });
  EXPECT_TRUE(sheet->shows("Today"));
  EXPECT_TRUE(sheet->shows("15:00\u201316:00"));
  EXPECT_TRUE(sheet->shows("Olga Petrova"));
  EXPECT_TRUE(sheet->shows("Your answer"));
  EXPECT_TRUE(sheet->shows("You can change your answer until it starts."));
  EXPECT_TRUE(sheet->shows("Second floor"));
  // Only the invitees are counted. The student's own declined answer is kept in myStatus and not
  // in that list, so no declined part appears.
  EXPECT_TRUE(sheet->shows("Invited \u00B7 1 accepted \u00B7 1 no reply yet"));
  EXPECT_FALSE(sheet->shows("Reminders")) << "declined: no reminders";

  // The menu has to be open before "Block" can be tapped. Cancelling must take the confirmation
  // away again.
  sheet->openContextMenu(ViewTester::text("From"));
  sheet->tap(ViewTester::text("Block"));
  EXPECT_TRUE(sheet->shows("Block Olga?"));
  EXPECT_TRUE(
      sheet->shows("Olga will not be able to send you friend requests. You will still see them on this invitation."));
  sheet->tap(ViewTester::text("Cancel"));
  EXPECT_FALSE(sheet->shows("Block Olga?"));

  // Started half an hour ago and not answered: the question and the reminders are gone, but the
  // chat can still be reached.
  auto past = show([] { return InvitationDetailSheet("past"); });
  EXPECT_TRUE(past->shows("This invitation has passed"));
  EXPECT_FALSE(past->shows("Will you go?"));
  EXPECT_FALSE(past->shows("Reminders"));
  EXPECT_TRUE(past->shows("Chat"));

  // For the student's own meetup the sender reads "You", and reminders are offered although the
  // status is only pending.
  auto own = show([] { return InvitationDetailSheet("own"); });
  EXPECT_TRUE(own->shows("Sent by"));
  EXPECT_TRUE(own->shows("You"));
  EXPECT_TRUE(own->shows("Tomorrow"));
  EXPECT_TRUE(own->shows("Reminders"));
  EXPECT_TRUE(own->shows("Only for you. The default for meetups is in Profile."));
  // Three days ahead has no word of its own, unlike today and tomorrow above.
  EXPECT_EQ(relativeDayWord(appModelTestNow + 3 * 86400, appModelTestNow), std::nullopt);

  // Set before the sheet is shown, so that the sheet finds the request on opening. It has to be
  // taken out of the model, or it would still be there for the next sheet.
  model->chatRequest.set("own");
  auto requested = show([] { return InvitationDetailSheet("own"); });
  EXPECT_FALSE(model->chatRequest.get()) << "the chat request is consumed";
  // The send button belongs to the chat's composer, so finding it shows that the chat is up.
  EXPECT_TRUE(requested->exists(ViewTester::label("Send"))) << "the chat opened";
}

// In the wide layout the chat replaces the invitation inside the same sheet, and a button leads
// back. The absence of the other side's texts is checked in both directions.
TEST_F(MeetupsTest, TheWideSheetsHaveNoChromeAndSwapInTheChat) {
  Meetup plan = meetup("m", 3);
  plan.invitees = {invitee("b", "Ben")};
  model->meetups.setItems({plan});
  auto sheet = show([] { return InvitationDetailSheet("m"); }, testing::Layout::wide);
  EXPECT_FALSE(sheet->exists(ViewTester::label("Close"))) << "no navigation chrome";
  sheet->tap(ViewTester::text("Chat"));
  EXPECT_TRUE(sheet->exists(ViewTester::label("Send")));
  EXPECT_FALSE(sheet->shows("Will you go?")) << "the chat takes the sheet's place";
  sheet->tap(ViewTester::text("Invitation"));
  EXPECT_TRUE(sheet->shows("Will you go?"));
  EXPECT_FALSE(sheet->exists(ViewTester::label("Send")));

  // Without a toolbar the sheet sends from a button in its content. The place is left empty, so
  // the tap ends in the hint and nothing goes out.
  setPeople({friendAccount("ana", "Ana Maria")}, {"ana"});
  auto meet = show([] { return MeetInviteSheet(MeetDraft{.friendIDs = {"ana"}}); }, testing::Layout::wide);
  EXPECT_TRUE(meet->shows("Send invitation"));
  EXPECT_FALSE(meet->exists(ViewTester::label("Done"))) << "no toolbar";
  meet->tap(ViewTester::text("Send invitation"));
  EXPECT_TRUE(meet->shows("Add a place so they know where to go."));
}

TEST_F(MeetupsTest, ChatRowsGroupBySenderGapAndDay) {
  // One minute before midnight, so small offsets reach both days. The gaps are 300, 301, 99 and
  // 120 seconds: the first keeps the group and the second breaks it, the third comes with a new
  // sender, and the last crosses to 00:01.
  const Date evening = day(2025, 3, 9, 23, 59);
  const std::vector<ChatMessage> thread{message("1", "a", evening - 700), message("2", "a", evening - 400),
                                        message("3", "a", evening - 99), message("4", "b", evening),
                                        message("5", "b", evening + 120)};
  const std::vector<ChatRowPlacement> placements = chatRowPlacements(thread);
  // Each pair is the day header, then the start of a group.
  const std::vector<ChatRowPlacement> expected{
      {true, true}, {false, false}, {false, true}, {false, true}, {true, true}};
  EXPECT_EQ(placements, expected) << "300 s keeps the group, more starts one; midnight starts a day";

  // A message written here sits at the end until the thread is sorted again, whatever its time.
  std::vector<ChatMessage> unsorted = thread;
  // 23:58 placed after 00:01. The difference is negative and the sender is the same, so only the
  // change of day can start a group here.
  unsorted.push_back(message("6", "b", evening - 60));
  unsorted.push_back(message("7", "b", evening + 180));
  const std::vector<ChatRowPlacement> back = chatRowPlacements(unsorted);
  EXPECT_EQ(back[5], (ChatRowPlacement{true, true})) << "back on the day before";
  EXPECT_EQ(back[6], (ChatRowPlacement{true, true})) << "and forward to the next again";

  // An hour before noon is still today, and a full day earlier is yesterday. Any other date is
  // written with weekday, day and month, without the year.
  EXPECT_EQ(daySeparatorText(appModelTestNow - 3600, appModelTestNow), "Today");
  EXPECT_EQ(daySeparatorText(appModelTestNow - 86400, appModelTestNow), "Yesterday");
  EXPECT_EQ(daySeparatorText(day(2026, 10, 14), appModelTestNow), "Wednesday 14 Oct");
}

// Draws one bubble on its own and changes it step by step: a failed one from a blocked sender,
// then the student's own, then one from a stranger. What is not reset carries over to the next
// step.
TEST_F(MeetupsTest, BubblesShowSenderStateAndTheirMenu) {
  const ChatSender sender{.name = "Ana Maria", .account = Account{.id = "a", .name = "Ana Maria"}};
  bool retried = false;
  bool confirming = false;
  ChatBubble bubble{
      .message = message("1", "a", appModelTestNow, ChatMessage::State::failed),
      .startsGroup = true,
      .sender = sender,
      .senderBlocked = true,
      .retry = [&] { retried = true; },
      .confirmingBlock = Binding<bool>([&] { return confirming; }, [&](bool value) { confirming = value; })};
  // The bubble is captured by reference, but a view already drawn is not told about a change to
  // it; that is why each step makes a new tester.
  ViewTester drawn([&](ViewContext&) { return bubble.body(); });
  EXPECT_TRUE(drawn.shows("Ana \u00B7 Blocked"));
  EXPECT_FALSE(drawn.shows("Unblock")) << "the menu is built when it opens";
  drawn.openContextMenu(ViewTester::text("text 1"));
  EXPECT_TRUE(drawn.shows("Unblock"));
  drawn.tap(ViewTester::text("Not sent. Tap to retry"));
  EXPECT_TRUE(retried);
  confirming = true;
  ViewTester confirmation([&](ViewContext&) { return bubble.body(); });
  EXPECT_TRUE(confirmation.shows("Block Ana?"));
  EXPECT_TRUE(confirmation.shows(
      "They will not be able to send you friend requests. You will still see their messages in this chat."));
  // Cancelling writes false through the binding, which reaches the local flag.
  confirmation.tap(ViewTester::text("Cancel"));
  EXPECT_FALSE(confirming) << "dismissing clears the pending block";

  // The sender, the blocked mark and the retry action are all still set from before. Being the
  // student's own has to hide the name, and the sending state has to hide the retry.
  bubble.mine = true;
  bubble.confirmingBlock = Binding<bool>::constant(false);
  bubble.message.state = ChatMessage::State::sending;
  ViewTester mine([&](ViewContext&) { return bubble.body(); });
  EXPECT_FALSE(mine.shows("Ana \u00B7 Blocked")) << "no name on the student's own";
  mine.openContextMenu(ViewTester::text("text 1"));
  EXPECT_TRUE(mine.shows("Copy"));
  EXPECT_FALSE(mine.shows("Report message"));
  EXPECT_FALSE(mine.shows("Not sent. Tap to retry"));

  // Without a sender there is no name to put in the question, so the general wording is used.
  bubble.mine = false;
  bubble.sender = std::nullopt;
  bubble.confirmingBlock = Binding<bool>::constant(true);
  ViewTester stranger([&](ViewContext&) { return bubble.body(); });
  EXPECT_TRUE(stranger.shows("Block this person?"));
}

// Two people write one message each. Every row reads the same pending block, so the test makes
// sure that only the one whose menu was used answers to it.
TEST_F(MeetupsTest, OnlyTheBubbleThatAskedShowsTheBlockConfirmation) {
  Meetup plan = meetup("m", 3);
  plan.invitees = {invitee("b", "Ben Costa")};
  model->meetups.setItems({plan});
  auto chat = show([plan] { return MeetupChatView(plan); });
  model->chat.replacePage("m", {message("1", "org", appModelTestNow - 60), message("2", "b", appModelTestNow - 30)},
                          OlderMessages::none);
  chat->settle();
  EXPECT_TRUE(chat->findAll(ViewTester::text("Block")).empty()) << "a closed menu builds no items";
  // Finding one "Block" each time means only the open menu has its items. The order matters: "text
  // 1" comes last, which leaves Olga's menu open for the tap that follows.
  for (const char* body : {"text 2", "text 1"}) {
    chat->openContextMenu(ViewTester::text(body));
    EXPECT_EQ(chat->findAll(ViewTester::text("Block")).size(), 1u)
        << "each of the others' bubbles offers a block: " << body;
  }

  // Olga's menu is the one open.
  chat->tap(ViewTester::text("Block"));
  EXPECT_TRUE(chat->shows("Block Olga?"));
  EXPECT_EQ(chat->findAll(ViewTester::text("Block Olga?")).size(), 1u);
  EXPECT_FALSE(chat->shows("Block Ben?"));
  chat->tap(ViewTester::text("Cancel"));
  EXPECT_FALSE(chat->shows("Block Olga?")) << "dismissing clears the pending block";

  EXPECT_FALSE(chat->exists(ViewTester::text("Block"))) << "the tap closed the menu";
  chat->openContextMenu(ViewTester::text("text 1"));
  chat->tap(ViewTester::text("Block"));
  // Works only if cancelling cleared both the person and the message id, so that the second
  // request starts afresh.
  EXPECT_TRUE(chat->shows("Block Olga?")) << "the same bubble asks again";
}

// Goes through a chat's life on screen: opening, the first page, the composer's rules, a refused
// text coming back, and leaving. The observed flag takes the view away and brings it back, which
// is what sets off its disappearing.
TEST_F(MeetupsTest, TheChatShowsItsThreadAndGivesARefusedTextBack) {
  Meetup plan = meetup("m", 3);
  plan.invitees = {invitee("b", "Ben Costa")};
  model->meetups.setItems({plan});
  Observed<bool> visible{true};
  auto chat = show([plan, &visible] { return visible.get() ? MeetupChatView(plan) : views::EmptyView(); });
  EXPECT_EQ(model->chat.openMeetup(), "m") << "opening marks the chat open";
  EXPECT_FALSE(chat->exists(ViewTester::text("No messages yet"))) << "a spinner until the first page";

  // The page marks the thread as loaded and says that older messages may exist, which brings the
  // "Earlier messages" button.
  model->chat.replacePage("m", {message("1", "org", appModelTestNow - 60), message("2", "b", appModelTestNow - 30)},
                          OlderMessages::mayExist);
  // The failed state alone brings the retry line; the sender is not the student here.
  model->chat.append("m", message("tmp-3", "b", appModelTestNow, ChatMessage::State::failed));
  chat->settle();
  EXPECT_TRUE(chat->shows("Earlier messages"));
  EXPECT_TRUE(chat->shows("Olga"));
  EXPECT_TRUE(chat->shows("Ben"));
  EXPECT_TRUE(chat->shows("Today"));
  EXPECT_TRUE(chat->shows("Not sent. Tap to retry"));

  EXPECT_FALSE(chat->find(ViewTester::label("Send")).enabled);
  chat->type(ViewTester::label("Message"), " \n ");
  EXPECT_FALSE(chat->find(ViewTester::label("Send")).enabled) << "only spaces";
  // Longer than the 1000 graphemes that are sent. The field takes all 1200, and the tap must empty
  // it completely, not leave the part that was cut.
  chat->type(ViewTester::label("Message"), std::string(1200, 'x'));
  chat->tap(ViewTester::label("Send"));
  EXPECT_FALSE(chat->shows(std::string(1200, 'x'))) << "the composer is cleared at once";

  model->rejectedDraft.set({{"m", "oh no"}});
  chat->settle();
  EXPECT_TRUE(chat->shows("oh no")) << "the refused text comes back into the empty composer";
  EXPECT_FALSE(model->rejectedDraft.get().contains("m"));
  // The composer still holds "oh no", so this second text has no room. Its entry has to be erased
  // all the same, or it would wait there for good.
  model->rejectedDraft.set({{"m", "second"}});
  chat->settle();
  EXPECT_FALSE(chat->shows("second")) << "a draft being written stays";
  EXPECT_FALSE(model->rejectedDraft.get().contains("m"));

  // Stands for another chat that has opened in the meantime. Only after this does the view go
  // away, so it finds a mark that is not its own.
  model->chat.setOpenMeetup("other");
  visible.set(false);
  chat->settle();
  EXPECT_EQ(model->chat.openMeetup(), "other") << "leaving keeps another chat's mark";
  // Showing the chat again marks "m" as open, which gives the next departure a mark of its own to
  // clear.
  visible.set(true);
  chat->settle();
  visible.set(false);
  chat->settle();
  EXPECT_EQ(model->chat.openMeetup(), std::nullopt) << "leaving clears the chat's own mark";
}

// Follows the clash warnings while the time moves across two friends' classes, and ends with the
// limit on the place.
TEST_F(MeetupsTest, TheMeetSheetTakesItsDraftAndWarnsAboutClashes) {
  // Both classes fall on the draft's Tuesday. Ana is busy from 09:00 to 10:00 and Ben from 10:30
  // to 11:30, while Cleo has no classes and is always free.
  setPeople({friendAccount("ana", "Ana Maria", {{1, "09:00", "10:00"}}),
             friendAccount("ben", "Ben", {{1, "10:30", "11:30"}}), friendAccount("cleo", "Cleo")},
            {"ana", "ben", "cleo"});
  // 08:30 to 09:30 overlaps Ana's class by half an hour and ends an hour before Ben's begins, so
  // exactly one friend is marked.
  auto sheet =
      show([] { return MeetInviteSheet(MeetDraft{.friendIDs = {"ana", "ben"}, .day = "Tuesday", .time = "08:30"}); });
  EXPECT_TRUE(sheet->exists(ViewTester::label("Starts \u00B7 Tuesday")));
  EXPECT_TRUE(sheet->shows("Friends who are free from 08:30 to 09:30."));
  EXPECT_EQ(sheet->findAll(ViewTester::text("In class at this time")).size(), 1u) << "Ana's class starts at 09:00";

  // Now 10:00 to 11:00. Ana's class ends just as this starts, and touching is not a clash, so the
  // alert names only Ben.
  sheet->select(ViewTester::label("Starts \u00B7 Tuesday"), "10:00");
  EXPECT_TRUE(sheet->shows("Friends who are free from 10:00 to 11:00.")) << "the end moves with the start";
  EXPECT_TRUE(sheet->shows("Heads up"));
  EXPECT_TRUE(sheet->shows("Ben is not free from 10:00 to 11:00."));
  // Takes Ben out of the selection, which also settles the alert.
  sheet->tap(ViewTester::text("Don't Invite"));
  EXPECT_FALSE(sheet->shows("Heads up"));

  EXPECT_FALSE(sheet->shows("Ben")) << "deselected, and not free";
  EXPECT_TRUE(sheet->shows("Cleo"));
  sheet->select(ViewTester::label("Ends"), "09:00");
  EXPECT_FALSE(sheet->shows("Heads up")) << "no alert while the end is before the start";
  // One character over the limit of 80; the field has to drop the last one.
  sheet->type(ViewTester::label("Place"), std::string(81, 'p'));
  EXPECT_TRUE(sheet->shows(std::string(80, 'p')));
  EXPECT_FALSE(sheet->shows(std::string(81, 'p')));
}

// Sets off the sheet's checks one after another, in the order it makes them: a friend, a place, an
// end after the start. Only when all three pass does it try to send.
TEST_F(MeetupsTest, TheMeetSheetChecksBeforeSending) {
  setPeople({friendAccount("ana", "Ana Maria")}, {"ana"});
  // An hour from 23:30 would pass midnight, so the end stops at 23:59.
  auto late = show([] { return MeetInviteSheet(MeetDraft{.time = "23:30"}); });
  EXPECT_TRUE(late->shows("Friends who are free from 23:30 to 23:59."));
  // Without a day in the draft the label is just "Starts".
  EXPECT_TRUE(late->exists(ViewTester::label("Starts")));

  // The draft names someone who is not a friend, which has to count as nobody picked. It has no
  // time either, and the sheet then begins at the test clock's noon.
  auto sheet = show([] { return MeetInviteSheet(MeetDraft{.friendIDs = {"nobody"}}); });
  EXPECT_TRUE(sheet->shows("Friends who are free from 12:00 to 13:00."));
  sheet->tap(ViewTester::label("Done"));
  EXPECT_TRUE(sheet->shows("Pick at least one friend to invite."));
  sheet->tap(ViewTester::text("Ana Maria"));
  EXPECT_FALSE(sheet->shows("Pick at least one friend to invite.")) << "toggling clears the message";
  // Spaces alone count as no place.
  sheet->type(ViewTester::label("Place"), "   ");
  sheet->tap(ViewTester::label("Done"));
  EXPECT_TRUE(sheet->shows("Add a place so they know where to go."));
  sheet->type(ViewTester::label("Place"), " Park ");
  // An hour before the noon start, so the last of the checks fails while friend and place are
  // already in order.
  sheet->select(ViewTester::label("Ends"), "11:00");
  sheet->tap(ViewTester::label("Done"));
  EXPECT_TRUE(sheet->shows("The end has to be after the start."));
  // Everything is valid now, so the message below can only come from the attempt to send.
  sheet->select(ViewTester::label("Ends"), "13:30");
  sheet->tap(ViewTester::label("Done"));
  EXPECT_TRUE(sheet->shows("Could not send the invitation. Check your connection and try again."))
      << "nobody is signed in";
}

}  // namespace
}  // namespace quorvel
