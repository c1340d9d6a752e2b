/*
 * Blocks people by e-mail address and lists those already blocked, each with a button to unblock.
 * `submit` checks the form and marks it as working, then `blockAddress` asks the app model and
 * writes the result back into the same form states. The list is not part of that state: each draw
 * reads it from the model, and a task asks the model to refresh it when the sheet comes up. Wide
 * layouts get the bare list, others a navigation bar with a close button.
 */
#include "screens/17-friend-sheets/blocked_users_sheet.h"

#include "app/model/app_model.h"
#include "app/model/app_model_key.h"
#include "app/model/weak_app_model.h"
#include "platform/graphics/system_colors.h"
#include "platform/runtime/task.h"
#include "platform/text/splitting.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"
#include "screens/16-friends/block_user_task.h"
#include "screens/17-friend-sheets/friend_sheet_close.h"
#include "screens/18-meetups/account_for_user.h"
#include "ui/kit/avatar_view.h"
#include "ui/kit/sheet_buttons.h"
#include "ui/theme/email_address.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

namespace {

constexpr std::string_view sampleAddress = "name@example.com";

// The form's state handles, copied into tasks and actions; copies share the same underlying
// states.
struct Blocked {
  WeakAppModel weakModel;
  State<std::string> email;
  State<std::optional<std::string>> message;
  State<bool> working;
  State<bool> emailFocused;

  // Trims for use only and leaves the field as typed. Text made of spaces alone therefore counts
  // as empty and cannot be sent.
  std::string address() const { return text::trimmed(email.get(), text::TrimSet::whitespaceAndNewlines); }
  // Does not look at the form of the address: "abc" enables the button, and `submit` then answers
  // with a message, which tells the person more than a dead button would.
  bool canBlock() const { return !address().empty() && !working.get(); }
};

// Words for the outcomes that leave the form open. `blocked` is listed so that the switch names
// every case handled here, but `blockAddress` deals with it before calling; `failed` falls through
// to the general text at the end.
std::string outcomeMessage(BlockEmailOutcome outcome) {
  switch (outcome) {
    case BlockEmailOutcome::invalidEmail: return "Enter a valid email address.";
    case BlockEmailOutcome::ownEmail: return "That is your own email address.";
    case BlockEmailOutcome::limit: return "You have blocked too many addresses. Unblock some first.";
    case BlockEmailOutcome::blocked:
    case BlockEmailOutcome::failed: break;
  }
  return "Could not block it. Check your connection and try again.";
}

Awaitable<void> blockAddress(Blocked sheet, std::string address) {
  const std::shared_ptr<AppModel> model = sheet.weakModel.lock();
  if (!model) co_return;
  const BlockEmailOutcome outcome = co_await model->blockEmail(std::move(address));
  // Lowered before the outcome is looked at, so both paths leave the form usable. Success empties
  // the field and gives up the focus; otherwise the typed address stays, ready to be corrected or
  // sent again.
  sheet.working.set(false);
  if (outcome == BlockEmailOutcome::blocked) {
    sheet.email.set("");
    sheet.emailFocused.set(false);
    model->flashToast("Blocked", 2.4);
    co_return;
  }
  sheet.message.set(outcomeMessage(outcome));
}

// The keyboard's done key calls this directly, so the empty and working tests are made here and
// not left to the button.
void submit(const Blocked& sheet) {
  const std::string address = sheet.address();
  if (address.empty() || sheet.working.get()) return;
  if (!isValidEmail(address)) {
    sheet.message.set("Enter a valid email address.");
    return;
  }
  // The old message goes first, so an earlier error is not shown beside a new attempt. `working`
  // is set before the task starts, so a second submit in the meantime returns early.
  sheet.message.set(std::nullopt);
  sheet.working.set(true);
  sheet.weakModel.start(blockAddress(sheet, address));
}

Awaitable<void> refreshBlocked(std::weak_ptr<AppModel> weakModel) {
  // The locked pointer lives for the whole `if` statement, so the model stays alive until the
  // awaited refresh is done. If the model is already gone, the task simply ends.
  if (const std::shared_ptr<AppModel> model = weakModel.lock()) co_await model->refreshBlocked();
}

View blockSection(const Blocked& sheet) {
  View field = TextField("", sheet.email.binding(),
                         TextFieldOptions{.keyboard = TextFieldOptions::Keyboard::email,
                                          .capitalization = TextFieldOptions::Capitalization::never,
                                          .autocorrection = false,
                                          .submitLabel = "done"});
  field.accessibilityLabel("Email address").focused(sheet.emailFocused.binding()).onSubmit([sheet] { submit(sheet); });
  // The sample is hidden, not removed, once something is typed: a field whose views around it
  // change is drawn as a new field, and would lose its focus and what it was being sent.
  View sample = Text(std::string(sampleAddress));
  // Taps pass through the sample to the field beneath, and accessibility skips it because the
  // field has its own label.
  sample.foregroundStyle(Theme::mutedColor())
      .opacity(sheet.email.get().empty() ? 1 : 0)
      .allowsHitTesting(false)
      .accessibilityHidden();
  // Laid on before the padding is added, so the sample begins where the typed text begins and both
  // are moved in by the same 16.
  field.overlay(std::move(sample), Alignment::leading());
  field.padding(Edges::horizontal, 16)
      .frame({.height = 50})
      .background(secondarySystemGroupedBackground(), Shape::capsule());

  // A value for this draw, used only for colours. The action below asks again at the moment of the
  // tap, when the text or `working` may have changed.
  const bool canBlock = sheet.canBlock();
  View controlLabel = Text(sheet.working.get() ? "Blocking\u2026" : "Block");
  controlLabel.fontWeight(FontWeight::semibold)
      .foregroundStyle(canBlock ? DynamicColor(Color::white()) : Theme::mutedColor())
      .padding(Edges::horizontal, 22)
      .frame({.height = 50})
      .background(canBlock ? Theme::destructiveColor() : secondarySystemGroupedBackground(), Shape::capsule());
  View control = Button(std::move(controlLabel), [sheet] {
    if (sheet.canBlock()) submit(sheet);
  });
  buttonStyle(control, "custom");
  // Keeps the spoken name the same while the visible text changes to "Blocking…".
  control.accessibilityLabel("Block");

  View row = HStack(10, VerticalAlignment::center, {std::move(field), std::move(control)});
  row.listRowInsets({}).listRowBackground(Color::clear());
  // The message takes the place of the hint. Typing does not remove it; the next submit that
  // passes the address check does.
  View footer = sheet.message.get()
                    ? Text(*sheet.message.get()).foregroundStyle(Theme::destructiveColor())
                    : Text("Works even if that person has no account yet: they will be blocked as soon as they join.");
  return Section(Text("Block an email address"), {std::move(row)}, std::move(footer));
}

// An entry can be an account or just an address. Accounts get their avatar, the others an envelope
// in a circle of the same 36 by 36 size, so that the texts line up.
View blockedRow(const WeakAppModel& weakModel, const BlockedUser& user) {
  View leading;
  if (user.isAccount) {
    leading = AvatarView(accountForUser(user.id, user.name), 36, AvatarRing::none);
  } else {
    leading = views::Image("envelope.fill").font(Font::system(14, FontWeight::semibold));
    leading.foregroundStyle(Theme::mutedColor())
        .frame({.width = 36, .height = 36})
        .background(Theme::elevatedColor(), Shape::circle());
  }
  // The user is copied into the action because the reference points into the model's list, which
  // can change before the tap.
  View unblockButton = Button("Unblock", [weakModel, user] { weakModel.start(unblockUserTask(weakModel, user)); });
  buttonStyle(unblockButton, "bordered");
  unblockButton.controlSize(ControlSize::small);
  // Shows the e-mail address when the entry has one and the name otherwise.
  View row = HStack(
      12, VerticalAlignment::center,
      {std::move(leading), Text(user.email.value_or(user.name)).lineLimit(1), Spacer(8), std::move(unblockButton)});
  row.id(user.id);
  return row;
}

}  // namespace

