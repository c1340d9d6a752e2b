/*
 * Builds one friend's sheet from the directory's account and four pieces of view state: the
 * weekday, two confirmation flags and the report target. The buttons only set state; removing and
 * blocking happen in the actions of the dialogs attached to the list. The weekday starts at 0 and
 * is set to today when the list appears, while a task refreshes the friends. Removing and blocking
 * both close the sheet through closeFriendSheet.
 */
#include "screens/17-friend-sheets/friend_detail_sheet.h"

#include "app/model/app_model.h"
#include "app/model/app_model_key.h"
#include "app/model/weak_app_model.h"
#include "model/app_clock.h"
#include "model/friend_directory.h"
#include "model/friends_store.h"
#include "model/weekday.h"
#include "platform/graphics/system_colors.h"
#include "platform/runtime/task.h"
#include "platform/time/calendar.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"
#include "screens/16-friends/block_user_task.h"
#include "screens/17-friend-sheets/friend_day_grid.h"
#include "screens/17-friend-sheets/friend_sheet_close.h"
#include "screens/17-friend-sheets/report_sheet.h"
#include "ui/kit/avatar_view.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

namespace {

// The ids are weekday indexes written as text, Monday being 0. They must stay numeric, because the
// picker's binding parses them with std::stoi.
const std::vector<PickerOption> dayOptions = {{"0", "Mon"}, {"1", "Tue"}, {"2", "Wed"}, {"3", "Thu"},
                                              {"4", "Fri"}, {"5", "Sat"}, {"6", "Sun"}};

// Paused is tested first because it overrides the sharing level: a paused friend with a full
// schedule still reads "Paused sharing".
std::string sharingText(const Account& account) {
  if (account.paused) return "Paused sharing";
  return account.fullSchedule ? "Shares full schedule" : "Shares free time only";
}

// The locked pointer lives through the await, so the model stays alive until the refresh is done.
// If the model is already gone, nothing happens.
Awaitable<void> refreshOnce(std::weak_ptr<AppModel> weakModel) {
  if (const std::shared_ptr<AppModel> model = weakModel.lock()) co_await model->refreshFriends();
}

View headerCard(const Account& account) {
  View card = HStack(12, VerticalAlignment::center, {
      AvatarView(account, 44, AvatarRing::none),
      VStack(2, HorizontalAlignment::leading, {
          Text(account.name),
          Text(sharingText(account)).font(Font::system(TextStyle::subheadline)).foregroundStyle(Theme::mutedColor()),
      }),
      Spacer(),
  });
  card.padding(EdgeInsets{14, 20, 14, 20}).background(tertiarySystemFill(), Shape::roundedRectangle(26));
  card.listRowInsets({}).listRowBackground(Color::clear());
  return card;
}

View fullWidth(View button) {
  button.frame({.maxWidth = infinity});
  return button;
}

}  // namespace

View FriendDetailSheet(std::string friendID) {
  return Component([friendID = std::move(friendID)](ViewContext& context) {
    AppModel& model = appModel(context);
    // Monday is only a placeholder until onAppear puts in the clock's weekday.
    const State<int> day = context.state("day", 0);
    const State<bool> confirm = context.state("confirm", false);
    const State<bool> blockConfirm = context.state("blockConfirm", false);
    const State<std::optional<ReportTarget>> report = context.state("report", std::optional<ReportTarget>());
    model.friends.state();
    // The local copy is rebuilt with the sheet, so a changed account reaches the header, the grid
    // and the footer together.
    const Account account = model.friendDirectory().account(friendID);
    const std::string first = account.firstName();
    AppModel* owner = &model;
    const WeakAppModel weakModel(model);

    // The picker works with text and the state with a number, so the binding converts both ways:
    // choosing "Wed" delivers "2" and stores 2, which the grid below takes as its day.
    View picker = Picker("Day",
                         Binding<std::string>([day] { return std::to_string(day.get()); },
                                              [day](std::string value) { day.set(std::stoi(value)); }),
                         dayOptions);
    picker.controlSize(ControlSize::large).listRowInsets({}).listRowBackground(Color::clear());

    View grid = FriendDayGrid{.account = account, .day = day.get()}.body(model);
    grid.listRowInsets(EdgeInsets{14, 0, 4, 0}).listRowBackground(Color::clear()).listRowSeparatorHidden();
    View footer = Text(account.paused ? first + " paused sharing, so their schedule is hidden for now."
                                      : "Dashed blocks are times you are both free.");

    // The handlers run after this build has returned, so they capture copies of the id and the
    // name, not references to the local account.
    const std::string id = account.id;
    const std::string name = account.name;
    View list = List({
        Section(EmptyView(), {headerCard(account)}),
        Section(EmptyView(), {std::move(picker)}),
        Section(EmptyView(), {std::move(grid)}, std::move(footer)),
        Section(EmptyView(), {
            fullWidth(Button(
                "Remove Friend", [confirm] { confirm.set(true); }, ButtonRole::destructive)),
            fullWidth(Button("Report", [report, id, name] { report.set(ReportTarget::person(id, name)); })),
            fullWidth(Button(
                "Block", [blockConfirm] { blockConfirm.set(true); }, ButtonRole::destructive)),
        }),
    });
    // Both dialogs hang on the list and open through their flags, so a tap on "Remove Friend" or
    // "Block" changes nothing until it is confirmed.
    list.confirmationDialog(
            "Remove " + first + "?", confirm.binding(),
            {{.title = "Remove Friend",
              .role = DialogButton::Role::destructive,
              .action =
                  [owner, id] {
                    // The friend is removed by the copied id, then the sheet closes, as its
                    // subject is no longer a friend.
                    owner->friends.remove(id);
                    closeFriendSheet(*owner);
                  }},
             {.title = "Cancel", .role = DialogButton::Role::cancel, .action = [] {}}},
            "You will stop seeing each other's schedules, and you will disappear from each other's friends lists.")
        .confirmationDialog(
            "Block " + first + "?", blockConfirm.binding(), blockConfirmationActions([owner, weakModel, id, name] {
              // The sheet closes first and the block runs as a task started through weakModel. It
              // is not a task of this list, which is on its way out by then.
              closeFriendSheet(*owner);
              weakModel.start(blockPerson(weakModel, id, name));
            }),
            blockConfirmationMessage("You will stop being friends and " + first +
                                     " will not be able to send you friend requests. You can unblock them in your "
                                     "profile."));
    // Setting `report` presents the report sheet over this one. ReportTarget::person makes a new
    // id on each call, so reporting the same person again is a new presentation.
    reportSheet(list, report);
    // Runs on appearing and not in each build; setting the day during a build would undo the
    // student's choice in the picker.
    list.onAppear([owner, day] { day.set(weekdayIndex(Calendar::current().weekday(owner->clock->date()))); })
        .task([weakModel] { return refreshOnce(weakModel); });
    // In a wide layout the list goes back without its own title and close button.
    if (context.environment().isWide) return list;
    list.navigationTitle(account.name).toolbarItem(View::ToolbarPlacement::cancellation, closeToolbarItem([owner] {
                                                     closeFriendSheet(*owner);
                                                   }));
    return NavigationStack(std::move(list));
  });
}

}  // namespace quorvel
