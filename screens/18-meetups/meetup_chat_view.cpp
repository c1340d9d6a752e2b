/*
 * Renders one meetup's chat and turns its gestures into tasks on the app model. Each render
 * gathers the component's states and a weak model handle into one shared Chat, reads the thread
 * from the chat store, computes a placement per message and builds one comparable row for each.
 * Rows and composer write only to those states or start coroutines that lock the model first, so a
 * result comes back through the store and the next render. A refused text takes its own way back,
 * through the model's rejected drafts into the composer. Blocking runs in two steps: a bubble
 * records whom it wants blocked, then that same bubble shows the confirmation.
 */
#include "screens/18-meetups/meetup_chat_view.h"

#include <map>

#include "app/model/app_model.h"
#include "app/model/app_model_key.h"
#include "app/model/weak_app_model.h"
#include "platform/foundation/uuid.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/pause.h"
#include "platform/text/graphemes.h"
#include "platform/text/splitting.h"
#include "platform/time/calendar.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"
#include "screens/16-friends/block_user_task.h"
#include "screens/17-friend-sheets/report_sheet.h"
#include "screens/18-meetups/account_for_user.h"
#include "screens/18-meetups/chat_bubble.h"
#include "screens/18-meetups/invitation_card.h"
#include "stores/meetup_chat_store.h"
#include "ui/kit/button_styles.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

namespace {

// Counted in graphemes, so cutting at the limit does not split a character built from several code
// points. The field accepts longer text; send does the cutting.
constexpr std::size_t draftLimit = 1000;
// Seconds between two messages of one sender. The comparison is strict: a gap of exactly 300 stays
// in the group, 301 starts a new one.
constexpr double groupGap = 300;
// Identifies the strip under the last row. The scroll calls find it by this name, so both have to
// use the same constant.
constexpr std::string_view bottomTarget = "bottom";

using ScrollProxy = std::function<void(const std::string&, ScrollAnchor, bool)>;

// What the closures of one chat need after the render is over. The model is held weakly, so an
// open chat or a waiting closure does not keep it alive, and the states are handles: setting one
// through a const Chat changes the component's value, not this struct.
struct Chat {
  WeakAppModel weakModel;
  std::string meetupID;
  State<std::string> draft;
  State<bool> focused;
  State<std::optional<ReportTarget>> report;
  State<std::optional<BlockedUser>> blockTarget;
  // Set and cleared together with blockTarget. The person alone would not say which bubble asked,
  // since one sender can have many bubbles in the thread.
  State<std::optional<std::string>> blockMessageID;
};
// One per render, shared by every closure of the rows: copying the pointer is cheaper
// than copying the chat's states into each of them.
using ChatRef = std::shared_ptr<const Chat>;

// Like the other tasks here, it takes its arguments by value, because the coroutine can outlive
// the closure that started it. The locked pointer lives in the coroutine's frame and keeps the
// model alive until the call is done; if the model is already gone, the task ends without doing
// anything.
Awaitable<void> openChat(std::weak_ptr<AppModel> weakModel, std::string meetupID) {
  if (const std::shared_ptr<AppModel> model = weakModel.lock()) co_await model->openChat(std::move(meetupID));
}

Awaitable<void> loadOlder(std::weak_ptr<AppModel> weakModel, std::string meetupID) {
  if (const std::shared_ptr<AppModel> model = weakModel.lock()) co_await model->loadOlderMessages(std::move(meetupID));
}

Awaitable<void> sendMessage(std::weak_ptr<AppModel> weakModel, std::string meetupID, std::string text) {
  if (const std::shared_ptr<AppModel> model = weakModel.lock())
    co_await model->sendChatMessage(std::move(meetupID), std::move(text));
}

Awaitable<void> retryMessage(std::weak_ptr<AppModel> weakModel, std::string meetupID, std::string messageID) {
  if (const std::shared_ptr<AppModel> model = weakModel.lock())
    co_await model->retryChatMessage(std::move(meetupID), std::move(messageID));
}

Awaitable<void> unblockSender(std::weak_ptr<AppModel> weakModel, BlockedUser user) {
  if (const std::shared_ptr<AppModel> model = weakModel.lock()) co_await model->unblock(std::move(user));
}

Awaitable<void> blockSender(std::weak_ptr<AppModel> weakModel, std::string id, std::string name) {
  co_await blockUserTask(std::move(weakModel), std::move(id), std::move(name));
}

// The composer's focus lets the keyboard rise first; the wait ends early when cancelled.
Awaitable<void> scrollAfterFocus(ScrollProxy scroll) {
  co_await pause(0.25);
  scroll(std::string(bottomTarget), ScrollAnchor::bottom, true);
}

// Shared by the button and by send, so that what looks sendable and what is sent follow one rule:
// something other than spaces and newlines has to be there.
bool canSend(const std::string& draft) { return !text::trimmed(draft, text::TrimSet::whitespaceAndNewlines).empty(); }

// Cuts first and checks afterwards, because the cut can remove the only visible text: 1000 spaces
// followed by a word leave 1000 spaces, and nothing is sent. The text is copied out before the
// draft is cleared, and the composer empties without waiting for the backend. Spaces around the
// text are passed on as typed.
void send(const Chat& chat) {
  const std::string text = text::graphemePrefix(chat.draft.get(), draftLimit);
  if (!canSend(text)) return;
  chat.draft.set("");
  chat.weakModel.start(sendMessage(chat.weakModel, chat.meetupID, text));
}

// Names and accounts by user id, for labelling bubbles. Invitees are entered after the organiser
// and overwrite, so an id found in both takes the invitee's name. Someone who is in neither has no
// entry, and their bubbles then have no sender.
std::map<std::string, ChatSender> participantsOf(const Meetup& meetup) {
  std::map<std::string, ChatSender> people;
  people.insert_or_assign(meetup.organizerID,
                          ChatSender{meetup.organizerName, accountForUser(meetup.organizerID, meetup.organizerName)});
  for (const MeetInvitee& invitee : meetup.invitees)
    people.insert_or_assign(invitee.userID, ChatSender{invitee.name, accountForUser(invitee.userID, invitee.name)});
  return people;
}

// What one row is drawn from. The chat's handle is not compared: each render makes a new
// one around the same states, and a kept row's closures keep the one they were made with.
struct BubbleRowInputs {
  ChatRef chat;
  ChatMessage message;
  ChatRowPlacement placement;
  bool mine = false;
  std::optional<ChatSender> sender;
  bool senderBlocked = false;
  // The day a day header says "Today" or "Yesterday" from; a row without one does not depend on it.
  Date today;
  // Also left out of the comparison, so a new handle alone does not redraw a row.
  PageCommands pasteboard;