View BlockedUsersSheet() {
  return Component([](ViewContext& context) {
    AppModel& model = appModel(context);
    const Blocked sheet{.weakModel = model.weak_from_this(),
                        .email = context.state("email", std::string()),
                        .message = context.state("message", std::optional<std::string>()),
                        .working = context.state("working", false),
                        .emailFocused = context.state("emailFocused", false)};
    Views rows;
    const std::vector<BlockedUser>& blocked = model.blocked.get();
    if (blocked.empty()) {
      rows.push_back(Text("Nobody blocked").foregroundStyle(Theme::mutedColor()));
    } else {
      for (const BlockedUser& user : blocked) rows.push_back(blockedRow(sheet.weakModel, user));
    }
    View list = List(
        {blockSection(sheet),
         Section(
             Text("Blocked"), std::move(rows),
             Text(
                 "They cannot send you friend requests. If you are both in a meetup, you will see a warning on it."))});
    // The refresh task gets only the weak handle, so waiting to run does not keep the model alive.
    const WeakAppModel weakModel = sheet.weakModel;
    list.task([weakModel] { return refreshBlocked(weakModel); });
    if (context.environment().isWide) return list;
    AppModel* owner = &model;
    list.navigationTitle("Blocked users").toolbarItem(View::ToolbarPlacement::cancellation, QuorCloseButton([owner] {
                                                        closeFriendSheet(*owner);
                                                      }));
    return NavigationStack(std::move(list));
  });
}

}  // namespace quorvel
