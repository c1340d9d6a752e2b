/*
 * Loads the user's friend code, draws it as a QR picture and lets the user replace it. `load` and
 * `reset` are tasks that hold copies of `MyCode` and write through its state handles; each draw
 * reads the same states and picks the code, the failure card or a spinner. Both tasks hand a new
 * code to `applyCode`, so text and picture change together. The sheet keeps the app model weakly,
 * and a task locks it for as long as it runs.
 */
#include "screens/16-friends/my_code_sheet.h"

#include <optional>

#include "app/model/app_model.h"
#include "app/model/app_model_key.h"
#include "app/model/weak_app_model.h"
#include "backend/auth_service.h"
#include "platform/runtime/best_effort.h"
#include "platform/runtime/task.h"
#include "platform/ui/view/memory_images.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"
#include "screens/16-friends/code_sheet_chrome.h"
#include "services/friends/friend_code.h"
#include "ui/kit/button_styles.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

namespace {

// At 640 pixels for 232 points there are about 2.76 pixels to a point, so a screen with two pixels
// to a point (464 across) scales the picture down, not up.
constexpr double qrRequestSide = 640;
constexpr double qrShownSide = 232;

// The sheet's state; the handles outlive one render for the tasks that write them.
struct MyCode {
  WeakAppModel weakModel;
  State<std::optional<std::string>> code;
  State<ImageRef> qr;
  State<bool> failed;
  State<bool> confirmReset;
  State<bool> resetting;

  // The one place that sets code and picture, so the two cannot come from different codes. A code
  // for which no picture comes back counts as a failure: `failed` turns true, and the sheet,
  // finding no picture, shows the retry card.
  void applyCode(const std::string& newCode) const {
    code.set(newCode);
    qr.set(friendCodeQRImage(newCode, qrRequestSide));
    failed.set(qr.get() == nullptr);
  }
};

// Takes the handles by value because a coroutine outlives the call that started it. Clearing
// `failed` first makes "Try again" replace the card with the spinner at once. An empty result
// counts as a failure, but a code and picture already held stay in place.
Awaitable<void> load(MyCode sheet) {
  sheet.failed.set(false);
  const std::shared_ptr<AppModel> model = sheet.weakModel.lock();
  if (!model) co_return;
  const std::optional<std::string> fetched = co_await bestEffort(model->auth.fetchMyFriendCode());
  if (fetched) {
    sheet.applyCode(*fetched);
  } else {
    sheet.failed.set(true);
  }
}

// `resetting` is raised before the request and lowered after the toast, and meanwhile the button
// is disabled and shows a spinner. When no new code comes back, the old code and picture are left
// alone and only a toast tells of it. The locked model is held across the wait, so it is still
// there for the toast.
Awaitable<void> reset(MyCode sheet) {
  sheet.resetting.set(true);
  const std::shared_ptr<AppModel> model = sheet.weakModel.lock();
  if (!model) co_return;
  const std::optional<std::string> fresh = co_await bestEffort(model->auth.regenerateFriendCode());
  if (fresh) {
    sheet.applyCode(*fresh);
    model->flashToast("New code ready", 2.4);
  } else {
    model->flashToast("Could not reset the code", 2.4);
  }
  sheet.resetting.set(false);
}

// Needs both the code and the picture to be set, since the code is dereferenced without a test;
// `MyCodeSheet` checks both before calling.
Views showing(const MyCode& sheet, const std::string& name) {
  View picture = BitmapImage(memoryImageURL(sheet.qr.get()), ContentMode::fit, ImageEdges::hard);
  picture.frame({.width = qrShownSide, .height = qrShownSide})
      .padding(18)
      .background(Color::white(), Shape::roundedRectangle(28))
      .accessibilityLabel("QR code to add " + name + " as a friend");
  View code = Text(myCodeText(*sheet.code.get()));
  code.font(Font::system(TextStyle::body).withDesign(FontDesign::monospaced).weight(FontWeight::medium))
      .foregroundStyle(Theme::mutedColor())
      .textSelection(true);
  // The button itself resets nothing. It raises `confirmReset`, which opens the dialog in
  // `MyCodeSheet`, and only the dialog's destructive choice starts `reset`.
  View resetLabel = sheet.resetting.get() ? ProgressView().controlSize(ControlSize::small) : Text("Reset code");
  View resetButton =
      buttonStyle(Button(
                      std::move(resetLabel), [sheet] { sheet.confirmReset.set(true); }, ButtonRole::destructive),
                  TextButtonStyle{.color = Theme::mutedColor(), .fullWidth = false});
  resetButton.font(Font::system(TextStyle::footnote).weight(FontWeight::semibold)).disabled(sheet.resetting.get());
  return {
      std::move(picture),
      VStack(4, HorizontalAlignment::center, {Text(name).font(Font::system(TextStyle::headline)), std::move(code)}),
      Text(
          "Ask a friend to open the Friends tab, tap the QR button and choose Scan a code. They will send you a request to "
          "share schedules.")
          .font(Font::system(TextStyle::footnote))
          .foregroundStyle(Theme::mutedColor())
          .multilineTextAlignment(HorizontalAlignment::center)
          .padding(Edges::horizontal, 28),
      std::move(resetButton),
  };
}

Views failedCard(const MyCode& sheet) {
  // Starts the same `load` the sheet runs when it appears, on a copy of the handles, so a retry
  // that succeeds leads to the normal view with no further step.
  View retry = buttonStyle(Button("Try again", [sheet] { sheet.weakModel.start(load(sheet)); }),
                           PrimaryButtonStyle{.minHeight = 44, .fullWidth = false});
  return {CodeResult{.symbol = "wifi.exclamationmark",
                     .title = "Could not load your code",
                     .detail = "Check your connection and try again.",
                     .tint = Theme::mutedColor()}
              .body(),
          std::move(retry)};
}

}  // namespace

