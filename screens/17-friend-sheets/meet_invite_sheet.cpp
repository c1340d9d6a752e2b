/*
 * Collects place, times, friends and a note for a meetup, sends them and then shows a
 * confirmation. Edits go through bindings and MeetInvite's methods into shared state slots, and
 * rules takes a snapshot of those slots for the decisions. A change of start or end reruns the
 * clash check, and a non-empty conflicts slot raises the alert. send validates the input and
 * starts deliver, which stores the meetup's id and then sets sent; that flag switches the view
 * from form to confirmation.
 */
#include "screens/17-friend-sheets/meet_invite_sheet.h"

#include <variant>

#include "app/model/app_model.h"
#include "app/model/app_model_key.h"
#include "app/model/weak_app_model.h"
#include "model/app_clock.h"
#include "model/clock_time.h"
#include "platform/runtime/task.h"
#include "platform/text/graphemes.h"
#include "platform/text/splitting.h"
#include "platform/time/calendar.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"
#include "screens/17-friend-sheets/friend_sheet_close.h"
#include "screens/17-friend-sheets/meet_invite_rules.h"
#include "stores/meetup_texts.h"
#include "ui/kit/avatar_view.h"
#include "ui/kit/button_styles.h"
#include "ui/kit/glass_refresh.h"
#include "ui/kit/sheet_buttons.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

namespace {

// Both limits count graphemes, not bytes, and longer input is cut instead of refused.
constexpr std::size_t placeLimit = 80;
constexpr std::size_t noteLimit = 200;

// Applied when the text is used, not while it is typed, so a space can be entered between two
// words. A place made of spaces becomes empty here and is refused by send.
std::string trimmedTitle(const std::string& text) { return text::trimmed(text, text::TrimSet::spacesAndTabs); }

// The sheet's state slots and what it derives from them; copies share the slots, so
// tasks and closures hold one safely after the sheet is gone.
struct MeetInvite {
  WeakAppModel weakModel;
  // Gives the day and the starting values. Once the sheet is open, the time and the chosen friends
  // are read from the slots below, not from here.
  MeetDraft draft;
  State<std::string> place;
  State<Date> time;
  State<Date> endTime;
  State<std::set<std::string>> selected;
  State<std::string> note;
  State<std::string> error;
  State<bool> sent;
  State<bool> sending;
  State<std::optional<std::string>> sentID;
  // Doubles as the alert's visibility: a non-empty list shows it and emptying the list closes it.
  State<std::vector<Account>> conflicts;

  // Copies the slots' values, so rules made before a change do not see it. Make new ones after
  // setting a slot.
  MeetInviteRules rules(AppModel& model) const {
    return MeetInviteRules{.model = WeakAppModel(model),
                           .draft = draft,
                           .time = time.get(),
                           .endTime = endTime.get(),
                           .selected = selected.get()};
  }

  // Call it after the time slots are set, since it judges the values they hold at that moment.
  void refreshConflicts() const {
    const std::shared_ptr<AppModel> model = weakModel.lock();
    if (!model) return;
    error.set("");
    // An empty list is stored too, and so takes back an earlier clash; no value leaves the slot as
    // it was.
    if (std::optional<std::vector<Account>> clashing = rules(*model).conflicts()) conflicts.set(std::move(*clashing));
  }

  // Moves the end along by the same amount, so the meeting keeps its length: 12:00 to 13:00 with
  // the start moved to 14:00 ends at 15:00. With the start moved to 23:30 the end would fall on
  // the next day, so defaultEnd gives 23:59 instead. It also steps in when the end was not after
  // the start.
  void moveStart(Date start) const {
    const Date old = time.get();
    // An unchanged time stops here, so it neither clears the error nor raises again an alert the
    // user has answered.
    if (start == old) return;
    const Date moved = endTime.get() + (start - old);
    time.set(start);
    endTime.set(Calendar::current().isSameDay(moved, start) && moved > start ? moved
                                                                             : MeetInviteRules::defaultEnd(start));
    refreshConflicts();
  }

  // Unlike moveStart it leaves the other time alone, so the end can land before the start; send
  // then refuses with a message.
  void moveEnd(Date end) const {
    if (end == endTime.get()) return;
    endTime.set(end);
    refreshConflicts();
  }

