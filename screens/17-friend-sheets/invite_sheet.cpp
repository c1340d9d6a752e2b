/*
 * Shows a form for one e-mail address, sends it through the app model and swaps the form for a
 * result step. Everything hangs on one phase slot: send moves it from idle to sending and starts
 * the invite coroutine, which ends in sent, in noAccount or back in idle with a message, and
 * InviteSheet picks the sections from it. Views, closures and the coroutine work on copies of one
 * Invite handle over the same state slots. After a change of phase or message, updateHeight has to
 * run so that the height in the app model follows.
 */
#include "screens/17-friend-sheets/invite_sheet.h"

#include <variant>

#include "app/model/app_model.h"
#include "app/model/app_model_key.h"
#include "app/model/weak_app_model.h"
#include "platform/graphics/system_colors.h"
#include "platform/runtime/pause.h"
#include "platform/runtime/task.h"
#include "platform/text/case_mapping.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"
#include "screens/17-friend-sheets/friend_sheet_close.h"
#include "ui/kit/button_styles.h"
#include "ui/theme/email_address.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

namespace {

constexpr double sentCloseDelay = 1.6;

// The step the sheet is on, with the data that step shows. The fields below kind are filled in the
// phases marked beside them and keep their defaults otherwise, so check kind before reading them.
struct InvitePhase {
  enum class Kind { sent, noAccount, idle, sending };
  Kind kind = Kind::idle;
  std::string name{};      // `sent`
  std::string address{};   // `noAccount`
  bool contacted = false;  // `noAccount`

  friend bool operator==(const InvitePhase&, const InvitePhase&) = default;
};

// The validity check and the address sent both go through here, so what is checked is what is
// sent. The field itself keeps the text as typed.
std::string normalised(const std::string& typed) { return text::lowercased(trimmedEmail(typed)); }

// Passed by value into closures and the coroutine. It refers to the model weakly, so holding a
// copy does not by itself keep the model alive.
struct Invite {
  WeakAppModel weakModel;
  State<std::string> email;
  State<std::optional<std::string>> message;
  State<InvitePhase> phase;
  State<bool> focused;
  // A shared flag, not a plain bool: copies of the handle point at the same value, so the waiting
  // coroutine sees the false that onDisappear writes.
  std::shared_ptr<bool> onScreen;