  // Decides whether a row is kept or drawn again. An input that changes how the row looks has to
  // be compared here, or the row goes on showing its old state.
  friend bool operator==(const BubbleRowInputs& one, const BubbleRowInputs& other) {
    return one.chat->meetupID == other.chat->meetupID && one.message == other.message &&
           one.placement == other.placement && one.mine == other.mine && one.sender == other.sender &&
           one.senderBlocked == other.senderBlocked && one.today == other.today;
  }
};

// Fills a bubble from the inputs and attaches just the actions this message allows, then adds the
// spacing and, where the placement asks for it, the day header. It also reads the block states
// directly, which are not part of the compared inputs.
View bubbleRowBody(const BubbleRowInputs& inputs) {
  const ChatRef& chat = inputs.chat;
  const ChatMessage& message = inputs.message;
  const bool mine = inputs.mine;
  const std::optional<ChatSender>& sender = inputs.sender;
  ChatBubble bubble{.message = message,
                    .mine = mine,
                    .startsGroup = inputs.placement.startsGroup,
                    .sender = sender,
                    .senderBlocked = inputs.senderBlocked,
                    .pasteboard = inputs.pasteboard};
  // Only a failed bubble offers the retry, and only others' bubbles report, block or
  // unblock: the other rows carry no closures for them.
  if (message.state == ChatMessage::State::failed)
    bubble.retry = [chat, messageID = message.id] {
      chat->weakModel.start(retryMessage(chat->weakModel, chat->meetupID, messageID));
    };
  // Without a known sender there is no name to report or block under, so such a bubble gets none
  // of these three actions.
  if (!mine && sender) {
    // One shared copy of the person serves all three closures.
    const auto person = std::make_shared<const BlockedUser>(
        BlockedUser{.id = message.senderID, .name = sender->name, .isAccount = true});
    bubble.report = [chat, person, messageID = message.id, preview = message.body] {
      // A fresh id per tap makes a second report of the same message a different target from the
      // first.
      chat->report.set(ReportTarget{.id = makeUUID(),
                                    .userID = person->id,
                                    .name = person->name,
                                    .meetupID = chat->meetupID,
                                    .messageID = messageID,
                                    .messagePreview = preview});
    };
    bubble.block = [chat, person, messageID = message.id] {
      // Both states have to be set: the confirmation is bound only when the id matches this row
      // and a target is present.
      chat->blockTarget.set(*person);
      chat->blockMessageID.set(messageID);
    };
    bubble.unblock = [chat, person] { chat->weakModel.start(unblockSender(chat->weakModel, *person)); };
  }
  // Read here, so every row follows the pending block; only the bubble that asked for
  // it gets the live binding and the confirmation's action.
  if (chat->blockMessageID.get() == message.id && chat->blockTarget.get().has_value()) {
    // The getter reads the states again instead of fixing true, so it turns false as soon as the
    // block is dropped.
    bubble.confirmingBlock = Binding<bool>(
        [chat, messageID = message.id] {
          return chat->blockMessageID.get() == messageID && chat->blockTarget.get().has_value();
        },
        [chat](bool confirming) {
          // Only closing goes through the binding. Opening needs a person, and the block action
          // above is what supplies one.
          if (confirming) return;
          chat->blockTarget.set(std::nullopt);
          chat->blockMessageID.set(std::nullopt);
        });
    bubble.blockConfirmed = [chat] {
      // If the target has been cleared by now, nothing starts. The id and name are copied into the
      // task, so clearing the states afterwards does not affect a block under way.
      if (const std::optional<BlockedUser>& target = chat->blockTarget.get())
        chat->weakModel.start(blockSender(chat->weakModel, target->id, target->name));
    };
  }
  View drawn = std::move(bubble).body();
  drawn.padding(Edges::top, inputs.placement.startsGroup ? 10 : 2);
  // The header is stacked inside the message's own row, so the two share one identity and move
  // together.
  if (!inputs.placement.dayHeader) return drawn;
  return VStack(0, HorizontalAlignment::center, {DaySeparator(message.createdAt), std::move(drawn)});
}

// A message that is not changed keeps its row's views while the thread is drawn again.
View bubbleRow(const ChatRef& chat, const ChatMessage& message, ChatRowPlacement placement, const std::string& myID,
               const std::map<std::string, ChatSender>& participants, const std::set<std::string>& blockedIDs,
               const PageCommands& pasteboard) {
  const auto known = participants.find(message.senderID);
  BubbleRowInputs inputs{
      .chat = chat,
      .message = message,
      .placement = placement,
      .mine = message.senderID == myID,
      .sender = known == participants.end() ? std::nullopt : std::optional<ChatSender>(known->second),
      .senderBlocked = blockedIDs.contains(message.senderID),
      .today = placement.dayHeader ? Calendar::current().startOfDay(Clock::shared().now()) : Date(),
      .pasteboard = pasteboard};
  // The drawing function captures nothing: whatever the body needs has to travel in the inputs,
  // where the comparison can see it.
  View row = EquatableComponent(std::move(inputs),
                                [](const BubbleRowInputs& inputs, ViewContext&) { return bubbleRowBody(inputs); });
  row.id(message.id);
  return row;
}

View composer(const Chat& chat) {
  View field = TextField("Message", chat.draft.binding(), TextFieldOptions{.lineLimit = 5});
  field.accessibilityLabel("Message")
      .focused(chat.focused.binding())
      .padding(EdgeInsets{9, 14, 9, 14})
      .background(Theme::elevatedColor(), Shape::roundedRectangle(20))
      .overlay(RoundedRectangle(20).strokeBorder(Theme::borderColor(), StrokeStyle{.width = 1}));
  // Reading the draft here makes the button follow each keystroke. The one result sets both the
  // fill, at 0.35 opacity when there is nothing to send, and the disabled state.
  const bool sendable = canSend(chat.draft.get());
  View arrow = views::Image("arrow.up").font(Font::system(16, FontWeight::bold));
  arrow.foregroundStyle(Theme::accentForegroundColor())
      .frame({.width = 38, .height = 38})
      .background(Theme::shared().accentColor().opacity(sendable ? 1 : 0.35), Shape::circle());
  // Captures a copy of the Chat, because the tap comes after this function's reference has gone.
  View button = Button(std::move(arrow), [chat] { send(chat); });
  buttonStyle(button, "custom");
  button.accessibilityLabel("Send").disabled(!sendable);
  View bar = HStack(8, VerticalAlignment::bottom, {std::move(field), std::move(button)});
  bar.padding(EdgeInsets{8, 12, 8, 12}).background(Material::bar);
  return bar;
}

}  // namespace

