/*
 * Takes a friend code from its look-up to a sent or accepted request, all within one sheet. What
 * is shown follows from a single ConfirmPhase in view state: lookUp and sendRequest replace it as
 * they proceed, and content turns it into views at the next render. The look-up starts with the
 * sheet and can be repeated after a failure; sending starts only from the view of a look-up that
 * allows it. Closures and tasks carry copies of Confirm that share the phase and the onScreen
 * flag, which keeps a task that ends late from closing a sheet opened after this one.
 */
#include "screens/16-friends/friend_code_confirm_sheet.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <variant>

#include "app/model/app_model.h"
#include "app/model/app_model_key.h"
#include "app/model/weak_app_model.h"
#include "backend/auth_service.h"
#include "backend/friend_request_records.h"
#include "model/name_words.h"
#include "platform/runtime/best_effort.h"
#include "platform/runtime/pause.h"
#include "platform/runtime/task.h"
#include "platform/text/case_mapping.h"
#include "platform/text/graphemes.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"
#include "screens/16-friends/code_sheet_chrome.h"
#include "ui/kit/button_styles.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

namespace {

// The kind decides which of the other fields count. Each step sets a whole new value, so fields of
// the former phase fall back to their defaults: going from peek to sending drops the status and
// the name.
struct ConfirmPhase {
  enum class Kind { peek, done, loading, failed, sending };
  Kind kind = Kind::loading;
  // `peek`: the look-up's status and name.
  std::string status{};
  std::string name{};
  // `done`.
  bool success = false;
  std::string title{};
  std::optional<std::string> detail{};

  friend bool operator==(const ConfirmPhase&, const ConfirmPhase&) = default;
};

// Copied into every button and task of the sheet. It refers to the model weakly, so a closure that
// stays behind does not keep the model alive.
struct Confirm {
  WeakAppModel weakModel;
  std::string code;
  State<ConfirmPhase> phase;
  std::shared_ptr<bool> onScreen;
};

// Does nothing once the model is gone.
void close(const Confirm& sheet) {
  if (const std::shared_ptr<AppModel> model = sheet.weakModel.lock()) CodeSheetChrome::close(*model);
}

// Takes the sheet by value because the coroutine goes on after the render that started it; a
// reference would dangle at the first suspension.
Awaitable<void> lookUp(Confirm sheet) {
  // Set before the call, so that "Try again" gives way to the spinner and cannot be tapped a
  // second time meanwhile.
  sheet.phase.set({.kind = ConfirmPhase::Kind::loading});
  const std::shared_ptr<AppModel> model = sheet.weakModel.lock();
  if (!model) co_return;
  const std::optional<FriendCodeResult> result = co_await bestEffort(model->auth.peekFriendCode(sheet.code));
  // No result means that the look-up itself failed. A code that allows no request still gives a
  // result, whose status infoText puts into words.
  if (!result) {
    sheet.phase.set({.kind = ConfirmPhase::Kind::failed});
    co_return;
  }
  sheet.phase.set({.kind = ConfirmPhase::Kind::peek, .status = result->status, .name = result->name.value_or("")});
}

// Serves both "Send request" and "Accept": the call is the same, and its outcome tells whether a
// request went out or the two are now friends. The sending phase replaces the buttons first, so
// one tap makes one call.
Awaitable<void> sendRequest(Confirm sheet) {
  sheet.phase.set({.kind = ConfirmPhase::Kind::sending});
  const std::shared_ptr<AppModel> model = sheet.weakModel.lock();
  if (!model) co_return;
  const FriendCodeOutcome outcome = co_await model->addFriendByCode(sheet.code);
  // Returns before the pause, so a failure stays on screen until the student taps "Done".
  if (const auto* failed = std::get_if<FriendCodeOutcome::Failed>(&outcome.value)) {
    sheet.phase.set({.kind = ConfirmPhase::Kind::done, .success = false, .title = failed->message});
    co_return;
  }
  if (const auto* sent = std::get_if<FriendCodeOutcome::Sent>(&outcome.value)) {
    sheet.phase.set({.kind = ConfirmPhase::Kind::done,
                     .success = true,
                     .title = "Request sent to " + sent->name,
                     .detail = "They will get a notification. You will see their free time once they accept."});
  } else {
    // Accepted is the one outcome left here. With any other alternative in the variant std::get
    // would throw.
    const auto& accepted = std::get<FriendCodeOutcome::Accepted>(outcome.value);
    sheet.phase.set(
        {.kind = ConfirmPhase::Kind::done, .success = true, .title = "You and " + accepted.name + " are now friends"});
  }
  // A wait cut short, by cancellation too, closes the sheet all the same.
  co_await pause(codeSheetCloseDelay);
  // Read after the pause, because the sheet can be dismissed while it runs and close acts through
  // the model, not on this view.
  if (*sheet.onScreen) close(sheet);
}

// The text of a look-up status that allows no request; none for "ok" and "incoming".
std::optional<std::string> infoText(const std::string& status, const std::string& first) {
  if (status == "ok" || status == "incoming") return std::nullopt;
  if (status == "already_friends") return "You are already connected with " + first + ".";
  if (status == "already_invited") return "You already sent " + first + " a request. Waiting for them to accept.";
  if (status == "blocked")
    return "You blocked " + first + ". Unblock them in Profile \u203A Blocked users to add them.";
  if (status == "self") return "That is your own code.";
  // Catches every status not named above, so a new one has to be added before this line to get its
  // own text.
  return "That code is not valid. Ask your friend to show it again.";
}

View doneButton(const Confirm& sheet) {
  return buttonStyle(Button("Done", [sheet] { close(sheet); }),
                     TextButtonStyle{.color = Theme::shared().accentColor(), .fullWidth = false});
}

// Reached only for "ok" and "incoming", which differ in wording but start the same task.
Views addView(const Confirm& sheet, const ConfirmPhase& phase) {
  const bool incoming = phase.status == "incoming";
  // "Ana Maria" gives "Ana" for the running text, while the title keeps the full name. A name
  // without any word is used as it is.
  const std::string first = firstWord(phase.name).value_or(phase.name);
  View monogram = Text(friendCodeInitials(phase.name)).font(Font::system(26, FontWeight::semibold));
  monogram.foregroundStyle(Theme::foregroundColor())
      .frame({.width = 72, .height = 72})
      .background(Theme::shared().accentColor().opacity(0.2), Shape::circle())
      .accessibilityHidden();
  View title = Text(incoming ? phase.name + " already invited you" : "Add " + phase.name + "?");
  title.font(Font::system(TextStyle::headline)).multilineTextAlignment(HorizontalAlignment::center);
  View detail = Text(incoming ? "Accept to start sharing schedules with " + first + "."
                              : "We will send " + first + " a request to share schedules.");
  detail.font(Font::system(TextStyle::footnote))
      .foregroundStyle(Theme::mutedColor())
      .multilineTextAlignment(HorizontalAlignment::center);
  View send =
      buttonStyle(Button(incoming ? "Accept" : "Send request", [sheet] { sheet.weakModel.start(sendRequest(sheet)); }),
                  PrimaryButtonStyle{.minHeight = 48, .fullWidth = true});
  View later = buttonStyle(Button("Not now", [sheet] { close(sheet); }),
                           TextButtonStyle{.color = Theme::mutedColor(), .fullWidth = true});
  return {std::move(monogram), VStack(6, HorizontalAlignment::center, {std::move(title), std::move(detail)}),
          VStack(4, HorizontalAlignment::center, {std::move(send), std::move(later)})};
}

Views content(const Confirm& sheet, const ConfirmPhase& phase) {
  switch (phase.kind) {
    case ConfirmPhase::Kind::loading: return {codeSheetSpinner(70, ControlSize::regular)};
    case ConfirmPhase::Kind::sending: return {codeSheetSpinner(70, ControlSize::large)};
    case ConfirmPhase::Kind::failed:
      return {CodeResult{.symbol = "wifi.exclamationmark",
                         .title = "Could not check this code",
                         .detail = "Check your connection and try again.",
                         .tint = Theme::mutedColor()}
                  .body(),
              buttonStyle(Button("Try again", [sheet] { sheet.weakModel.start(lookUp(sheet)); }),
                          PrimaryButtonStyle{.minHeight = 44, .fullWidth = false})};
    case ConfirmPhase::Kind::done: {
      View card = CodeResult{.symbol = phase.success ? "checkmark.circle.fill" : "exclamationmark.circle.fill",
                             .title = phase.title,
                             .detail = phase.detail,
                             .tint = phase.success ? Theme::shared().accentColor() : Theme::mutedColor()}
                      .body();
      card.padding(Edges::top, 40);
      Views done{std::move(card)};
      // A success needs no button, since sendRequest closes the sheet by itself after the delay.
      if (!phase.success) done.push_back(doneButton(sheet));
      return done;
    }
    case ConfirmPhase::Kind::peek: {
      // No text means that a request is possible, so the status check in infoText also decides
      // whether the send button appears.
      const std::optional<std::string> info = infoText(phase.status, firstWord(phase.name).value_or(phase.name));
      if (!info) return addView(sheet, phase);
      View card = CodeResult{.symbol = "info.circle.fill", .title = *info, .tint = Theme::mutedColor()}.body();
      card.padding(Edges::top, 30);
      return {VStack(16, HorizontalAlignment::center, {std::move(card), doneButton(sheet)})};
    }
  }
  return {};
}

}  // namespace

