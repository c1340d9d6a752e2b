/*
 * Runs the onboarding as pages picked by a step number, with their shared state in one
 * `OnboardingFlowState` that pages, handlers and tasks copy. A page changes that state and calls
 * `advance`, `back` or `finish`; a move posts the new step to the main queue, and the next build
 * slides the new page in. At the timetable step a photo swaps the page while the step stays the
 * same. `finish` gives the collected answers to the app model, and a failed save comes back as an
 * alert.
 */
#include "screens/21-onboarding/onboarding_flow.h"

#include "app/model/app_model_key.h"
#include "backend/auth_service.h"
#include "backend/backend_errors.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/main_queue.h"
#include "platform/runtime/task.h"
#include "platform/text/case_mapping.h"
#include "platform/text/splitting.h"
#include "platform/ui/view/view_context.h"
#include "screens/14-photo-input/photo_input.h"
#include "screens/21-onboarding/onboarding_flow_state.h"
#include "stores/onboarding_store.h"
#include "stores/scan_consent.h"
#include "stores/school_directory.h"
#include "ui/kit/button_styles.h"
#include "ui/kit/logo_mark.h"
#include "ui/theme/email_address.h"
#include "ui/theme/legal_page.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

const Animation pageAnimation = Animation::timingCurve(0.32, 0.72, 0, 1, 0.42);
// Below `swipeTravel`, so a swipe long enough to go back has been recognised before it ends.
constexpr double swipeMinimumDistance = 20;
constexpr double swipeEdgeWidth = 24;
constexpr double swipeTravel = 70;

// The numbers here have to agree with the named steps, such as `schoolStep` and `timetableStep`,
// that the moves and checks below use. Any step past the about page shows the timetable, where the
// photo decides between choosing a picture and reading it.
View currentPage(const OnboardingFlowState& flow) {
  switch (flow.step.get()) {
    case 0: return welcomePage(flow);
    case 1: return emailPage(flow);
    case 2: return codePage(flow);
    case 3: return schoolPage(flow);
    case 4: return namePage(flow);
    case 5: return aboutPage(flow);
    default: return flow.photo.get() ? timetableReadingPage(flow) : timetablePage(flow);
  }
}

// Going forward, the new page enters from the trailing edge and the old one leaves by the leading
// edge while it fades; going back mirrors both edges.
Transition pageTransition(bool forward) {
  const Edge incoming = forward ? Edge::trailing : Edge::leading;
  const Edge outgoing = forward ? Edge::leading : Edge::trailing;
  return Transition::asymmetric(Transition::move(incoming), Transition::move(outgoing).combined(Transition::opacity()));
}

// A signed-in account that never finished the onboarding goes on at the school step; one
// that is signing out shows the flow while its session ends, and stays out.
Awaitable<void> resumeSignedInAccount(OnboardingFlowState flow) {
  AppModel& model = *flow.model;
  // Nothing is resumed without a signed-in user, during a sign-out or when an onboarding session
  // already exists. A step other than 0 means the student has already moved on from the welcome
  // page.
  if (!model.auth.userID().get() || model.isSigningOut() || model.onboarding.session() || flow.step.get() != 0)
    co_return;
  // This path skips the email page, so the address is filled in from the account; `finish` reads
  // it from the flow later.
  flow.email.set(model.auth.email().get().value_or(""));
  // The app model may go away while the restore is awaited. The weak pointer does not prolong its
  // life and tells afterwards whether to go on.
  const std::weak_ptr<AppModel> weakModel = model.weak_from_this();
  std::optional<AccountRestore> restored;
  try {
    restored = co_await model.restoreAccount();
  } catch (...) {
    // The welcome page simply stays.
    if (isCancellation(std::current_exception())) throw;
  }
  // After a failed restore `restored` is still empty and the flow stays on the welcome page. Only
  // the outcome `incomplete` leads to the school step.
  if (weakModel.expired() || !restored || restored->outcome != AccountRestore::Outcome::incomplete) co_return;
  // The school and the direction are set before the move, so the school page is built with the
  // account's school and slides in as a step forward.
  flow.schoolSlug.set(restored->schoolSlug);
  flow.forward.set(true);
  flow.moveTo(schoolStep);
}

Awaitable<void> refreshSchools(std::weak_ptr<AppModel> weakModel) {
  // Locking once keeps the model alive until the refresh has finished; if it has gone already,
  // there is nothing to refresh.
  const std::shared_ptr<AppModel> model = weakModel.lock();
  if (model) co_await model->schools.refresh(model->auth);
}

