/*
 * Shows one meetup, looked up by id in the model's store whenever the component is built.
 * InvitationDetailSheet gathers its state slots into a Detail, picks the wide or narrow layout and
 * hands over to content(), which shows a progress view, a not-found message or the list made by
 * sections(). Buttons and menus write to the shared slots, which open the chat, the report sheet
 * or a block dialog, or they start tasks that hold the model weakly. Both the progress view and
 * the list start a refresh, and the one from the progress view also ends the loading state.
 */
#include "screens/18-meetups/invitation_detail_sheet.h"

#include "app/model/app_model.h"
#include "app/model/app_model_key.h"
#include "app/model/weak_app_model.h"
#include "model/name_words.h"
#include "platform/foundation/uuid.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/task.h"
#include "platform/text/case_mapping.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"
#include "screens/12-calendar/apple_calendars_sheet.h"
#include "screens/16-friends/block_user_task.h"
#include "screens/17-friend-sheets/report_sheet.h"
#include "screens/18-meetups/account_for_user.h"
#include "screens/18-meetups/answer_picker.h"
#include "screens/18-meetups/invitation_card.h"
#include "screens/18-meetups/invitation_status.h"
#include "screens/18-meetups/meetup_chat_view.h"
#include "screens/22-profile/reminder_picker.h"
#include "stores/meetup_chat_store.h"
#include "stores/meetup_reminder_store.h"
#include "stores/meetup_store.h"
#include "stores/meetup_texts.h"
#include "ui/kit/avatar_view.h"
#include "ui/kit/sheet_buttons.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

namespace {

// The sheet's state slots; copies share them.
struct Detail {
  WeakAppModel weakModel;
  std::string meetupID;
  // Lower case, from currentUserID; empty when nobody is signed in, which isMe treats as matching
  // no one.
  std::string myID;
  // Starts true and is cleared by the progress view's refresh. It matters only while the store has
  // no such meetup, where it decides between waiting and "not found".
  State<bool> loading;
  // Drives both layouts: the pushed destination when narrow, and the chat shown in place of the
  // content when wide.
  State<bool> chatOpen;
  State<std::optional<ReportTarget>> report;
  State<std::optional<BlockedUser>> blockTarget;
  // Names the row that asked for the block. Each row carries its own dialog, and a person listed
  // both as organizer and as invitee would have two rows with one user id, so the target alone
  // could not tell which dialog to show.
  State<std::optional<std::string>> blockSource;

