/*
 * Sends one friend request for a typed code and shows how far it has got. The phase drives
 * everything: `scanning` shows the code field, `send` moves it to `sending` and starts `request`,
 * and `request` writes `done` with the text of the outcome. A failure offers a button back to
 * `scanning`, and the typed text lives outside the phase, so it survives the round. A success
 * waits a moment and then closes the sheet, provided it is still on screen.
 */
#include "screens/16-friends/scan_friend_sheet.h"

#include <memory>
#include <variant>

#include "app/model/app_model.h"
#include "app/model/app_model_key.h"
#include "app/model/weak_app_model.h"
#include "platform/graphics/system_colors.h"
#include "platform/runtime/pause.h"
#include "platform/runtime/task.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"
#include "screens/16-friends/code_sheet_chrome.h"
#include "services/friends/friend_code.h"
#include "ui/kit/button_styles.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

namespace {

// `checking` lasts only until the start task has run; until then the content is a spinner and not
// the code field.
enum class Camera { checking, unsupported };

// Handles to the sheet's state, cheap to hand to tasks and button actions. Copies write to the
// same states, so a task started in one draw is seen by the next.
struct ScanFriend {
  WeakAppModel weakModel;
  State<Camera> camera;
  State<CodeRequestPhase> phase;
  State<std::string> typed;
  State<bool> typingFocused;
  // False once this sheet has left the screen, so a late close leaves a newer sheet alone.
  std::shared_ptr<bool> onScreen;

  // Parsed afresh from the text at each call, so the button's look and the check in `send` follow
  // the same rule. Empty when the text holds no usable code.
  std::optional<std::string> code() const { return parseFriendCode(typed.get()); }
};

// Turns each outcome into the card to show. The last branch uses `std::get`, which throws for any
// other alternative, so a new kind of outcome needs its own test above it. A failure has only a
// title, and its detail stays empty.
CodeRequestPhase phaseFor(const FriendCodeOutcome& outcome) {
  if (const auto* sent = std::get_if<FriendCodeOutcome::Sent>(&outcome.value)) {
    return {.kind = CodeRequestPhase::Kind::done,
            .success = true,
            .title = "Request sent to " + sent->name,
            .detail = "They will get a notification. You will see their free time once they accept."};
  }
  if (const auto* accepted = std::get_if<FriendCodeOutcome::Accepted>(&outcome.value)) {
    return {.kind = CodeRequestPhase::Kind::done,
            .success = true,
            .title = "You and " + accepted->name + " are now friends",
            .detail = "They had already invited you, so it is done."};
  }
  return {.kind = CodeRequestPhase::Kind::done,
          .success = false,
          .title = std::get<FriendCodeOutcome::Failed>(outcome.value).message};
}

// Takes both arguments by value because the coroutine runs on after `send` has returned. A failure
// ends here with its card left up, since the next step is the person's; only a success goes on to
// the delayed close.
Awaitable<void> request(ScanFriend sheet, std::string code) {
  const std::shared_ptr<AppModel> model = sheet.weakModel.lock();
  if (!model) co_return;
  const CodeRequestPhase outcome = phaseFor(co_await model->addFriendByCode(std::move(code)));
  sheet.phase.set(outcome);
  if (!outcome.success) co_return;
  // A wait cut short, by cancellation too, ends the same way as one that ran out.
  co_await pause(codeSheetCloseDelay);
  // Read again after the pause, because the sheet may have gone or its phase changed in the
  // meantime. Both must still hold, or the close could hit something other than this finished
  // request.
  const CodeRequestPhase& now = sheet.phase.get();
  if (*sheet.onScreen && now.kind == CodeRequestPhase::Kind::done && now.success) CodeSheetChrome::close(*model);
}

// No camera is looked for: the sheet always takes typed codes.
Awaitable<void> markCameraUnsupported(State<Camera> camera) {
  // There is nothing to wait for; the `co_return` below is what makes this function a coroutine.
  camera.set(Camera::unsupported);
  co_return;
}

// Reached from the button and from the keyboard's send key, and the key is not stopped by the
// disabled button, so the code is checked again here. The phase turns to `sending` before the task
// starts, so a second press finds it no longer `scanning` and returns: two quick presses send one
// request.
void send(const ScanFriend& sheet) {
  const std::optional<std::string> code = sheet.code();
  if (!code || sheet.phase.get().kind != CodeRequestPhase::Kind::scanning) return;
  sheet.phase.set({.kind = CodeRequestPhase::Kind::sending});
  sheet.typingFocused.set(false);
  sheet.weakModel.start(request(sheet, *code));
}

View codeRow(const ScanFriend& sheet) {
  // Decides the colours and whether the button can be pressed. The field stays open to any text,
  // and submitting an invalid code does nothing.
  const bool valid = sheet.code().has_value();
  const bool focused = sheet.typingFocused.get();
  TextFieldOptions options{.capitalization = TextFieldOptions::Capitalization::all,
                           .autocorrection = false,
                           .submitLabel = "send",
                           .placeholderColor = Theme::mutedColor()};
  View field = TextField("ABCDE FGHJK", sheet.typed.binding(), options);
  field.accessibilityLabel("Code")
      .font(Font::system(TextStyle::body).withDesign(FontDesign::monospaced))
      .focused(sheet.typingFocused.binding())
      .onSubmit([sheet] { send(sheet); })
      .padding(Edges::horizontal, 16)
      .frame({.height = 42})
      .background(secondarySystemGroupedBackground(), Shape::capsule())
      .overlay(Capsule().strokeBorder(
          focused ? Fill(Theme::shared().accentColor().opacity(0.7)) : Fill(Theme::borderColor()),
          StrokeStyle{.width = focused ? 1.5 : 1.0}));
  View symbol = views::Image("paperplane.fill").font(Font::system(16, FontWeight::semibold));
  symbol.foregroundStyle(valid ? Theme::accentForegroundColor() : Theme::mutedColor())
      .frame({.width = 42, .height = 42})
      .background(valid ? Theme::shared().accentColor() : tertiarySystemFill(), Shape::circle());
  View button = buttonStyle(Button(std::move(symbol), [sheet] { send(sheet); }), PressStyle{});
  button.accessibilityLabel("Send request").disabled(!valid);
  return HStack(10, VerticalAlignment::center, {std::move(field), std::move(button)});
}

Views scanningContent(const ScanFriend& sheet) {
  // The camera state chooses only between the spinner and the card with the code field; no path
  // from here leads to a camera view.
  if (sheet.camera.get() == Camera::checking) return {codeSheetSpinner(90)};
  View card = CodeResult{.symbol = "qrcode.viewfinder",
                         .title = "Scanning is not available here",
                         .detail = "This device cannot scan codes with the camera. Type your friend's code instead.",
                         .tint = Theme::mutedColor()}
                  .body();
  card.padding(Edges::top, 50);
  return {std::move(card), codeRow(sheet)};
}

Views doneContent(const ScanFriend& sheet, const CodeRequestPhase& phase) {
  View card = CodeResult{.symbol = phase.success ? "checkmark.circle.fill" : "exclamationmark.circle.fill",
                         .title = phase.title,
                         .detail = phase.detail,
                         .tint = phase.success ? Theme::shared().accentColor() : Theme::mutedColor()}
                  .body();
  card.padding(Edges::top, 70);
  Views content{std::move(card)};
  // Only a failure gets a button, as a success is closed by `request`. The button sets a fresh
  // phase, which also drops the old title and success flag, while `typed` is untouched and the
  // field comes back filled in.
  if (!phase.success) {
    content.push_back(
        buttonStyle(Button("Scan again", [sheet] { sheet.phase.set({.kind = CodeRequestPhase::Kind::scanning}); }),
                    PrimaryButtonStyle{.minHeight = 44, .fullWidth = false}));
  }
  return content;
}

}  // namespace

