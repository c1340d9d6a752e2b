// The parts of the friends screen that act on one person or on the student's sharing:
// the incoming request cards with their menu and block confirmation, the friend rows
// with what each friend is doing now, the sent invitations, and the sharing settings.
#include "app/model/app_model.h"
#include "model/app_clock.h"
#include "model/free_time.h"
#include "model/friend_directory.h"
#include "model/friends_store.h"
#include "model/weekday.h"
#include "platform/runtime/task.h"
#include "platform/time/calendar.h"
#include "platform/ui/view/views.h"
#include "screens/16-friends/block_user_task.h"
#include "screens/16-friends/friends_screen_parts.h"
#include "ui/kit/avatar_view.h"
#include "ui/kit/bar_segmented.h"
#include "ui/kit/button_styles.h"
#include "ui/kit/inset_group.h"
#include "ui/kit/row_divider.h"
#include "ui/kit/section_label.h"
#include "ui/kit/toggle_row.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

namespace {

// The numbers are the values that sharingSection maps to and from the share mode, so both places
// have to change together.
const std::vector<std::pair<std::int64_t, std::string>> shareModeOptions = {{0, "Free time only"},
                                                                            {1, "Full schedule"}};

// Callers pass lambdas that capture their locals by reference, so the change has to run before
// withAnimation returns and must not be stored.
void springed(const std::function<void()>& change) { withAnimation(Animation::spring(0.5, 0.85), change); }

// Takes its arguments by value, since the task outlives the dialog button that started it.
Awaitable<void> blockInBackground(std::weak_ptr<AppModel> model, std::string id, std::string name) {
  co_await blockUserTask(std::move(model), std::move(id), std::move(name));
}

// The pause is checked before the slots are read, so nothing of a paused friend's schedule reaches
// the row. The slots and the weekday come from the same day of the model's clock and cannot
// disagree around midnight.
Availability availability(const AppModel& model, const Account& account, int minuteNow) {
  if (account.paused) return {.free = false, .text = "Not sharing right now"};
  const Date day = model.clock->dayStart(0);
  return availabilityNow(effectiveSlots(account, day), weekdayIndex(Calendar::current().weekday(day)), minuteNow);
}

// One sharing toggle: the whole changed state goes through the store's setter.
Binding<bool> sharingFlag(FriendsStore* store, bool FriendsState::* flag) {
  // The pointer to member picks the field, which lets one function serve both toggles of the
  // sharing section.
  return Binding<bool>([store, flag] { return store->state().*flag; },
                       [store, flag](bool value) {
                         // Copied when the toggle is tapped, not when the row is built, so that
                         // other settings changed in between keep their new values.
                         FriendsState changed = store->state();
                         changed.*flag = value;
                         store->setState(std::move(changed));
                       });
}

}  // namespace

// Both entries only write view state: the report target, and the person whose block has to be
// confirmed. Nothing is sent from here. The state handles are copied into locals so that the
// closures do not depend on this object.
Views FriendsScreenParts::rowMenu(const Account& account) const {
  const State<std::optional<ReportTarget>> reporting = report;
  const State<std::optional<Account>> blocking = blockTarget;
  return {
      Button(Label("Report", "flag"),
             [reporting, account] { reporting.set(ReportTarget::person(account.id, account.name)); }),
      Button(
          Label("Block", "hand.raised"), [blocking, account] { blocking.set(account); }, ButtonRole::destructive),
  };
}