  bool isMe(const std::string& userID) const { return !myID.empty() && myID == userID; }
};

// The flag is cleared after the refresh has been awaited, so "not found" does not appear while the
// fetch is still running. It is also cleared when the model is already gone, which keeps the
// progress view from waiting forever. The arguments are taken by value because the coroutine
// outlives the call that made it.
Awaitable<void> refresh(std::weak_ptr<AppModel> weakModel, std::optional<State<bool>> loading) {
  if (const std::shared_ptr<AppModel> model = weakModel.lock()) co_await model->refreshMeetups();
  if (loading) loading->set(false);
}

View accentTile(const std::string& symbol) {
  View tile = views::Image(symbol).font(Font::system(14, FontWeight::semibold));
  tile.foregroundStyle(Theme::shared().accentColor())
      .frame({.width = 30, .height = 30})
      .background(Theme::shared().accentColor().opacity(0.14), Shape::roundedRectangle(9));
  return tile;
}

// The menu of a person row and its block confirmation, put on `row`.
void personMenu(View& row, const Detail& detail, const std::set<std::string>& blockedIDs, const std::string& userID,
                const std::string& name, const std::string& source) {
  // The user's own row gets neither menu nor dialog, so nobody can block or report themselves from
  // here.
  if (detail.isMe(userID)) return;
  const BlockedUser person{.id = userID, .name = name, .isAccount = true};
  // Whether the person is blocked is worked out when the row is built, and only that flag is
  // copied into the menu, not the set. A rebuild of the sections brings the menu up to date.
  row.contextMenu([detail, person, source, blocked = blockedIDs.contains(userID)] {
    Views items;
    if (blocked) {
      items.push_back(Button(Label("Unblock", "hand.raised.slash"), [weakModel = detail.weakModel, person] {
        weakModel.start(unblockUserTask(weakModel, person));
      }));
    } else {
      items.push_back(Button(
          Label("Block", "hand.raised"),
          [detail, person, source] {
            // These two writes merely request the block. The dialog below opens once both slots
            // are filled and the source matches its row; blockPerson starts after confirmation.
            // Unblocking, above, starts its task straight away.
            detail.blockTarget.set(person);
            detail.blockSource.set(source);
          },
          ButtonRole::destructive));
    }
    items.push_back(Button(Label("Report", "flag"), [detail, userID = person.id, name = person.name] {
      // A new id is made per request, so reporting the same person twice gives two distinct
      // targets. The sheet that reacts to this slot is attached to the list in content().
      detail.report.set(ReportTarget{.id = makeUUID(), .userID = userID, .name = name, .meetupID = detail.meetupID});
    }));
    return items;
  });

  const std::string first = firstWord(name).value_or(name);
  // True for a single source at a time. With blockSource set to "organizer", the dialog on the
  // organizer row shows, while an invitee row, whose source is a user id, stays closed.
  const Binding<bool> shown(
      [detail, source] { return detail.blockSource.get() == source && detail.blockTarget.get().has_value(); },
      [detail](bool open) {
        // Opening through the binding is ignored, because a dialog needs the person and source
        // that the menu stores. Closing clears both, ready for the next request.
        if (open) return;
        detail.blockTarget.set(std::nullopt);
        detail.blockSource.set(std::nullopt);
      });
  // The confirm action keeps its own copies of the id and name, so it does not depend on the
  // slots, which are emptied when the dialog closes.
  row.confirmationDialog(
      "Block " + first + "?", shown, blockConfirmationActions([weakModel = detail.weakModel, userID, name] {
        weakModel.start(blockPerson(weakModel, userID, name));
      }),
      blockConfirmationMessage(
          first + " will not be able to send you friend requests. You will still see them on this invitation."));
}

// Builds the list from top to bottom, leaving out sections that do not apply. `detail`, `model`
// and `meetup` are references valid for this call, so the handlers below copy the id, the Detail
// or a model pointer instead of capturing the meetup by reference.
Views sections(const Detail& detail, AppModel& model, const Meetup& meetup) {
  const Date now = Clock::shared().now();
  const bool passed = meetup.startsAt < now;
  const std::set<std::string> blockedIDs = model.blockedAccountIDs();
  Views shown;

  Views summaryLines{Text(meetup.place).font(Font::system(TextStyle::title2).bold()).lineLimit(3)};
  // Checked before the day word: a meetup that started earlier today would otherwise still be
  // announced as "Today".
  if (passed) {
    summaryLines.push_back(Label("This invitation has passed", "clock.arrow.circlepath")
                               .font(Font::system(TextStyle::footnote))
                               .foregroundStyle(Theme::mutedColor()));
  } else if (const std::optional<std::string> word = relativeDayWord(meetup.startsAt, now)) {
    summaryLines.push_back(Text(*word)
                               .font(Font::system(TextStyle::footnote).weight(FontWeight::semibold))
                               .foregroundStyle(Theme::shared().accentColor()));
  }
  View summary =
      HStack(14, VerticalAlignment::center,
             {DateTile(meetup.startsAt, passed), VStack(4, HorizontalAlignment::leading, std::move(summaryLines))});
  summary.padding(Edges::vertical, 6);
  shown.push_back(Section(EmptyView(), {std::move(summary)}));

  View organizer = HStack(8, VerticalAlignment::center,
                          {AvatarView(accountForUser(meetup.organizerID, meetup.organizerName), 24, AvatarRing::none),
                           Text(meetup.isMine ? "You" : meetup.organizerName)});
  View organizerRow = InfoRow(std::nullopt, meetup.isMine ? "Sent by" : "From", std::move(organizer));
  // The fixed source "organizer" keeps this row's dialog apart from the invitee rows, which pass
  // their user id.
  personMenu(organizerRow, detail, blockedIDs, meetup.organizerID, meetup.organizerName, "organizer");
  View time = Text(meetupTimeRangeText(meetup.startsAt, meetup.endsAt.value_or(meetup.startsAt + 3600)));
  time.monospacedDigit();
  shown.push_back(Section(EmptyView(), {InfoRow("calendar", "Date", Text(meetupDayFormatter().format(meetup.startsAt))),
                                        InfoRow("clock", "Time", std::move(time)), std::move(organizerRow)}));

  // The notes appear whenever there are any, but the footer about declining needs the same
  // condition as the answer picker further down. Change the two together, or the text will point
  // to a picker that is not there.
  if (const std::vector<std::string> notes = meetup.blockedNotes(); !notes.empty()) {
    Views lines;
    for (const std::string& line : notes) lines.push_back(Text(line).fontWeight(FontWeight::semibold));
    View icon = views::Image("hand.raised.fill").foregroundStyle(Color::hex(0xFF9500));
    View notice = HStack(12, VerticalAlignment::center,
                         {std::move(icon), VStack(2, HorizontalAlignment::leading, std::move(lines))});
    shown.push_back(Section(EmptyView(), {std::move(notice)},
                            !meetup.isMine && !passed
                                ? Text("You can decline this invitation below if you would rather not go.")
                                : EmptyView()));
  }

  const auto unread = model.chat.unread().find(meetup.id);
  View chatTitle = Text("Chat");
  chatTitle.fontWeight(FontWeight::semibold);
  View chatLabel = HStack(12, VerticalAlignment::center,
                          {accentTile("bubble.left.and.bubble.right.fill"), std::move(chatTitle), Spacer(8),
                           UnreadBadge(unread == model.chat.unread().end() ? 0 : unread->second),
                           views::Image("chevron.right")
                               .font(Font::system(13, FontWeight::semibold))
                               .foregroundStyle(Theme::mutedColor())});
  chatLabel.frame({.maxWidth = infinity});
  View chatRow = Button(std::move(chatLabel), [detail] { detail.chatOpen.set(true); });
  buttonStyle(chatRow, "custom");
  shown.push_back(Section(EmptyView(), {std::move(chatRow)}));

  // Reminders and the calendar switch are for people who are going: the organizer, or an invitee
  // who has accepted. Declining or going back to no answer removes both sections on the next
  // build, as does the start of the meetup.
  if ((meetup.isMine || meetup.myStatus == MeetStatus::accepted) && !passed) {
    const Profile& profile = model.profile.profile();
    // The profile's own list for meetups wins when reminder defaults exist, even if that list is
    // empty. Otherwise the single reminderLead is converted and used as a list of one.
    std::vector<std::int64_t> defaults = profile.reminderDefaults
                                             ? profile.reminderDefaults->meetups
                                             : std::vector<std::int64_t>{Profile::minutes(profile.reminderLead)};
    AppModel* owner = &model;
    const std::string id = meetup.id;
    // Reads and writes go straight to the reminder store, so the picker holds no second copy that
    // could drift. The id is captured by value because `meetup` does not outlive this call.
    Binding<LeadList> leads([owner, id] { return owner->meetupReminders.leadsForMeetup(id); },
                            [owner, id](LeadList chosen) { owner->meetupReminders.setLeadsForMeetup(chosen, id); });
    shown.push_back(Section(Text("Reminders"), {ReminderPicker(std::move(leads), std::move(defaults))},
                            Text("Only for you. The default for meetups is in Profile.")));
    // The id is lowercased so that the same meetup gives one key whatever the letter case of its
    // id. The "meetup/" prefix is part of that key, so changing it would change the key for
    // existing meetups.
    shown.push_back(Section(EmptyView(), {AppleCalendarToggle("meetup/" + text::lowercased(meetup.id))},
                            Text("Adds it to a calendar called Quorvel in Apple Calendar.")));
  }

  if (!meetup.note.empty()) shown.push_back(Section(Text("Note"), {Text(meetup.note)}));

  // Unlike the card's buttons, the picker stays after an answer has been given and goes away at
  // the start, so an accepted invitation can still be declined.
  if (!meetup.isMine && !passed) {
    View picker = AnswerPicker(meetup.myStatus, [weakModel = detail.weakModel, id = meetup.id](Answer answer) {
      weakModel.start(answerInvitationTask(weakModel, id, answer));
    });
    picker.listRowBackground(Color::clear()).listRowInsets({});
    const bool pending = meetup.myStatus == MeetStatus::pending;
    shown.push_back(Section(Text(pending ? "Will you go?" : "Your answer"), {std::move(picker)},
                            pending ? EmptyView() : Text("You can change your answer until it starts.")));
  }

  Views invitees;
  // Uses the meetup's own order, not orderedInvitees as the card does, so a changed answer does
  // not by itself move a row.
  for (const MeetInvitee& invitee : meetup.invitees) {
    View row = HStack(12, VerticalAlignment::center,
                      {AnswerAvatar(invitee, 36), Text(invitee.name + (detail.isMe(invitee.userID) ? " (you)" : "")),
                       Spacer(8), StatusChip(invitee.status)});
    // Ties the row's identity to the person instead of the position, so rows keep their identity
    // when the list changes.
    row.id(invitee.userID);
    personMenu(row, detail, blockedIDs, invitee.userID, invitee.name, invitee.userID);
    invitees.push_back(std::move(row));
  }
  shown.push_back(
      Section(Text(meetup.invitees.size() == 1 ? std::string("Invited") : "Invited \u00B7 " + meetup.answerSummary()),
              std::move(invitees)));
  return shown;
}

View content(const Detail& detail, AppModel& model, const std::optional<Meetup>& meetup) {
  // A meetup already in the store skips this branch and is shown at once, even though `loading` is
  // still true, while its refresh runs behind it.
  if (!meetup && detail.loading.get()) {
    View waiting = VStack(12, HorizontalAlignment::center,
                          {ProgressView(), Text("Opening the invitation\u2026").foregroundStyle(Theme::mutedColor())});
    waiting.frame({.maxWidth = infinity, .maxHeight = infinity});
    waiting.task("refresh",
                 [weakModel = detail.weakModel, loading = detail.loading] { return refresh(weakModel, loading); });
    return waiting;
  }
  if (!meetup) {
    View missing = VStack(
        8, HorizontalAlignment::center,
        {views::Image("calendar.badge.exclamationmark").font(Font::system(40)).foregroundStyle(Theme::mutedColor()),
         Text("Invitation not found").font(Font::system(TextStyle::title3).bold()),
         Text("It may have been removed.").foregroundStyle(Theme::mutedColor())});
    missing.frame({.maxWidth = infinity, .maxHeight = infinity});
    return missing;
  }
  View list = List(sections(detail, model, *meetup));
  // Passes no flag, so `loading` keeps its value. If the meetup was there from the start and later
  // leaves the store, the progress view appears first, and its own refresh then settles whether to
  // say "not found".
  list.task("refresh", [weakModel = detail.weakModel] { return refresh(weakModel, std::nullopt); });
  reportSheet(list, detail.report);
  return list;
}

}  // namespace