// Returns exactly one placement per message, at the same index, and an empty list for an empty
// thread. It goes by neighbours in the given order and does not sort. With one sender, messages at
// 10:00:00, 10:05:00 and 10:10:01 give a header with a group, then neither, then a new group.
std::vector<ChatRowPlacement> chatRowPlacements(const std::vector<ChatMessage>& thread) {
  const Calendar calendar = Calendar::current();
  std::vector<ChatRowPlacement> placements;
  placements.reserve(thread.size());
  // The previous message's day as [start, end): the calendar is asked once per day of the
  // thread, not twice per message.
  Date dayStart;
  Date dayEnd;
  for (std::size_t index = 0; index < thread.size(); ++index) {
    const ChatMessage& message = thread[index];
    // The index check keeps the unset bounds from being used for the first message. A time before
    // dayStart fails too, so a message out of order that falls on an earlier day gets its own
    // header.
    const bool sameDay = index > 0 && dayStart <= message.createdAt && message.createdAt < dayEnd;
    if (!sameDay) {
      dayStart = calendar.startOfDay(message.createdAt);
      // Asks the calendar for the next midnight instead of adding 86400 seconds, since a day on
      // which the clocks change lasts 23 or 25 hours.
      dayEnd = calendar.startOfDay(calendar.addingDays(1, dayStart));
    }
    if (index == 0) {
      placements.push_back({.dayHeader = true, .startsGroup = true});
      continue;
    }
    const ChatMessage& previous = thread[index - 1];
    const bool otherDay = !sameDay;
    placements.push_back({.dayHeader = otherDay,
                          .startsGroup = previous.senderID != message.senderID ||
                                         message.createdAt - previous.createdAt > groupGap || otherDay});
  }
  return placements;
}