View FriendsScreenParts::requestRow(const Account& account) const {
  const State<std::optional<Account>> blocking = blockTarget;
  const std::string first = account.firstName();
  View menuLabel = views::Image("ellipsis").font(Font::system(16, FontWeight::semibold));
  menuLabel.foregroundStyle(Theme::mutedColor()).frame({.width = 36, .height = 36});
  View menu = Menu(std::move(menuLabel), rowMenu(account));
  // All request rows share one block target, so each dialog compares the id with its own. With two
  // requests open, choosing "Block" on the second sets its account, and only that row's getter
  // gives true; without the comparison every row would ask.
  const Binding<bool> confirming([blocking, id = account.id] { return blocking.get() && blocking.get()->id == id; },
                                 [blocking](bool shown) {
                                   // Only closing is handled here, since the menu entry opens the
                                   // dialog by setting the target. Clearing it lets the same
                                   // person be chosen again.
                                   if (!shown) blocking.set(std::nullopt);
                                 });
  // The confirmation outlives this call, so it captures the weak model and plain strings instead
  // of the account or this object.
  const WeakAppModel weakModel = model;
  menu.accessibilityLabel("More options")
      .confirmationDialog(
          "Block " + first + "?", confirming,
          blockConfirmationActions([weakModel, id = account.id, name = account.name] {
            weakModel.start(blockInBackground(weakModel, id, name));
          }),
          blockConfirmationMessage(first + " will not be able to send you friend requests. You can unblock them in "
                                           "your profile."));
  // One text with two runs, so that the name and the sentence wrap together as a single paragraph.
  View text = Text({TextRun{.text = account.name, .weight = FontWeight::semibold},
                    TextRun{.text = " wants to share schedules with you"}});
  text.font(Font::system(TextStyle::body));
  return HStack(12, VerticalAlignment::center,
                {AvatarView(account, 44, AvatarRing::none), std::move(text), Spacer(0), std::move(menu)});
}

// The buttons hold a plain pointer to the store inside the model, so they may be used only while
// the model lives. They capture the id by value, because the caller's string may be gone by the
// time of a tap.
View FriendsScreenParts::requestActions(const std::string& id) const {
  FriendsStore* store = &model->friends;
  View accept = buttonStyle(Button("Accept", [store, id] { springed([&] { store->accept(id); }); }),
                            PrimaryButtonStyle{.minHeight = 44, .fullWidth = true});
  View decline = buttonStyle(Button("Decline", [store, id] { springed([&] { store->decline(id); }); }),
                             TextButtonStyle{.color = Theme::mutedColor(), .fullWidth = true});
  return HStack(8, VerticalAlignment::center, {std::move(accept), std::move(decline)});
}

// Builds a row from the account as the directory has it at this render; the index serves only to
// leave the divider off the first row. The minute is passed in by the caller, while the day comes
// from the model's clock in availability, so the two have to belong to the same moment.
View FriendsScreenParts::friendRow(std::size_t index, const std::string& id, int minuteNow) const {
  const Account account = model->friendDirectory().account(id);
  const Availability now = availability(*model, account, minuteNow);
  Views status;
  // The dot stands for free alone. Busy and paused friends get the text without it.
  if (now.free) {
    View dot = Circle().fill(Theme::onlineColor());
    dot.frame({.width = 8, .height = 8});
    status.push_back(std::move(dot));
  }
  status.push_back(Text(now.text)
                       .font(Font::system(TextStyle::footnote).weight(FontWeight::medium))
                       .foregroundStyle(Theme::mutedColor()));
  View label = HStack(12, VerticalAlignment::center, {
      AvatarView(account, 40, AvatarRing::none),
      VStack(0, HorizontalAlignment::leading, {
          Text(account.name).font(Font::system(TextStyle::body).weight(FontWeight::semibold)),
          HStack(6, VerticalAlignment::center, std::move(status)),
      }),
      Spacer(0),
      views::Image("chevron.right").font(Font::system(14, FontWeight::semibold)).foregroundStyle(Theme::mutedColor()),
  });
  label.foregroundStyle(Theme::foregroundColor())
      .padding(EdgeInsets{12, 16, 12, 16})
      .frame({.maxWidth = infinity, .minHeight = 64, .alignment = Alignment::leading()})
      .background(Color::clear());
  const WeakAppModel owner = model;
  View button = buttonStyle(
      Button(std::move(label), [owner, id] { owner->presentSheet(AppSheet{AppSheet::FriendDetail{.friendID = id}}); }),
      PressStyle{});
  // Joins the avatar, name and status into one element for assistive technology, so the row is met
  // as a single button.
  button.accessibilityCombine();
  if (index == 0) return button;
  // The divider starts where the name does: 16 of padding, 40 of avatar and 12 of spacing make 68.
  return VStack(0, HorizontalAlignment::leading, {RowDivider(68), std::move(button)});
}