  // erase returns how many ids it removed, so 0 means the friend was not chosen and is added. No
  // clash check follows: the rows show friends who are free or already chosen, so a tap adds one
  // who was free when the list was built.
  void toggle(const std::string& id) const {
    selected.mutate([&](std::set<std::string>& chosen) {
      if (!chosen.erase(id)) chosen.insert(id);
    });
    error.set("");
  }
};

// The clock text of a picker, put on the day of the date it replaces.
Date atClock(Date day, const std::string& clock) {
  // "14:30" gives 870 minutes, split into hour 14 and minute 30. If the calendar cannot build that
  // time, the old date stays.
  const std::int64_t minutes = minutesSinceMidnight(clock);
  return Calendar::current()
      .dateBySettingTime(static_cast<int>(minutes / 60), static_cast<int>(minutes % 60), 0, day)
      .value_or(day);
}

// The arguments are values fixed by send at the tap, so edits made during the request do not
// change what goes out.
Awaitable<void> deliver(MeetInvite sheet, std::vector<std::string> friendIDs, std::string place, Date start, Date end,
                        std::string note) {
  const std::shared_ptr<AppModel> model = sheet.weakModel.lock();
  if (!model) co_return;
  const MeetupSendOutcome outcome =
      co_await model->sendMeetup(std::move(friendIDs), std::move(place), start, end, std::move(note));
  if (const auto* stored = std::get_if<MeetupSendOutcome::Sent>(&outcome.value)) {
    sheet.error.set("");
    // Stored before sent is set, so the confirmation's button finds the id as soon as it is shown.
    sheet.sentID.set(stored->meetupID);
    withAnimation(Animation::easeOut(0.25), [&] { sheet.sent.set(true); });
  } else if (std::holds_alternative<MeetupSendOutcome::Filtered>(outcome.value)) {
    sheet.error.set("The place or the note has words that are not allowed. Please reword it.");
  } else {
    sheet.error.set("Could not send the invitation. Check your connection and try again.");
  }
  // Reached after success and failure alike; without it the guard in send would refuse another
  // try. After a failure sent is still false, so the form stays with its input.
  sheet.sending.set(false);
}

// Checks friends, place and times in that order and shows the message of the first that fails.
// Clashing friends do not stop it: the alert has already asked about them.
void send(const MeetInvite& sheet) {
  const std::shared_ptr<AppModel> model = sheet.weakModel.lock();
  if (!model) return;
  const MeetInviteRules rules = sheet.rules(*model);
  // Goes through the friends store, so chosen ids that are not among the friends drop out here,
  // even if the draft named them.
  const std::vector<Account> chosen = rules.selectedFriends();
  const std::string place = trimmedTitle(sheet.place.get());
  if (chosen.empty()) {
    sheet.error.set("Pick at least one friend to invite.");
    return;
  }
  if (place.empty()) {
    sheet.error.set("Add a place so they know where to go.");
    return;
  }
  if (rules.startMinute() >= rules.endMinute()) {
    sheet.error.set("The end has to be after the start.");
    return;
  }
  // Tested and then set before the task starts, so a second tap during a request sends nothing.
  if (sheet.sending.get()) return;
  sheet.sending.set(true);
  const Date start = rules.meetingStart(model->clock->date());
  // The pickers' dates need not lie on the meeting's day, so the length comes from their clock
  // minutes: 14:00 to 15:30 gives 930 - 840 = 90 minutes, or 5400 seconds added to the start.
  const Date end = start + static_cast<double>((rules.endMinute() - rules.startMinute()) * 60);
  std::vector<std::string> friendIDs;
  for (const Account& account : chosen) friendIDs.push_back(account.id);
  sheet.weakModel.start(deliver(sheet, std::move(friendIDs), place, start, end, trimmedTitle(sheet.note.get())));
}

// The sheet closes first, then the friends screen is asked for the stored invitation. Without an
// id it just closes.
void openSentInvitation(const MeetInvite& sheet) {
  const std::shared_ptr<AppModel> model = sheet.weakModel.lock();
  if (!model) return;
  closeFriendSheet(*model);
  if (const std::optional<std::string>& id = sheet.sentID.get())
    model->showFriends({.mode = FriendsRoute::Mode::invitations, .invitation = *id});
}

// Given rows from listedFriends, the caption appears on chosen friends, since those who are
// neither chosen nor free are not listed.
View friendRow(const MeetInvite& sheet, const MeetInviteRules& rules, const Account& account) {
  Views names{Text(account.name).foregroundStyle(Theme::foregroundColor())};
  if (!rules.isFree(account))
    names.push_back(Text("In class at this time")
                        .font(Font::system(TextStyle::caption))
                        .foregroundStyle(Theme::destructiveColor()));
  Views items{AvatarView(account, 30, AvatarRing::none), VStack(0, HorizontalAlignment::leading, std::move(names)),
              Spacer()};
  if (sheet.selected.get().contains(account.id))
    items.push_back(
        views::Image("checkmark").fontWeight(FontWeight::semibold).foregroundStyle(Theme::shared().accentColor()));
  View label = HStack(12, VerticalAlignment::center, std::move(items));
  label.frame({.maxWidth = infinity});
  View row = Button(std::move(label), [sheet, id = account.id] { sheet.toggle(id); });
  buttonStyle(row, "custom");
  row.id(account.id);
  return row;
}

View form(const MeetInvite& sheet, AppModel& model, bool wide) {
  const MeetInviteRules rules = sheet.rules(model);
  // The closures capture this copy because they run after form has returned, while the parameter
  // is a reference.
  const MeetInvite copy = sheet;
  View placeField = TextField("Coffee shop, library, park\u2026",
                              Binding<std::string>([copy] { return copy.place.get(); },
                                                   [copy](std::string typed) {
                                                     copy.place.set(text::graphemePrefix(typed, placeLimit));
                                                     copy.error.set("");
                                                   }));
  placeField.accessibilityLabel("Place");
  const std::string startTitle = sheet.draft.day ? "Starts \u00B7 " + *sheet.draft.day : "Starts";
  // The picker works in clock texts and the slot holds a date: reading formats it, writing puts
  // the text on the same day. Writing goes through moveStart, not straight into the slot, so that
  // the end follows and clashes are checked.
  View start =
      DatePicker(startTitle,
                 Binding<std::string>([copy] { return clockText(copy.time.get()); },
                                      [copy](std::string clock) { copy.moveStart(atClock(copy.time.get(), clock)); }),
                 DatePickerComponents::hourAndMinute);
  start.tint(Theme::shared().controlTintColor());
  View end =
      DatePicker("Ends",
                 Binding<std::string>([copy] { return clockText(copy.endTime.get()); },
                                      [copy](std::string clock) { copy.moveEnd(atClock(copy.endTime.get(), clock)); }),
                 DatePickerComponents::hourAndMinute);
  end.tint(Theme::shared().controlTintColor());

  Views friendRows;
  const std::vector<Account> listed = rules.listedFriends();
  if (listed.empty()) friendRows.push_back(Text("Nobody is free at this time.").foregroundStyle(Theme::mutedColor()));
  for (const Account& account : listed) friendRows.push_back(friendRow(sheet, rules, account));
  // The hint and the error share the footer, so an error hides the hint until its slot is emptied.
  View footer = sheet.error.get().empty() ? Text("Friends who are free from " + clockText(sheet.time.get()) + " to " +
                                                 clockText(sheet.endTime.get()) + ".")
                                          : Text(sheet.error.get()).foregroundStyle(Theme::destructiveColor());

  View noteField = TextField(
      "Coffee before Stats?",
      Binding<std::string>([copy] { return copy.note.get(); },
                           [copy](std::string typed) { copy.note.set(text::graphemePrefix(typed, noteLimit)); }),
      TextFieldOptions{.lineLimit = 6});
  noteField.accessibilityLabel("Note");

  Views sections{Section(EmptyView(), {std::move(placeField), std::move(start), std::move(end)}),
                 Section(Text("To"), std::move(friendRows), std::move(footer)),
                 Section(Text("Note (optional)"), {std::move(noteField)})};
  // The wide layout gets no toolbar from MeetInviteSheet, so its send button sits in the form; the
  // narrow one has a confirm button in the toolbar instead.
  if (wide) {
    View label = Text("Send invitation").foregroundStyle(Theme::accentForegroundColor());
    label.frame({.maxWidth = infinity});
    View button = adaptiveButtonStyle(Button(std::move(label), [copy] { send(copy); }), ButtonProminence::prominent);
    button.controlSize(ControlSize::large).tint(Theme::shared().controlTintColor());
    View row = GlassRefresh(std::move(button));
    row.listRowBackground(Color::clear());
    sections.push_back(Section(EmptyView(), {std::move(row)}));
  }
  View shown = Form(std::move(sections));
  // A copy, because the first button's action needs the clashing ids even if the slot has been
  // emptied by then.
  std::vector<Account> conflicts = sheet.conflicts.get();
  // Both actions empty the slot, which closes the alert. The first also takes the clashing friends
  // out of the selection; the second leaves them chosen.
  std::vector<DialogButton> buttons{
      {.title = "Don't Invite",
       .role = DialogButton::Role::destructive,
       .action =
           [copy, conflicts] {
             copy.selected.mutate([&](std::set<std::string>& chosen) {
               for (const Account& account : conflicts) chosen.erase(account.id);
             });
             copy.conflicts.set({});
           }},
      {.title = "Invite", .action = [copy] { copy.conflicts.set({}); }},
  };
  // Closing the alert without a button also empties the slot and keeps the selection, just as
  // "Invite" does. The message is built only for a non-empty list, as its wording needs at least
  // one name.
  shown.scrollDismissesKeyboard().alert("Heads up",
                                        Binding<bool>([copy] { return !copy.conflicts.get().empty(); },
                                                      [copy](bool shownNow) {
                                                        if (!shownNow) copy.conflicts.set({});
                                                      }),
                                        std::move(buttons),
                                        conflicts.empty() ? std::string() : rules.conflictMessage(conflicts));
  return shown;
}

// Reads names, place and times back from the slots, which deliver leaves untouched.
View confirmation(const MeetInvite& sheet, AppModel& model) {
  const MeetInviteRules rules = sheet.rules(model);
  std::string names;
  for (const Account& account : rules.selectedFriends()) names += (names.empty() ? "" : ", ") + account.firstName();
  const std::string summary = trimmedTitle(sheet.place.get()) + " \u00B7 " +
                              meetupDayFormatter().format(rules.meetingStart(model.clock->date())) + " \u00B7 " +
                              clockText(sheet.time.get()) + "\u2013" + clockText(sheet.endTime.get()) +
                              ". They can accept or decline from the Invitations tab.";
  const MeetInvite copy = sheet;
  View seeLabel = Text("See invitation").foregroundStyle(Theme::accentForegroundColor());
  View see = adaptiveButtonStyle(Button(std::move(seeLabel), [copy] { openSentInvitation(copy); }),
                                 ButtonProminence::prominent);
  see.controlSize(ControlSize::large).tint(Theme::shared().controlTintColor());
  AppModel* owner = &model;
  View done = buttonStyle(Button("Done", [owner] { closeFriendSheet(*owner); }),
                          TextButtonStyle{.color = Theme::shared().accentColor()});
  done.padding(Edges::bottom, 24);
  View view =
      VStack(0, HorizontalAlignment::center,
             {Spacer(), views::Image("checkmark.circle").font(Font::system(44)).foregroundStyle(Theme::onlineColor()),
              Text("Sent to " + names).font(Font::system(TextStyle::headline)).padding(Edges::top, 12),
              Text(summary)
                  .font(Font::system(TextStyle::subheadline))
                  .foregroundStyle(Theme::mutedColor())
                  .multilineTextAlignment(HorizontalAlignment::center)
                  .padding(Edges::top, 4)
                  .padding(Edges::horizontal, 32),
              Spacer(), GlassRefresh(std::move(see)), std::move(done)});
  // Works with the withAnimation around sent in deliver, so the confirmation fades in over 0.25
  // seconds.
  view.frame({.maxWidth = infinity, .maxHeight = infinity}).transition(Transition::opacity());
  return view;
}

}  // namespace