Awaitable<void> completeOnboarding(OnboardingFlowState flow, OnboardingOutcome outcome) {
  // Holds the model for the whole save, so it cannot be destroyed while `finishOnboarding` is
  // suspended.
  const std::shared_ptr<AppModel> model = flow.model->shared_from_this();
  try {
    co_await model->finishOnboarding(std::move(outcome));
  } catch (...) {
    // A cancellation has to pass through: handled as an error, it would clear the photo and show
    // an alert for a save that was merely stopped.
    if (isCancellation(std::current_exception())) throw;
    // The timetable step shows its photo page again, where a new picture or "I'll do it later" saves again.
    flow.photo.set(nullptr);
    // The message is taken from the exception in flight, so this line has to stay inside the
    // handler.
    flow.alertInfo.set(AlertInfo{"Could not save your account", AuthService::errorMessage(std::current_exception())});
  }
}

View consentText() {
  return MarkdownText("By continuing you accept the [Terms of use](" + legalPageURL(LegalPage::terms) +
                      ") and the [Privacy policy](" + legalPageURL(LegalPage::privacy) + ").")
      .font(Font::system(TextStyle::footnote))
      .foregroundStyle(Theme::mutedColor())
      .tint(Theme::shared().accentColor())
      .multilineTextAlignment(HorizontalAlignment::center);
}

}  // namespace

View welcomePage(const OnboardingFlowState& flow) {
  View title = VStack(12, HorizontalAlignment::center, {
      Text("Your schedule, beautifully simple.")
          .font(Font::system(TextStyle::largeTitle))
          .fontWeight(FontWeight::bold)
          .tracking(-1)
          .accessibilityHeader(),
      Text("Choose a photo of your timetable and let Quorvel do the rest.")
          .font(Font::system(TextStyle::body))
          .foregroundStyle(Theme::mutedColor()),
  });
  // The button and the return key start the same move. If both fire in one run of the main loop,
  // `moveTo` still leads one step ahead.
  View start = buttonStyle(Button("Continue with email", [flow] { flow.advance(); }),
                           PrimaryButtonStyle{.minHeight = 52, .fullWidth = true})
                   .keyboardShortcut("return", [flow] { flow.advance(); });
  View actions = VStack(12, HorizontalAlignment::center, {
      std::move(start),
      Text("Sign in or create your account, it is the same step.")
          .font(Font::system(TextStyle::footnote))
          .foregroundStyle(Theme::mutedColor()),
      consentText(),
  });
  return VStack(0, HorizontalAlignment::center,
                {
                    Spacer(24),
                    LogoMark(96).padding(Edges::bottom, 32),
                    std::move(title),
                    actions.frame({.maxWidth = 420}).padding(Edges::top, 36),
                    Spacer(24),
                })
      .multilineTextAlignment(HorizontalAlignment::center)
      .padding(Edges::horizontal, 24)
      .frame({.maxWidth = infinity, .maxHeight = infinity});
}

// Worked out on each call, so the email field keeps the text as typed while the saved outcome gets
// the trimmed, lower-case form.
std::string OnboardingFlowState::normalizedEmail() const { return text::lowercased(trimmedEmail(email.get())); }

// The welcome page has nothing before it, and the school step is a barrier: from the name page one
// can return to the school page but not to the code or the email. While a photo is set, the way
// back is closed as well.
bool OnboardingFlowState::canGoBack() const { return step.get() >= 1 && step.get() != schoolStep && !photo.get(); }

// The target is a fixed number worked out by the caller, not an increment applied later. Two taps
// at step 1 before the queue runs both post step 2, so the second does not skip to 3.
void OnboardingFlowState::moveTo(int target) const {
  // Two moves started in one run of the main loop both aim at the same step.
  MainQueue::shared().post([step = step, target] { withAnimation(pageAnimation, [&] { step.set(target); }); });
}

void OnboardingFlowState::advance() const {
  // The direction is set at once and the step changes later from the queue, so the page transition
  // already knows which way to slide.
  forward.set(true);
  moveTo(step.get() + 1);
}

void OnboardingFlowState::back() const {
  // The check sits here so that callers such as the drag handler can ask to go back at any step;
  // where that is not allowed the call does nothing.
  if (!canGoBack()) return;
  forward.set(false);
  moveTo(step.get() - 1);
}

void OnboardingFlowState::finish(std::vector<ClassItem> classes) const {
  // The outcome is filled with the answers as they are now, so later edits do not reach a save
  // that has begun. Blanks around the name are dropped here, while the field keeps them.
  OnboardingOutcome outcome{.name = text::trimmed(name.get(), text::TrimSet::spacesAndTabs),
                            .email = normalizedEmail(),
                            .about = about.get(),
                            .aboutSkipped = aboutSkipped.get(),
                            .classes = std::move(classes)};
  // The save is started through the app model and not as a view's task, so it is not tied to the
  // page that called `finish`.
  model.start(completeOnboarding(*this, std::move(outcome)));
}

void OnboardingFlowState::leaveAbout(bool skip) const {
  // Written on both ways out of the about page, so a student who skips, comes back and then
  // answers is no longer marked as having skipped.
  aboutSkipped.set(skip);
  advance();
}

// Drops count from the timetable step on, and a second picture is refused while one is set.
bool OnboardingFlowState::acceptsPhotoDrops() const { return step.get() >= timetableStep && !photo.get(); }

