/*
 * Builds the report form from state held in the view context and hands the choices to a coroutine
 * that files the report. Each build packs the state handles, the target and the dismiss action
 * into one `Report`, which the Send button and `send` copy. Tapping Send sets `sending` before the
 * coroutine starts; the coroutine clears it once an outcome is back, and closes the sheet only
 * when the report went through. `reportSheet` ties the sheet's presentation to an optional target,
 * so clearing that target and closing the sheet are one and the same.
 */
#include "screens/17-friend-sheets/report_sheet.h"

#include "app/model/app_model.h"
#include "app/model/app_model_key.h"
#include "app/model/weak_app_model.h"
#include "model/name_words.h"
#include "platform/foundation/uuid.h"
#include "platform/runtime/task.h"
#include "platform/text/graphemes.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

namespace {

// Counted in graphemes, not bytes, so an emoji built from several code points counts as one and is
// never cut in half.
constexpr std::size_t longestDetails = 500;

// Copies must go on referring to the same state: the button handlers and the coroutine write
// through their own copies, and the next build reads the result.
struct Report {
  WeakAppModel weakModel;
  ReportTarget target;
  std::function<void()> dismiss;
  State<std::optional<ReportReason>> reason;
  State<std::string> details;
  State<bool> sending;
};

// Takes its arguments by value because the coroutine outlives the tap that started it; a reference
// would dangle after the first suspension.
Awaitable<void> send(Report sheet, ReportReason reason) {
  const std::shared_ptr<AppModel> model = sheet.weakModel.lock();
  if (!model) co_return;
  const ReportOutcome outcome = co_await model->reportUser(sheet.target.userID, reason, sheet.details.get(),
                                                           sheet.target.meetupID, sheet.target.messageID);
  // Cleared for every outcome before the switch, so after `limit` or `failed` the form can be sent
  // again with the reason and details still in place.
  sheet.sending.set(false);
  switch (outcome) {
    case ReportOutcome::sent:
      // An empty `std::function` throws when called, hence the test. The toast goes through the
      // model, not through the sheet being closed.
      if (sheet.dismiss) sheet.dismiss();
      model->flashToast("Report sent. Thank you.", 2.4);
      break;
    case ReportOutcome::limit: model->flashToast("You have sent many reports today. Try again tomorrow.", 3.4); break;
    case ReportOutcome::failed: model->flashToast("Could not send the report. Try again.", 3.4); break;
  }
}

View reasonRow(const Report& sheet, ReportReason reason) {
  Views items{Text(std::string(reportReasonTitle(reason))).foregroundStyle(Theme::foregroundColor()), Spacer(8)};
  if (sheet.reason.get() == reason) {
    items.push_back(
        views::Image("checkmark").fontWeight(FontWeight::semibold).foregroundStyle(Theme::shared().accentColor()));
  }
  View label = HStack(std::move(items));
  // The label takes the full width, so the gap between title and checkmark belongs to the button
  // as well.
  label.frame({.maxWidth = infinity}).background(Color::clear());
  View row = Button(std::move(label), [reason = sheet.reason, chosen = reason] { reason.set(chosen); });
  buttonStyle(row, "custom");
  // The checkmark is only an image, so the selection is also stated for assistive technology.
  row.accessibilitySelected(sheet.reason.get() == reason);
  return row;
}

}  // namespace

// Leaves the meetup, message and preview empty, so the sheet shows no "Message" section and `send`
// passes no meetup or message id. Two calls for one person give unequal targets, as their ids
// differ.
ReportTarget ReportTarget::person(std::string userID, std::string name) {
  return {.id = makeUUID(), .userID = std::move(userID), .name = std::move(name)};
}