View ScanFriendSheet() {
  return Component([](ViewContext& context) {
    AppModel& model = appModel(context);
    // The flag is read out of its state as a shared pointer, so that a running `request` and the
    // disappear handler look at the same bool even after the view is gone.
    const ScanFriend sheet{.weakModel = model.weak_from_this(),
                           .camera = context.state("camera", Camera::checking),
                           .phase = context.state("phase", CodeRequestPhase{}),
                           .typed = context.state("typed", std::string()),
                           .typingFocused = context.state("typingFocused", false),
                           .onScreen = context.state("onScreen", std::make_shared<bool>(true)).get()};
    const CodeRequestPhase& phase = sheet.phase.get();
    Views content;
    switch (phase.kind) {
      case CodeRequestPhase::Kind::scanning: content = scanningContent(sheet); break;
      case CodeRequestPhase::Kind::sending:
        content = {
            codeSheetSpinner(90, ControlSize::large),
            Text("Sending request…").font(Font::system(TextStyle::footnote)).foregroundStyle(Theme::mutedColor())};
        break;
      case CodeRequestPhase::Kind::done: content = doneContent(sheet, phase); break;
    }
    View stack = VStack(16, HorizontalAlignment::center, std::move(content));
    // The animation runs when this key changes, and the key joins the kind's number and the title:
    // `scanning` gives "1", `sending` gives "2", and a success might give "0Request sent to Ada".
    // A change of the camera state leaves it at "1" and so does not trigger it.
    stack.padding(EdgeInsets{8, 20, 24, 20})
        .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::top()})
        .animation(Animation::easeOut(0.2), std::to_string(static_cast<int>(phase.kind)) + phase.title);
    View framed = CodeSheetChrome{.title = "Scan a code", .content = std::move(stack)}.body();
    const std::shared_ptr<bool> onScreen = sheet.onScreen;
    // The disappear handler captures just the shared flag and none of the other handles; lowering
    // it is what makes a pending `request` skip its close.
    framed.task([camera = sheet.camera] { return markCameraUnsupported(camera); }).onDisappear([onScreen] {
      *onScreen = false;
    });
    // A request that went through plays the success haptic; no other change of phase does.
    framed.onChange<CodeRequestPhase>(
        phase, [page = context.pageCommands()](const CodeRequestPhase&, const CodeRequestPhase& now) {
          if (now.kind == CodeRequestPhase::Kind::done && now.success) page.successNotification();
        });
    return framed;
  });
}

}  // namespace quorvel