View MeetInviteSheet(MeetDraft draft) {
  return Component([draft = std::move(draft)](ViewContext& context) {
    AppModel& model = appModel(context);
    // A draft without a time starts at 12:00, and defaultEnd then gives 13:00.
    const Date start = dateOnDayAtClock(draft.time.value_or("12:00"));
    // The values beside the names are starting values. The draft's friends go into a set, so a
    // repeated id counts once.
    const MeetInvite sheet{
        .weakModel = model.weak_from_this(),
        .draft = draft,
        .place = context.state("place", std::string()),
        .time = context.state("time", start),
        .endTime = context.state("endTime", MeetInviteRules::defaultEnd(start)),
        .selected = context.state("selected", std::set<std::string>(draft.friendIDs.begin(), draft.friendIDs.end())),
        .note = context.state("note", std::string()),
        .error = context.state("error", std::string()),
        .sent = context.state("sent", false),
        .sending = context.state("sending", false),
        .sentID = context.state("sentID", std::optional<std::string>()),
        .conflicts = context.state("conflicts", std::vector<Account>())};
    const bool wide = context.environment().isWide;
    View content = sheet.sent.get() ? confirmation(sheet, model) : form(sheet, model, wide);
    if (wide) return content;
    AppModel* owner = &model;
    content.navigationTitle("Invite to meet")
        .toolbarItem(View::ToolbarPlacement::cancellation, closeToolbarItem([owner] { closeFriendSheet(*owner); }));
    // Once sent, the confirm button is left out, so the same meetup cannot be sent again from the
    // toolbar.
    if (!sheet.sent.get()) {
      View confirm = QuorConfirmButton([sheet] { send(sheet); });
      confirm.tint(Theme::shared().controlTintColor());
      content.toolbarItem(View::ToolbarPlacement::confirmation, std::move(confirm));
    }
    return NavigationStack(std::move(content));
  });
}

}  // namespace quorvel