// "Ana Maria Pop" gives "AM". Working by grapheme keeps a letter and its combining accent
// together, and front() relies on nameWords giving no empty word.
std::string friendCodeInitials(std::string_view name) {
  std::string initials;
  const std::vector<std::string_view> words = nameWords(name);
  for (std::size_t index = 0; index < words.size() && index < 2; ++index)
    initials += text::uppercased(text::graphemes(words[index]).front());
  return initials.empty() ? "?" : initials;
}

View FriendCodeConfirmSheet(std::string code) {
  return Component([code = std::move(code)](ViewContext& context) {
    AppModel& model = appModel(context);
    // The flag lives in view state so that every render hands out the same pointer. With a new one
    // for each render, onDisappear could clear a flag that a running task does not look at.
    const Confirm sheet{.weakModel = model.weak_from_this(),
                        .code = code,
                        .phase = context.state("phase", ConfirmPhase{}),
                        .onScreen = context.state("onScreen", std::make_shared<bool>(true)).get()};
    const ConfirmPhase& phase = sheet.phase.get();
    View stack = VStack(18, HorizontalAlignment::center, content(sheet, phase));
    // The animation follows a string of kind, status and title, so it runs when one of them
    // changes: loading is "2", and a look-up that allows a request makes it "0ok".
    stack.padding(EdgeInsets{16, 20, 24, 20})
        .frame({.maxWidth = infinity, .alignment = Alignment::top()})
        .animation(Animation::easeOut(0.2), std::to_string(static_cast<int>(phase.kind)) + phase.status + phase.title);
    View framed = CodeSheetChrome{.title = "Add friend", .content = std::move(stack)}.body();
    const std::shared_ptr<bool> onScreen = sheet.onScreen;
    // Clearing the flag does not stop a task; it only keeps sendRequest from closing anything
    // afterwards.
    framed.task([sheet] { return lookUp(sheet); }).onDisappear([onScreen] { *onScreen = false; });
    return framed;
  });
}

}  // namespace quorvel