  // Reads the phase and message slots as they are now, so call it after setting them, not before.
  void updateHeight() const {
    if (const std::shared_ptr<AppModel> model = weakModel.lock()) {
      const InvitePhase::Kind kind = phase.get().kind;
      // Idle and sending set neither of the first two flags and so share a height: 190, or 215
      // while there is a message.
      model->inviteSheetHeight.set(inviteSheetHeight({.sent = kind == InvitePhase::Kind::sent,
                                                      .noAccount = kind == InvitePhase::Kind::noAccount,
                                                      .hasMessage = message.get().has_value()}));
    }
  }
};

// Takes the sheet by value because it runs on after send has returned; a reference could dangle
// across the awaits.
Awaitable<void> invite(Invite sheet) {
  {
    // This strong pointer keeps the model alive during the request and is dropped where the block
    // ends.
    const std::shared_ptr<AppModel> model = sheet.weakModel.lock();
    if (!model) co_return;
    // The field is disabled while sending, so the address read again for the noAccount step is the
    // one requested here.
    const InviteOutcome outcome = co_await model->inviteByEmail(normalised(sheet.email.get()));
    if (const auto* failed = std::get_if<InviteOutcome::Failed>(&outcome.value)) {
      // The typed address stays in its slot, so after a failure the user can send it again without
      // retyping.
      sheet.message.set(failed->message);
      sheet.phase.set({.kind = InvitePhase::Kind::idle});
      sheet.updateHeight();
      co_return;
    }
    if (const auto* waiting = std::get_if<InviteOutcome::NoAccount>(&outcome.value)) {
      sheet.phase.set({.kind = InvitePhase::Kind::noAccount,
                       .address = normalised(sheet.email.get()),
                       .contacted = waiting->contacted});
      sheet.updateHeight();
      co_return;
    }
    // What is left has to be Sent: std::get throws std::bad_variant_access for another
    // alternative, so a new outcome needs its own branch above this line.
    sheet.phase.set({.kind = InvitePhase::Kind::sent, .name = std::get<InviteOutcome::Sent>(outcome.value).name});
    sheet.updateHeight();
  }
  // The pause before closing is the sheet's own: it does not keep the model.
  // A cancelled wait looks at the phase at once.
  co_await pause(sentCloseDelay);
  // The model may have gone during the wait, so it is locked afresh. closeFriendSheet is given the
  // model and not this sheet, so the flag is tested first: a sheet the user has already dismissed
  // must not trigger another close.
  const std::shared_ptr<AppModel> model = sheet.weakModel.lock();
  if (model && *sheet.onScreen && sheet.phase.get().kind == InvitePhase::Kind::sent) closeFriendSheet(*model);
}

// Runs from the button and from the keyboard's submit. The button is disabled for an invalid
// address, so the message below is there for submit.
void send(const Invite& sheet) {
  if (sheet.phase.get().kind == InvitePhase::Kind::sending) return;
  if (!isValidEmail(normalised(sheet.email.get()))) {
    sheet.message.set("Enter a valid email address.");
    sheet.updateHeight();
    return;
  }
  sheet.message.set(std::nullopt);
  // Set before the task starts, so that a second submit meets the guard at the top and no second
  // request goes out.
  sheet.phase.set({.kind = InvitePhase::Kind::sending});
  sheet.updateHeight();
  sheet.weakModel.start(invite(sheet));
}

// Builds the step for idle and sending alike; while sending, the field and the button are
// disabled.
Views inputSections(const Invite& sheet) {
  const bool sending = sheet.phase.get().kind == InvitePhase::Kind::sending;
  const bool valid = isValidEmail(normalised(sheet.email.get()));
  const bool focused = sheet.focused.get();
  const State<std::string> email = sheet.email;
  const State<std::optional<std::string>> message = sheet.message;
  // Edits go through this binding so that they also remove a stale error, which takes the height
  // from 215 back to 190.
  const Binding<std::string> typed([email] { return email.get(); },
                                   [sheet](std::string text) {
                                     sheet.email.set(std::move(text));
                                     sheet.message.set(std::nullopt);
                                     sheet.updateHeight();
                                   });
  View field = TextField("Email", typed,
                         TextFieldOptions{.keyboard = TextFieldOptions::Keyboard::email,
                                          .contentType = "email",
                                          .capitalization = TextFieldOptions::Capitalization::never,
                                          .autocorrection = false,
                                          .submitLabel = "send",
                                          .placeholderColor = Theme::mutedColor()});
  field.font(Font::system(TextStyle::body))
      .focused(sheet.focused.binding())
      .onSubmit([sheet] { send(sheet); })
      .disabled(sending);
  Views capsuleItems{
      views::Image("envelope").font(Font::system(15, FontWeight::medium)).foregroundStyle(Theme::mutedColor()),
      std::move(field)};
  if (!email.get().empty()) {
    View clear = Button(
        views::Image("xmark.circle.fill").font(Font::system(16)).foregroundStyle(Theme::mutedColor().opacity(0.7)),
        // Clearing is an edit like any other: it takes the error with it.
        [typed] { typed.set(""); });
    buttonStyle(clear, "custom");
    clear.accessibilityLabel("Clear");
    capsuleItems.push_back(std::move(clear));
  }
  View capsule = HStack(8, VerticalAlignment::center, std::move(capsuleItems));
  // The animation is given a string that differs between focused and unfocused, which ties it to
  // focus and not to the typed text.
  capsule.padding(Edges::horizontal, 14)
      .frame({.height = 42})
      .background(secondarySystemGroupedBackground(), Shape::capsule())
      .overlay(Capsule().strokeBorder(
          focused ? Fill(Theme::shared().accentColor().opacity(0.7)) : Fill(Theme::borderColor()),
          StrokeStyle{.width = focused ? 1.5 : 1.0}))
      .animation(Animation::easeOut(0.15), focused ? "focused" : "");
  // Spinner and icon share the 42 by 42 frame set below, so the circle keeps its size when one
  // replaces the other.
  View content = sending ? ProgressView().controlSize(ControlSize::small).tint(Theme::accentForegroundColor())
                         : views::Image("paperplane.fill").font(Font::system(16, FontWeight::semibold));
  content.foregroundStyle(valid ? Theme::accentForegroundColor() : Theme::mutedColor())
      .frame({.width = 42, .height = 42})
      .background(valid ? Theme::shared().accentColor() : tertiarySystemFill(), Shape::circle())
      .animation(Animation::easeOut(0.15), valid ? "valid" : "");
  View button = buttonStyle(Button(std::move(content), [sheet] { send(sheet); }), PressStyle{});
  button.accessibilityLabel("Send invitation").disabled(!valid || sending);
  View row = HStack(10, VerticalAlignment::center, {std::move(capsule), std::move(button)});
  row.listRowBackground(Color::clear()).listRowInsets(EdgeInsets{4, 0, 0, 0});
  View footer =
      message.get()
          ? Text(*message.get()).foregroundStyle(Theme::destructiveColor())
          : Text("If they already use Quorvel, the invitation reaches them in the app. If not, we email them one.");
  return {Section(EmptyView(), {std::move(row)}, std::move(footer))};
}

Views sentSections(const InvitePhase& phase) {
  View stack = VStack(8, HorizontalAlignment::center, {
      views::Image("checkmark.circle.fill").font(Font::system(44)).foregroundStyle(Theme::shared().accentColor()),
      Text("Invitation sent to " + phase.name).font(Font::system(TextStyle::headline)),
      Text("They will see it in their Friends tab. You will see their free time once they accept.")
          .font(Font::system(TextStyle::footnote))
          .foregroundStyle(Theme::mutedColor())
          .multilineTextAlignment(HorizontalAlignment::center),
  });
  stack.frame({.maxWidth = infinity}).padding(Edges::vertical, 12);
  return {Section(EmptyView(), {std::move(stack)})};
}

// The contacted flag picks the icon and the text: true says the e-mail went out, false that it did
// not but the invitation waits. The address comes from the phase, so it is shown trimmed and in
// lower case.
Views noAccountSections(const Invite& sheet, const InvitePhase& phase, AppModel* model) {
  View stack = VStack(8, HorizontalAlignment::center, {
      views::Image(phase.contacted ? "envelope.badge" : "person.crop.circle.badge.xmark")
          .font(Font::system(40))
          .foregroundStyle(Theme::shared().accentColor()),
      Text("This person doesn't have an account yet")
          .font(Font::system(TextStyle::headline))
          .multilineTextAlignment(HorizontalAlignment::center),
      Text(phase.address).font(Font::system(TextStyle::footnote)).foregroundStyle(Theme::mutedColor()),
      Text(
          phase.contacted
              ? "We have emailed them an invitation to join Quorvel and share schedules with you. You will see them here as "
                "soon as they join."
              : "We could not send them the email right now, but your invitation will be waiting for them as soon as "
                "they join Quorvel. You can cancel it and try again from the Pending list.")
          .font(Font::system(TextStyle::footnote))
          .foregroundStyle(Theme::mutedColor())
          .multilineTextAlignment(HorizontalAlignment::center),
  });
  stack.frame({.maxWidth = infinity}).padding(Edges::vertical, 8);
  View done = Button("Done", [model] { closeFriendSheet(*model); });
  done.frame({.maxWidth = infinity});
  // The message slot needs no reset here: send empties it before a request and the noAccount
  // branch leaves it empty, so the height returns to 190.
  View again = Button("Invite someone else", [sheet] {
    sheet.email.set("");
    sheet.phase.set({.kind = InvitePhase::Kind::idle});
    sheet.updateHeight();
  });
  again.frame({.maxWidth = infinity});
  return {Section(EmptyView(), {std::move(stack)}), Section(EmptyView(), {std::move(done), std::move(again)})};
}

}  // namespace