// Keeps the meetup it is given: title and participants come from this copy, while the messages are
// read from the store on each render.
View MeetupChatView(Meetup meetup) {
  return Component([meetup = std::move(meetup)](ViewContext& context) {
    AppModel& model = appModel(context);
    const ChatRef shared = std::make_shared<const Chat>(
        Chat{.weakModel = model.weak_from_this(),
             .meetupID = meetup.id,
             .draft = context.state("draft", std::string()),
             .focused = context.state("focused", false),
             .report = context.state("report", std::optional<ReportTarget>()),
             .blockTarget = context.state("blockTarget", std::optional<BlockedUser>()),
             .blockMessageID = context.state("blockMessageID", std::optional<std::string>())});
    const Chat& chat = *shared;
    const MeetupChatStore::Threads& threads = model.chat.threads();
    const auto found = threads.find(meetup.id);
    // A lasting empty list lets the choice below yield a reference in both cases, so the store's
    // thread is read in place and not copied.
    static const std::vector<ChatMessage> noMessages;
    const std::vector<ChatMessage>& thread = found == threads.end() ? noMessages : found->second;
    const std::string myID = currentUserID(model);
    const std::map<std::string, ChatSender> participants = participantsOf(meetup);
    const std::set<std::string> blockedIDs = model.blockedAccountIDs();
    const PageCommands pasteboard = context.pageCommands();

    Views rows;
    // Two more than the messages: the "Earlier messages" button and the strip at the bottom.
    rows.reserve(thread.size() + 2);
    if (model.chat.hasOlder().contains(meetup.id)) {
      View earlier = buttonStyle(
          Button("Earlier messages", [chat] { chat.weakModel.start(loadOlder(chat.weakModel, chat.meetupID)); }),
          TextButtonStyle{.color = Theme::shared().accentColor()});
      earlier.font(Font::system(TextStyle::footnote).weight(FontWeight::semibold)).padding(Edges::vertical, 10);
      rows.push_back(std::move(earlier));
    }
    const std::vector<ChatRowPlacement> placements = chatRowPlacements(thread);
    for (std::size_t index = 0; index < thread.size(); ++index)
      rows.push_back(bubbleRow(shared, thread[index], placements[index], myID, participants, blockedIDs, pasteboard));
    // An invisible row one point high that is always last, giving the scroll calls a fixed target
    // even when the thread is empty.
    View bottom = Rectangle().fill(Color::clear());
    bottom.frame({.height = 1}).id(std::string(bottomTarget));
    rows.push_back(std::move(bottom));

    View stack = LazyVStack(0, std::move(rows));
    stack.padding(EdgeInsets{8, 14, 8, 14});
    View list = ScrollView(Axis::vertical, {std::move(stack)});
    list.scrollIndicators(true).defaultScrollAnchorBottom().scrollDismissesKeyboard();
    // An empty thread has two meanings: loaded and really empty, which gets the invitation to
    // write, or not loaded yet, which gets the spinner.
    if (thread.empty()) {
      View over = model.chat.loaded().contains(meetup.id)
                      ? VStack(8, HorizontalAlignment::center,
                               {views::Image("bubble.left.and.bubble.right")
                                    .font(Font::system(40))
                                    .foregroundStyle(Theme::mutedColor()),
                                Text("No messages yet").font(Font::system(TextStyle::title3).bold()),
                                Text("Say something about the plan.").foregroundStyle(Theme::mutedColor())})
                      : ProgressView();
      list.overlay(std::move(over));
    }

    const ScrollProxy scroll = context.scrollProxy();
    const WeakAppModel weakModel = chat.weakModel;
    const std::string meetupID = meetup.id;
    // Turned into an optional so that the change handler below can compare it between renders; no
    // entry for this meetup reads as no value.
    const auto rejected = model.rejectedDraft.get().find(meetup.id);
    const std::optional<std::string> refused =
        rejected == model.rejectedDraft.get().end() ? std::nullopt : std::optional<std::string>(rejected->second);
    AppModel* owner = &model;
    list.safeAreaInset(Edge::bottom, composer(chat))
        .navigationTitle(meetup.place)
        .task("open", [weakModel, meetupID] { return openChat(weakModel, meetupID); })
        .onChange(context.environment().scenePhase,
                  [weakModel, meetupID](const ScenePhase& before, const ScenePhase& phase) {
                    // Returning to the foreground runs the same opening task as the first
                    // appearance.
                    if (phase == ScenePhase::active && before != ScenePhase::active)
                      weakModel.start(openChat(weakModel, meetupID));
                  })
        .onDisappear([weakModel, meetupID] {
          // Another chat may have marked itself open before this one disappears, so the mark is
          // cleared only while it still names this meetup.
          const std::shared_ptr<AppModel> model = weakModel.lock();
          if (model && model->chat.openMeetup() == meetupID) model->chat.setOpenMeetup(std::nullopt);
        })
        .onChange(refused,
                  [owner, chat](const std::optional<std::string>&, const std::optional<std::string>& text) {
                    // Erasing the entry below changes the value back to none and brings the
                    // handler here again; that second call has nothing to do.
                    if (!text) return;
                    // A draft begun in the meantime wins, and the refused text is then dropped.
                    // The entry is erased in both cases, so the same text refused again counts as
                    // a new change.
                    if (chat.draft.get().empty()) chat.draft.set(*text);
                    owner->rejectedDraft.mutate(
                        [&](std::map<std::string, std::string>& drafts) { drafts.erase(chat.meetupID); });
                  })
        .onChange(thread.empty() ? std::string() : thread.back().id,
                  [scroll](const std::string&, const std::string&) {
                    // Watches the last message's id, not the length of the thread: loading older
                    // messages in front leaves the reader where they are.
                    scroll(std::string(bottomTarget), ScrollAnchor::bottom, true);
                  })
        .onChange(chat.focused.get(), [scroll, weakModel](const bool&, const bool& focused) {
          if (focused) weakModel.start(scrollAfterFocus(scroll));
        });
    reportSheet(list, chat.report);
    return list;
  });
}

}  // namespace quorvel