void OnboardingFlowState::receivePhoto(ImageRef picture) const {
  // The consent is granted before the photo is set, because the photo brings in the reading page.
  model->scanConsent.grant(ScanConsent::Kind::schedule);
  withAnimation(pageAnimation, [&] { photo.set(std::move(picture)); });
}

std::optional<AlertInfo> OnboardingFlowState::suspendedAlert(const std::exception_ptr& error) const {
  // An `exception_ptr` cannot be inspected directly, so the error is thrown again to find its
  // type. It must not be null, as rethrowing a null pointer is undefined. Another type of error,
  // or an `AuthError` with another code, ends in an empty result and leaves the message to the
  // caller.
  try {
    std::rethrow_exception(error);
  } catch (const AuthError& refused) {
    if (refused.errorCode == "user_banned")
      return AlertInfo{
          "Access suspended",
          "Your access to Quorvel is suspended. For more information, check your email (and your spam folder): "
          "we've sent you the details."};
  } catch (...) {
  }
  return std::nullopt;
}

View OnboardingFlow() {
  return Component([](ViewContext& context) {
    AppModel& model = appModel(context);
    // Each build looks the states up by name, so a name has to be unique within this component.
    // The model is held weakly, so the copies of the flow kept by handlers and tasks do not keep
    // it alive.
    const OnboardingFlowState flow{
        .model = WeakAppModel(model),
        .step = context.state("step", 0),
        .forward = context.state("forward", true),
        .email = context.state("email", std::string()),
        .name = context.state("name", std::string()),
        .schoolSlug = context.state("schoolSlug", std::optional<std::string>()),
        .savingSchool = context.state("savingSchool", false),
        .showSchoolRequest = context.state("showSchoolRequest", false),
        .code = context.state("code", std::string()),
        .sending = context.state("sending", false),
        .verifying = context.state("verifying", false),
        .emailError = context.state("emailError", std::optional<std::string>()),
        .codeError = context.state("codeError", std::optional<std::string>()),
        .alertInfo = context.state("alertInfo", std::optional<AlertInfo>()),
        .scan = context.state("scan", ScanController::create()).get(),
        .resendAt = context.state("resendAt", std::optional<Date>()),
        .now = context.state("now", Clock::shared().now()),
        .about = context.state("about", AboutAnswers{}),
        .aboutSkipped = context.state("aboutSkipped", false),
        .photo = context.state("photo", ImageRef()),
        .showCamera = context.state("showCamera", false),
        .showLibrary = context.state("showLibrary", false),
        .showFiles = context.state("showFiles", false),
        .dropping = context.state("dropping", false),
    };
    View page = currentPage(flow);
    // The id joins the step and the photo: at step 6 a photo changes it from "6-0" to "6-1". That
    // makes the reading page a new page with its own transition although the step has not moved.
    page.transition(pageTransition(flow.forward.get()))
        .id(std::to_string(flow.step.get()) + (flow.photo.get() ? "-1" : "-0"));

    const std::optional<AlertInfo> alert = flow.alertInfo.get();
    // The alert is shown by giving `alertInfo` a value. The binding writes in one case, when the
    // alert closes, and clears the value so that the next error can show again.
    Binding<bool> alertShown([alertInfo = flow.alertInfo] { return alertInfo.get().has_value(); },
                             [alertInfo = flow.alertInfo](bool shown) {
                               if (!shown) alertInfo.set(std::nullopt);
                             });
    // One task per view: the school list is refreshed from the background.
    View background = Rectangle().fill(Theme::backgroundColor());
    background.task("schools", [weakModel = model.weak_from_this()] { return refreshSchools(weakModel); });
    View root = ZStack({std::move(background), std::move(page)});
    root.foregroundStyle(Theme::foregroundColor())
        .onDrag(
            [flow](const DragValue& drag) {
              // Nothing happens until the finger lifts, so a swipe can be called off by moving
              // back. A start 10 points in with 80 points of travel then calls `back`, which still
              // applies its own check.
              if (drag.phase != DragPhase::ended) return;
              if (drag.start.x < swipeEdgeWidth && drag.translation.x > swipeTravel) flow.back();
            },
            swipeMinimumDistance)
        .alert(alert ? alert->title : "", alertShown, {DialogButton{.title = "OK", .role = DialogButton::Role::cancel}},
               alert ? alert->message : "")
        .task("resume", [flow] { return resumeSignedInAccount(flow); });
    // The start, failure and problem callbacks have nothing to do here.
    return PhotoInputModifier{.showCamera = flow.showCamera.binding(),
                              .showLibrary = flow.showLibrary.binding(),
                              .showFiles = flow.showFiles.binding(),
                              .acceptsDrops = flow.acceptsPhotoDrops(),
                              .dropTargeted = flow.dropping.binding(),
                              .onImage = [flow](ImageRef picture) { flow.receivePhoto(std::move(picture)); }}
        .apply(std::move(root));
  });
}

}  // namespace quorvel