View FriendsScreenParts::pendingRow(std::size_t index, const std::string& id) const {
  const Account account = model->friendDirectory().account(id);
  // The address comes first, then the name. The last choice keeps the sentence whole when the
  // account has neither.
  const std::string who = !account.email.empty() ? account.email : !account.name.empty() ? account.name : "a friend";
  FriendsStore* store = &model->friends;
  View cancel = buttonStyle(Button("Cancel", [store, id] { springed([&] { store->cancel(id); }); }),
                            TextButtonStyle{.color = Theme::shared().accentColor(), .fullWidth = false});
  cancel.font(Font::system(TextStyle::footnote).weight(FontWeight::semibold));
  // The text is held to one line, so a long address is cut short instead of making the row taller.
  View row = HStack(12, VerticalAlignment::center, {
      Text("Invitation sent to " + who).font(Font::system(TextStyle::footnote).weight(FontWeight::medium)).lineLimit(1),
      Spacer(0),
      std::move(cancel),
  });
  row.padding(EdgeInsets{0, 16, 0, 8}).frame({.maxWidth = infinity, .minHeight = 56});
  if (index == 0) return row;
  // Here the divider is inset by 16, the row's own leading padding, as there is no avatar to
  // clear.
  return VStack(0, HorizontalAlignment::leading, {RowDivider(16), std::move(row)});
}

View FriendsScreenParts::sharingSection() const {
  FriendsStore* store = &model->friends;
  // This reference is read only while the section is built. The closures below capture the store
  // pointer and so work on the state as it is at the tap.
  const FriendsState& state = store->state();
  // The bar works with numbers, so the mode is translated both ways: full is shown as 1, and any
  // value other than 0 is stored as full.
  View bar =
      BarSegmented("What friends can see", shareModeOptions, state.shareMode == FriendsState::ShareMode::full ? 1 : 0,
                   SegmentLock::open, std::nullopt, [store](std::int64_t value) {
                     store->mutateState([value](FriendsState& changed) {
                       changed.shareMode = value != 0 ? FriendsState::ShareMode::full : FriendsState::ShareMode::free;
                     });
                   });
  bar.frame({.height = 48}).offset(0, 7);
  View choice = VStack(10, HorizontalAlignment::leading, {
      Text("What friends can see").font(Font::system(TextStyle::body).weight(FontWeight::medium)),
      std::move(bar),
      Text("By default, friends only see when you are free, not which classes you take.")
          .font(Font::system(TextStyle::footnote))
          .foregroundStyle(Theme::mutedColor()),
  });
  choice.padding(EdgeInsets{14, 16, 14, 16});
  View group = InsetGroup({
      std::move(choice),
      RowDivider(16),
      ToggleRow(
          "Let friends know when we're in the same class",
          "Works even if you only share your free time. It also lets friends who have exactly this class know when you "
          "cancel it or move it.",
          sharingFlag(store, &FriendsState::sameClass)),
      RowDivider(16),
      ToggleRow("Pause sharing", std::nullopt, sharingFlag(store, &FriendsState::paused)),
  });
  group.padding(Edges::horizontal, 20);
  View label = SectionLabel("Sharing");
  label.padding(Edges::top, 24).padding(Edges::horizontal, 4);
  return VStack(0, HorizontalAlignment::center, {std::move(label), std::move(group)});
}

}  // namespace quorvel
