/*
 * Asks for a typed word, then runs the model's account deletion and closes the sheet if it
 * succeeds. The typed text and the running flag are view states; the flag is shared with the task,
 * which clears it whatever the outcome. The button style defined here draws the capsule and dims
 * it from the environment's enabled state.
 */
#include "screens/22-profile/delete_account_sheet.h"

#include "app/model/app_model_key.h"
#include "platform/runtime/task.h"
#include "platform/ui/view/view_context.h"
#include "ui/kit/quor_text_field.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

constexpr std::string_view confirmationWord = "DELETE";

struct Deleting {
  State<std::string> confirmation;
  State<bool> deleting;
};

// The flag is set before the task starts, so the button is disabled from the next build on and a
// second tap cannot start another deletion.
void deleteEverything(AppModel& model, const Deleting& state) {
  state.deleting.set(true);
  // Not kept by the sheet: closing it while the call runs lets the deletion finish.
  model.startTask([weakModel = model.weak_from_this(), deleting = state.deleting]() -> Awaitable<void> {
    // The strong pointer is taken inside the task and keeps the model alive until the deletion has
    // returned.
    std::shared_ptr<AppModel> model = weakModel.lock();
    if (!model) co_return;
    if (co_await model->deleteAccount()) {
      // The id has to be read while the sheet is still set, hence before the reset. If the student
      // has already closed it, there is nothing to finish.
      if (const std::optional<AppSheet>& shown = model->sheet.get()) model->finishSheet(shown->id());
      model->sheet.set(std::nullopt);
    }
    // Also reached after a failure: the typed word is still there, so the button becomes usable
    // again without retyping.
    deleting.set(false);
  });
}

}  // namespace

View DestructiveButtonStyle::makeBody(View label) const {
  // A component is needed because the enabled state is known from the environment when the view is
  // built. The label is copied, so the captured one stays unstyled for the next build.
  return Component([label = std::move(label)](ViewContext& context) {
    View body = label;
    body.font(Font::system(TextStyle::body))
        .fontWeight(FontWeight::semibold)
        .foregroundStyle(Theme::accentForegroundColor())
        .frame({.maxWidth = infinity, .minHeight = 48})
        .background(Theme::destructiveColor(), Shape::capsule());
    if (!context.environment().isEnabled) body.opacity(0.4);
    return body;
  });
}

PressFeedback DestructiveButtonStyle::pressFeedback() { return {.opacity = 0.82}; }

View buttonStyle(View button, const DestructiveButtonStyle& style) {
  // The style is captured by value, since the button may build its label after this call has
  // returned.
  views::buttonStyle(button, [style](View label) { return style.makeBody(std::move(label)); });
  button.pressFeedback(DestructiveButtonStyle::pressFeedback());
  return button;
}

View DeleteAccountSheet() {
  return Component([](ViewContext& context) {
    AppModel& model = appModel(context);
    const Deleting state{
        .confirmation = context.state("confirmation", std::string()),
        .deleting = context.state("deleting", false),
    };
    // Read once per build, so the label and the disabled state agree.
    const bool deleting = state.deleting.get();
    View button = buttonStyle(
        Button(deleting ? "Deleting\u2026" : "Delete everything", [&model, state] { deleteEverything(model, state); }),
        DestructiveButtonStyle{});
    // Exactly the word: no trimming, no case folding.
    button.disabled(state.confirmation.get() != confirmationWord || deleting);
    return VStack(
        0, HorizontalAlignment::leading,
        {Text("Your account, schedule, friends and student card will be permanently deleted. This cannot be undone.")
             .font(Font::system(TextStyle::body))
             .foregroundStyle(Theme::mutedColor()),
         Text("Type DELETE to confirm")
             .font(Font::system(TextStyle::footnote))
             .foregroundStyle(Theme::mutedColor())
             .padding(Edges::top, 16),
         QuorTextField("Type DELETE to confirm", state.confirmation.binding(),
                       {.capitalization = TextFieldOptions::Capitalization::all,
                        .fill = Theme::backgroundColor(),
                        .onSubmit = [] {}})
             .padding(Edges::top, 6),
         std::move(button).padding(Edges::top, 16)});
  });
}

}  // namespace quorvel