std::string myCodeText(const std::string& code) {
  // Only the shown text is grouped; `applyCode` passes the plain code to the picture. The length
  // test also keeps `substr(5)` within range, so a short or empty code comes back as it is.
  if (code.size() != 10) return code;
  return code.substr(0, 5) + " " + code.substr(5);
}

View MyCodeSheet() {
  return Component([](ViewContext& context) {
    AppModel& model = appModel(context);
    const MyCode sheet{.weakModel = model.weak_from_this(),
                       .code = context.state("code", std::optional<std::string>()),
                       .qr = context.state("qr", ImageRef()),
                       .failed = context.state("failed", false),
                       .confirmReset = context.state("confirmReset", false),
                       .resetting = context.state("resetting", false)};
    Views content;
    // Tested before `failed` on purpose: if a later fetch fails while a code is held, the code
    // stays on screen. The failure card is for when there is nothing to show, and the spinner for
    // when neither is known yet.
    if (sheet.code.get() && sheet.qr.get()) {
      content = showing(sheet, model.profile.profile().name);
    } else if (sheet.failed.get()) {
      content = failedCard(sheet);
    } else {
      content = {ProgressView().padding(Edges::top, 80)};
    }
    View stack = VStack(18, HorizontalAlignment::center, std::move(content));
    stack.padding(EdgeInsets{12, 0, 24, 0}).frame({.maxWidth = infinity, .alignment = Alignment::top()});
    View framed =
        CodeSheetChrome{.title = "My QR code", .content = ScrollView(Axis::vertical, {std::move(stack)})}.body();
    // The load task and the dialog's action both capture the handles by value, because they run
    // after this draw has returned.
    framed.task([sheet] { return load(sheet); })
        .confirmationDialog("Reset your code?", sheet.confirmReset.binding(),
                            {{.title = "Reset code",
                              .role = DialogButton::Role::destructive,
                              .action = [sheet] { sheet.weakModel.start(reset(sheet)); }},
                             {.title = "Cancel", .role = DialogButton::Role::cancel, .action = [] {}}},
                            "Your current QR stops working. Friends you already added are not affected.");
    return framed;
  });
}

}  // namespace quorvel
