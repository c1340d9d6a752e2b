/*
 * Asks for the name of a missing school and sends it to the backend. Each render gathers the
 * model, the callbacks and three states into one value, which the field, the button and the
 * running task all copy; the states are shared, so what the task sets shows in the sheet. A
 * success closes the sheet and then calls the caller back, while a failure leaves it open with the
 * name still in place.
 */
#include "screens/21-onboarding/school_request_sheet.h"

#include "app/model/app_model_key.h"
#include "app/model/weak_app_model.h"
#include "backend/auth_service.h"
#include "platform/runtime/task.h"
#include "platform/text/graphemes.h"
#include "platform/text/splitting.h"
#include "platform/ui/view/view_context.h"
#include "ui/kit/button_styles.h"
#include "ui/kit/quor_text_field.h"
#include "ui/kit/sheet_buttons.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

struct Request {
  // Held weakly, so the closures kept by the views do not prolong the model's life.
  WeakAppModel model;
  // Either callback may be empty and is tested before each call.
  std::function<void()> dismiss;
  std::function<void()> onSent;
  State<std::string> name;
  State<bool> sending;
  State<bool> failed;
};

std::string trimmedName(const Request& request) {
  return text::trimmed(request.name.get(), text::TrimSet::whitespaceAndNewlines);
}

bool canSend(const Request& request) {
  // Counts characters as the student sees them, after trimming: " A " counts as one and is
  // refused, "IS" is accepted. It is also false during a request, which disables the button.
  return text::graphemeCount(trimmedName(request)) >= 2 && !request.sending.get();
}

void send(const Request& request) {
  // The field's submit key comes here directly, so the button's disabled state is not enough.
  if (!canSend(request)) return;
  // Set before the task starts, so a second tap is already refused by canSend(). An earlier error
  // disappears at the same time.
  request.sending.set(true);
  request.failed.set(false);
  request.model.start([request, weakModel = request.model]() -> Awaitable<void> {
    // From here the model is held until the request ends; if it is already gone, nothing is sent.
    const std::shared_ptr<AppModel> model = weakModel.lock();
    if (!model) co_return;
    // Carries the outcome out of the try block, so an exception from the callbacks below is not
    // taken for a failed request.
    bool sent = false;
    try {
      co_await model->auth.requestSchool(trimmedName(request));
      sent = true;
    } catch (...) {
      // Whatever went wrong, the student sees one sentence and can try again.
      if (isCancellation(std::current_exception())) throw;
    }
    if (sent) {
      if (request.dismiss) request.dismiss();
      if (request.onSent) request.onSent();
    } else {
      request.failed.set(true);
    }
    request.sending.set(false);
  });
}

}  // namespace

SheetOptions schoolRequestSheetOptions() { return {.detents = {"340"}}; }

View SchoolRequestSheet(std::function<void()> onSent) {
  return Component([onSent = std::move(onSent)](ViewContext& context) {
    const Request request{
        .model = WeakAppModel(appModel(context)),
        .dismiss = context.environment().dismiss,
        .onSent = onSent,
        .name = context.state("name", std::string()),
        .sending = context.state("sending", false),
        .failed = context.state("failed", false),
    };
    Views items = {
        Text("Tell us which one is missing and we will add it. You can use Quorvel in the meantime.")
            .font(Font::system(TextStyle::body))
            .foregroundStyle(Theme::mutedColor()),
        QuorTextField("School name", request.name.binding(),
                      {.prompt = "School name",
                       .capitalization = TextFieldOptions::Capitalization::words,
                       .invalid = request.failed.get(),
                       .onSubmit = [request] { send(request); }}),
    };
    if (request.failed.get())
      items.push_back(Text("Could not send it. Check your connection and try again.")
                          .font(Font::system(TextStyle::footnote))
                          .foregroundStyle(Theme::destructiveColor()));
    // Takes up the spare height and so pushes the button to the bottom of the sheet.
    items.push_back(Spacer());
    items.push_back(
        buttonStyle(Button(request.sending.get() ? "Sending…" : "Send and continue", [request] { send(request); }),
                    PrimaryButtonStyle{.minHeight = 52, .fullWidth = true})
            .disabled(!canSend(request)));
    View root = VStack(14, HorizontalAlignment::leading, std::move(items)).padding(20);
    root.navigationTitle("Add your school")
        .toolbarItem(View::ToolbarPlacement::cancellation, QuorCloseButton([dismiss = request.dismiss] {
                       if (dismiss) dismiss();
                     }));
    return NavigationStack(std::move(root));
  });
}

}  // namespace quorvel