std::optional<std::string> relativeDayWord(Date date, Date now) {
  const std::string text = relativeDayTimeLabel(date, now);
  // "Tomorrow · 18:30" gives "Tomorrow". Without a separator, find returns npos and the whole
  // label is compared. The test is on the exact words, so it depends on the wording of
  // relativeDayTimeLabel.
  const std::string word = text.substr(0, text.find(" \u00B7 "));
  if (word == "Today" || word == "Tomorrow") return word;
  return std::nullopt;
}

View InfoRow(std::optional<std::string> symbol, std::string title, View value) {
  value.fontWeight(FontWeight::semibold).multilineTextAlignment(HorizontalAlignment::trailing);
  View row = HStack(12, VerticalAlignment::center,
                    {accentTile(symbol.value_or("person.fill")),
                     Text(std::move(title)).foregroundStyle(Theme::mutedColor()), Spacer(8), std::move(value)});
  row.accessibilityCombine();
  return row;
}

View InvitationDetailSheet(std::string meetupID) {
  return Component([meetupID = std::move(meetupID)](ViewContext& context) {
    AppModel& model = appModel(context);
    // The state names identify the slots across builds, so the initial values apply the first time
    // and later builds get the current ones. Renaming a slot or sharing a name between two would
    // mix up or lose state.
    const Detail detail{.weakModel = model.weak_from_this(),
                        .meetupID = meetupID,
                        .myID = currentUserID(model),
                        .loading = context.state("loading", true),
                        .chatOpen = context.state("chatOpen", false),
                        .report = context.state("report", std::optional<ReportTarget>()),
                        .blockTarget = context.state("blockTarget", std::optional<BlockedUser>()),
                        .blockSource = context.state("blockSource", std::optional<std::string>())};
    const std::optional<Meetup> meetup = model.meetups.meetup(meetupID);
    AppModel* owner = &model;
    // A chat notification for this meetup opens its chat once the sheet shows.
    const auto consumeChatRequest = [owner, detail] {
      if (owner->chatRequest.get() == detail.meetupID) {
        // Clearing the request makes it work once; otherwise the chat would open again whenever
        // the sheet reappears after the user has closed it. A request for another meetup is left
        // untouched.
        owner->chatRequest.set(std::nullopt);
        detail.chatOpen.set(true);
      }
    };
    View body;
    if (context.environment().isWide) {
      // Falls back to the content when the meetup is not in the store, so an open chat flag cannot
      // leave the wide layout empty.
      if (detail.chatOpen.get() && meetup) {
        View back = Button(Label("Invitation", "chevron.left"), [detail] { detail.chatOpen.set(false); });
        View bar = HStack(0, VerticalAlignment::center, {std::move(back), Spacer()});
        bar.padding(EdgeInsets{8, 16, 8, 16});
        body = VStack(0, HorizontalAlignment::center, {std::move(bar), NavigationStack(MeetupChatView(*meetup))});
      } else {
        body = content(detail, model, meetup);
      }
    } else {
      View root = content(detail, model, meetup);
      root.navigationTitle("Invitation")
          .toolbarItem(View::ToolbarPlacement::cancellation, QuorCloseButton([owner] {
                         // The id is read and the sheet finished before the slot is emptied. In
                         // the reverse order there would be no current sheet left to finish.
                         if (const std::optional<AppSheet>& shown = owner->sheet.get()) owner->finishSheet(shown->id());
                         owner->sheet.set(std::nullopt);
                       }))
          .navigationDestination(detail.chatOpen.binding(), [owner, meetupID = detail.meetupID] {
            // Looks the meetup up again when the destination is built, so the chat gets the
            // current data and not the copy taken above. A meetup removed meanwhile gives an empty
            // page.
            const std::optional<Meetup> current = owner->meetups.meetup(meetupID);
            return current ? MeetupChatView(*current) : EmptyView();
          });
      body = NavigationStack(std::move(root));
    }
    body.onAppear(consumeChatRequest);
    return body;
  });
}

}  // namespace quorvel