// Tested in order, so sent wins over noAccount, and a message counts when both are false. A
// default content gives 190, which is what onDisappear relies on.
double inviteSheetHeight(InviteSheetContent content) {
  if (content.sent) return 250;
  if (content.noAccount) return 400;
  return content.hasMessage ? 215 : 190;
}

// The body builds a new Invite from slots looked up by name; the values passed beside the names
// are starting values, with idle as the first phase.
View InviteSheet() {
  return Component([](ViewContext& context) {
    AppModel& model = appModel(context);
    const Invite sheet{.weakModel = model.weak_from_this(),
                       .email = context.state("email", std::string()),
                       .message = context.state("message", std::optional<std::string>()),
                       .phase = context.state("phase", InvitePhase{}),
                       .focused = context.state("focused", false),
                       .onScreen = context.state("onScreen", std::make_shared<bool>(true)).get()};
    const InvitePhase& phase = sheet.phase.get();
    Views sections;
    switch (phase.kind) {
      case InvitePhase::Kind::idle:
      case InvitePhase::Kind::sending: sections = inputSections(sheet); break;
      case InvitePhase::Kind::sent: sections = sentSections(phase); break;
      case InvitePhase::Kind::noAccount: sections = noAccountSections(sheet, phase, &model); break;
    }
    View form = Form(std::move(sections));
    const std::shared_ptr<bool> onScreen = sheet.onScreen;
    form.contentMargins(EdgeInsets{0, 0, 0, 0})
        .animation(Animation::easeOut(0.25), std::to_string(static_cast<int>(phase.kind)))
        .onAppear([sheet] {
          // Focus goes to the field on the input step; the result steps have no field to take it.
          if (sheet.phase.get().kind == InvitePhase::Kind::idle) sheet.focused.set(true);
          sheet.updateHeight();
        })
        .onDisappear([onScreen, weakModel = sheet.weakModel] {
          *onScreen = false;
          // The next invitation opens on its first step: the sheet must not open at the
          // height of the step this one ended on and then shrink under the student's finger.
          if (const std::shared_ptr<AppModel> model = weakModel.lock())
            model->inviteSheetHeight.set(inviteSheetHeight({}));
        });
    // The wide layout gets the bare form, without title, close item or navigation stack.
    if (context.environment().isWide) return form;
    AppModel* owner = &model;
    form.navigationTitle("Invite a friend").toolbarItem(View::ToolbarPlacement::cancellation, closeToolbarItem([owner] {
                                                          closeFriendSheet(*owner);
                                                        }));
    return NavigationStack(std::move(form));
  });
}

}  // namespace quorvel