View ReportSheet(ReportTarget target) {
  return Component([target = std::move(target)](ViewContext& context) {
    AppModel& model = appModel(context);
    // Held weakly, so closures kept by the sheet do not keep the model alive.
    const Report sheet{.weakModel = model.weak_from_this(),
                       .target = target,
                       .dismiss = context.environment().dismiss,
                       .reason = context.state("reason", std::optional<ReportReason>()),
                       .details = context.state("details", std::string()),
                       .sending = context.state("sending", false)};
    // A name in which `firstWord` finds nothing is used whole.
    const std::string first = firstWord(target.name).value_or(target.name);

    Views sections;
    if (target.messagePreview) {
      sections.push_back(
          Section(Text("Message"), {Text(*target.messagePreview).foregroundStyle(Theme::mutedColor()).lineLimit(6)}));
    }
    Views reasons;
    for (ReportReason reason : allReportReasons) reasons.push_back(reasonRow(sheet, reason));
    sections.push_back(Section(Text("Why are you reporting " + first + "?"), std::move(reasons),
                               Text("The Quorvel team will look at it. " + first + " is not told it was you.")));
    const State<std::string> details = sheet.details;
    const Binding<std::string> detailsBinding([details] { return details.get(); },
                                              [details](std::string text) {
                                                // Trims on every change, pasted text included: 500
                                                // graphemes are stored as they are, 501 lose the
                                                // last one.
                                                details.set(text::graphemeCount(text) > longestDetails
                                                                ? text::graphemePrefix(text, longestDetails)
                                                                : std::move(text));
                                              });
    sections.push_back(Section(Text("Details (optional)"),
                               {TextField("Tell us what happened", detailsBinding, TextFieldOptions{.lineLimit = 6})}));

    View form = List(std::move(sections));
    const bool canSend = sheet.reason.get().has_value() && !sheet.sending.get();
    View sendButton = Button(sheet.sending.get() ? "Sending\u2026" : "Send", [sheet] {
      // Checks the live state again, because `canSend` was worked out when the button was built
      // and a second tap may come before the next build. It also guarantees that the reason
      // dereferenced below is present.
      if (!sheet.reason.get() || sheet.sending.get()) return;
      // Must come before the start, so that a further tap already finds it set and returns.
      sheet.sending.set(true);
      sheet.weakModel.start(send(sheet, *sheet.reason.get()));
    });
    sendButton.fontWeight(FontWeight::semibold).disabled(!canSend);
    form.navigationTitle("Report")
        .toolbarItem(View::ToolbarPlacement::cancellation, Button("Cancel",
                                                                  [dismiss = sheet.dismiss] {
                                                                    if (dismiss) dismiss();
                                                                  }))
        .toolbarItem(View::ToolbarPlacement::confirmation, std::move(sendButton));
    View stack = NavigationStack(std::move(form));
    // A swipe would close the sheet under a running request; Cancel still does, on purpose.
    stack.interactiveDismissDisabled(sheet.sending.get());
    return stack;
  });
}

View& reportSheet(View& view, const State<std::optional<ReportTarget>>& item) {
  // Derived from `item` rather than stored, so the two cannot disagree. Setting it to true does
  // nothing, as there would be no target to show.
  const Binding<bool> shown([item] { return item.get().has_value(); },
                            [item](bool show) {
                              if (!show) item.set(std::nullopt);
                            });
  // A new target is a new presentation, with fresh choices.
  SheetOptions options;
  options.id = item.get() ? item.get()->id : std::string();
  // The content reads `item` when it is asked for, and by then the target may have been cleared;
  // the empty view covers that case.
  return view.sheet(shown, [item] { return item.get() ? ReportSheet(*item.get()) : EmptyView(); }, options);
}

// Cancel carries a lambda that does nothing, so its action can be called like any other.
std::vector<DialogButton> blockConfirmationActions(std::function<void()> action) {
  return {{.title = "Block", .role = DialogButton::Role::destructive, .action = std::move(action)},
          {.title = "Cancel", .role = DialogButton::Role::cancel, .action = [] {}}};
}

std::string blockConfirmationMessage(std::string text) { return text; }

}  // namespace quorvel
