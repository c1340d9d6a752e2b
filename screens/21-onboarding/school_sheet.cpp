/*
 * Renders either an overview of the current school or the school picker, switched by the
 * `choosing` state. A pick goes through `pick` into the coroutine `save`, which has the app model
 * store the choice and then returns to the overview or leaves an error for the picker's alert. The
 * request sheet, opened from the picker, takes the same path without a slug. `SchoolSheet`
 * rebuilds the `Sheet` struct at each render from named view state, and the closures work on
 * copies of it.
 */
#include "screens/21-onboarding/school_sheet.h"

#include "app/model/app_model_key.h"
#include "app/model/weak_app_model.h"
#include "backend/auth_service.h"
#include "platform/runtime/task.h"
#include "platform/ui/view/view_context.h"
#include "screens/21-onboarding/school_logo.h"
#include "screens/21-onboarding/school_picker.h"
#include "screens/21-onboarding/school_request_sheet.h"
#include "stores/onboarding_store.h"
#include "stores/school_directory.h"
#include "ui/kit/sheet_buttons.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

const DynamicColor systemBackground{Color::white(), Color::black()};

// Passed around by value: copies share the underlying states, so what `save` sets in its own copy
// shows at the next render.
struct Sheet {
  WeakAppModel model;
  bool wide;
  State<bool> choosing;
  State<bool> saving;
  State<bool> showRequest;
  State<std::optional<std::string>> saveError;
  SchoolVerification card;

  // Empty when the directory finds no school for the stored slug, so callers treat an unknown
  // school like no school.
  std::optional<SchoolInfo> currentSchool() const {
    return model->schools.school(model->onboarding.state().schoolSlug);
  }
};

// Takes the sheet by value because the coroutine goes on after `pick` has returned; a reference
// could dangle once it suspends.
Awaitable<void> save(Sheet sheet, std::optional<std::string> slug) {
  // A strong reference for the whole save, so the model cannot go away while the call is
  // suspended.
  const std::shared_ptr<AppModel> model = sheet.model->shared_from_this();
  try {
    co_await model->chooseSchool(slug.value_or(""));
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    // Cancellation is not a failure to show: it is rethrown before an error message is made, so no
    // alert appears for it.
    if (isCancellation(error)) throw;
    // On failure `choosing` is left alone, so the picker stays open, and clearing `saving` enables
    // its list for another try.
    sheet.saveError.set(AuthService::errorMessage(error));
    sheet.saving.set(false);
    co_return;
  }
  // Reached only after the choice was stored; a failed save leaves the verification card as it
  // was.
  sheet.card.reset();
  sheet.choosing.set(false);
  sheet.saving.set(false);
}

void pick(const Sheet& sheet, std::optional<std::string> slug) {
  // `saving` is set here and not inside the coroutine, so a second tap is refused even before the
  // first save has begun to run.
  if (sheet.saving.get()) return;
  sheet.saving.set(true);
  sheet.model.start(save(sheet, std::move(slug)));
}

void close(const Sheet& sheet) {
  // The id is read from the sheet still shown, so `finishSheet` has to come before the state is
  // cleared. With no sheet shown, only the clearing happens.
  if (const std::optional<AppSheet> shown = sheet.model->sheet.get()) sheet.model->finishSheet(shown->id());
  sheet.model->sheet.set(std::nullopt);
}

View picker(const Sheet& sheet) {
  const std::optional<SchoolInfo> current = sheet.currentSchool();
  View list = SchoolPicker{
      .selected = current ? std::optional(current->slug) : std::nullopt,
      .suggested = sheet.model->schools.schoolsForEmail(sheet.model->auth.email().get().value_or("")),
      .headerBackground = systemBackground,
      .onPick = [sheet](const SchoolInfo& school) { pick(sheet, school.slug); },
      .onNotListed = [shown = sheet.showRequest] { shown.set(true); },
  }
                  .body();
  const std::optional<std::string> error = sheet.saveError.get();
  // The message doubles as the alert's flag: it shows while there is a message, and dismissing it
  // clears the message. A write of true is ignored, since there would be no text to show.
  Binding<bool> alertShown([saveError = sheet.saveError] { return saveError.get().has_value(); },
                           [saveError = sheet.saveError](bool shown) {
                             if (!shown) saveError.set(std::nullopt);
                           });
  list.padding(Edges::horizontal, 20)
      .disabled(sheet.saving.get())
      .sheet(
          sheet.showRequest.binding(), [sheet] { return SchoolRequestSheet([sheet] { pick(sheet, std::nullopt); }); },
          schoolRequestSheetOptions())
      .alert("Could not save your school", alertShown,
             {DialogButton{.title = "OK", .role = DialogButton::Role::cancel}}, error.value_or(""));
  return list;
}

View schoolSection(const Sheet& sheet, const std::optional<SchoolInfo>& current) {
  Views lines = {Text(current ? current->name : "No school selected").font(Font::system(TextStyle::headline))};
  if (current && !current->detailLine().empty())
    lines.push_back(
        Text(current->detailLine()).font(Font::system(TextStyle::footnote)).foregroundStyle(Theme::mutedColor()));
  View row = HStack(14, VerticalAlignment::center,
                    {SchoolLogo(current, 52), VStack(2, HorizontalAlignment::leading, std::move(lines)), Spacer()})
                 .padding(Edges::vertical, 4);
  View change =
      Button(current ? "Change school" : "Choose your school", [choosing = sheet.choosing] { choosing.set(true); });
  return Section(EmptyView(), {std::move(row), std::move(change)},
                 Text("Your friends see your school next to your name."));
}

Views verifiedRows(const SchoolInfo& school) {
  const auto has = [&](const std::string& feature) {
    return std::find(school.features.begin(), school.features.end(), feature) != school.features.end();
  };
  Views rows = {HStack(8, VerticalAlignment::center, {
      views::Image("checkmark.seal.fill").foregroundStyle(Theme::shared().accentColor()),
      Text("Verified"),
  })};
  // Only these two features get a row; other entries in `features` are passed over, so a school
  // with neither shows just the "Verified" line.
  if (has("menu")) rows.push_back(Label("Cafeteria menu", "fork.knife"));
  if (has("locker")) rows.push_back(Label("Locker code", "lock"));
  return rows;
}

View verificationSection(const Sheet& sheet, const SchoolInfo& school) {
  // Compared with true on purpose: an answer that is not known yet is treated like "not verified"
  // and leads to the card.
  if (sheet.model->onboarding.state().schoolVerified == true)
    return Section(Text("Verification"), verifiedRows(school),
                   Text("An address at " + school.name + " is linked to your account."));
  return Section(Text("Verification"), verificationCard(sheet.card, school), Text(verificationCaption(school)));
}

View overview(const Sheet& sheet) {
  const std::optional<SchoolInfo> current = sheet.currentSchool();
  Views sections = {schoolSection(sheet, current)};
  // A school without e-mail domains has no address that could be confirmed, so it gets no
  // verification section.
  if (current && !current->emailDomains.empty()) sections.push_back(verificationSection(sheet, *current));
  const SchoolVerification::Phase& phase = sheet.card.phase.get();
  View list = List(std::move(sections));
  // Animates when the kind of phase changes, not its content: going from `Sent` to `Verifying`
  // turns "2" into "3", while another address within `Sent` keeps "2".
  list.animation(Animation::easeOut(0.2), std::to_string(phase.index()))
      .task("refresh", [weakModel = sheet.model->weak_from_this()]() -> Awaitable<void> {
        // The closure holds the model weakly and locks it only when the task runs; the strong copy
        // then lasts until the refresh ends. If the model is gone, nothing happens.
        const std::shared_ptr<AppModel> model = weakModel.lock();
        if (model) co_await model->schools.refresh(model->auth);
      });
  return list;
}

}  // namespace

View SchoolSheet() {
  return Component([](ViewContext& context) {
    AppModel& model = appModel(context);
    const Sheet sheet{
        .model = WeakAppModel(model),
        .wide = context.environment().isWide,
        .choosing = context.state("choosing", false),
        .saving = context.state("saving", false),
        .showRequest = context.state("showRequest", false),
        .saveError = context.state("saveError", std::optional<std::string>()),
        .card = SchoolVerification{.model = WeakAppModel(model),
                                   .phase = context.state("phase", SchoolVerification::Phase{}),
                                   .email = context.state("email", std::string()),
                                   .code = context.state("code", std::string()),
                                   .message = context.state("message", std::optional<std::string>()),
                                   .focus = context.state("focus", std::optional<SchoolVerification::Field>())},
    };
    View content = sheet.choosing.get() ? picker(sheet) : overview(sheet);
    if (sheet.wide) return content;
    content.navigationTitle(sheet.choosing.get() ? "Choose your school" : "School");
    if (sheet.choosing.get()) {
      content.toolbarItem(View::ToolbarPlacement::leading,
                          Button(views::Image("chevron.left"), [choosing = sheet.choosing] {
                            choosing.set(false);
                          }).accessibilityLabel("Back"));
    }
    content.toolbarItem(View::ToolbarPlacement::cancellation, QuorCloseButton([sheet] { close(sheet); }));
    return NavigationStack(std::move(content));
  });
}

}  // namespace quorvel
