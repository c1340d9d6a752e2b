// Steps 1 and 2 of the onboarding: the e-mail address, then the six-digit code mailed to
// it. Asking for a code creates the account when the address is new; a good code either
// ends the flow (the account finished the onboarding before) or goes on to the school step.
#include "backend/auth_service.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/task.h"
#include "platform/text/graphemes.h"
#include "screens/21-onboarding/code_boxes.h"
#include "screens/21-onboarding/onboarding_flow_state.h"
#include "screens/21-onboarding/onboarding_page.h"
#include "stores/school_directory.h"
#include "ui/kit/button_styles.h"
#include "ui/kit/quor_text_field.h"
#include "ui/theme/email_address.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

// Serves the first request from the e-mail page and the repeated one from the code page; `resend`
// decides whether to advance and where an error is shown.
Awaitable<void> requestCode(OnboardingFlowState flow, std::string address, bool resend) {
  // The strong pointer also keeps the model alive until the code was sent. If the model is already
  // gone, there is nothing left to update.
  const std::shared_ptr<AppModel> model = flow.model.lock();
  if (!model) co_return;
  try {
    co_await model->auth.sendCode(address);
    // Set before advancing, so the code page opens with its countdown in place. The code is
    // emptied too, since digits typed for an earlier mail would otherwise stay in the boxes.
    flow.resendAt.set(Clock::shared().now() + resendSeconds);
    flow.code.set("");
    if (!resend) flow.advance();
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    if (isCancellation(error)) throw;
    // A suspended account gets an alert of its own; any other error appears as a line on the page
    // that asked, under the code for a resend and under the address otherwise.
    if (std::optional<AlertInfo> suspended = flow.suspendedAlert(error)) flow.alertInfo.set(std::move(suspended));
    else (resend ? flow.codeError : flow.emailError).set(AuthService::errorMessage(error));
  }
  // Cleared after success and after a reported failure, as `sendCode` refuses to start while it is
  // set.
  flow.sending.set(false);
}

// Verifies the code first and restores the account after it. A failure in either call lands in the
// same handler, so it also empties the boxes.
Awaitable<void> checkCode(OnboardingFlowState flow, std::string code, std::string address) {
  const std::shared_ptr<AppModel> model = flow.model->shared_from_this();
  try {
    co_await model->auth.verifyCode(std::move(code), address);
    const AccountRestore restored = co_await model->restoreAccount();
    // Only an account with an unfinished onboarding goes on to the school step; for another
    // outcome the flow's page is left where it is.
    if (restored.outcome == AccountRestore::Outcome::incomplete) {
      std::optional<std::string> slug = restored.schoolSlug;
      // The school stored with the account wins. Failing that, the address decides, but only when
      // it points to exactly one school: with two suggestions nothing is preselected and the
      // student has to choose.
      if (!slug) {
        const std::vector<SchoolInfo> suggested = model->schools.schoolsForEmail(address);
        if (suggested.size() == 1) slug = suggested.front().slug;
      }
      // Set before advancing, so the school page already shows the choice when it appears.
      flow.schoolSlug.set(std::move(slug));
      flow.advance();
    }
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    if (isCancellation(error)) throw;
    // Empty boxes allow a new try at once; a wrong code left in place would first have to be
    // deleted.
    flow.code.set("");
    if (std::optional<AlertInfo> suspended = flow.suspendedAlert(error)) flow.alertInfo.set(std::move(suspended));
    else flow.codeError.set(AuthService::errorMessage(error));
  }
  flow.verifying.set(false);
}

// Ticks `now` once a second until `resendAt` has passed.
Awaitable<void> runCountdown(OnboardingFlowState flow) {
  // The resend time is read again at each pass, so the loop follows a time that is moved or
  // cleared while it sleeps.
  while (flow.resendAt.get() && *flow.resendAt.get() > Clock::shared().now()) {
    flow.now.set(Clock::shared().now());
    co_await Clock::shared().sleep(1);
  }
  // The last tick can fall just before the end. With the end at 30 and ticks at whole seconds, the
  // loop last sets 29, which leaves 1 second; only this line brings the rest to 0 and frees the
  // resend button.
  flow.now.set(Clock::shared().now());
}

// Fixed advice that does not depend on the flow; its texts are read out as one accessibility
// element.
View recommendationCard() {
  const DynamicColor accent = Theme::shared().accentColor();
  View texts = VStack(6, HorizontalAlignment::leading, {
      Text("Use your school email").font(Font::system(TextStyle::body)).fontWeight(FontWeight::semibold),
      Text(
          "Sign up with your official university email to unlock everything from your school, like club events and the cafeteria menu.")
          .font(Font::system(TextStyle::footnote))
          .foregroundStyle(Theme::mutedColor()),
      Text("You can use a personal email instead, but those school-only features will stay locked.")
          .font(Font::system(TextStyle::footnote))
          .foregroundStyle(Theme::mutedColor()),
  });
  return HStack(12, VerticalAlignment::top,
                {
                    views::Image("graduationcap.fill")
                        .font(Font::system(20, FontWeight::regular))
                        .foregroundStyle(accent)
                        .frame({.width = 28}),
                    std::move(texts),
                    Spacer(),
                })
      .padding(14)
      .frame({.maxWidth = infinity})
      .background(Theme::surfaceColor(), Shape::roundedRectangle(16))
      .border(accent.opacity(0.45), 1, Shape::roundedRectangle(16))
      .accessibilityCombine();
}

}  // namespace

// Both the button and the keyboard's submit key lead here, so the guard belongs in this method.
// Old errors on either page are cleared before the new try.
void OnboardingFlowState::sendCode(bool resend) const {
  if (sending.get()) return;
  sending.set(true);
  emailError.set(std::nullopt);
  codeError.set(std::nullopt);
  // The address is fixed at this point: editing the field while the request runs does not change
  // where the code goes.
  model.start(requestCode(*this, normalizedEmail(), resend));
}

// The boxes can report completion twice for one paste, and the button calls this too; `verifying`
// lets only the first call through while a check runs. Characters are counted, not bytes: "1²3٣45"
// has six characters in eight bytes.
void OnboardingFlowState::verifyCode() const {
  if (verifying.get() || text::graphemeCount(code.get()) != CodeBoxes::boxCount) return;
  verifying.set(true);
  codeError.set(std::nullopt);
  model.start(checkCode(*this, code.get(), normalizedEmail()));
}

// Measured against the ticking `now` state and not the clock, so the display changes with each
// tick. Fractions are cut off: 12.7 seconds show as 12, and 0.4 already counts as 0.
long long OnboardingFlowState::remainingSeconds() const {
  if (!resendAt.get()) return 0;
  const double left = *resendAt.get() - now.get();
  return left > 0 ? static_cast<long long>(left) : 0;
}

View emailPage(const OnboardingFlowState& flow) {
  const std::string address = flow.normalizedEmail();
  const bool valid = isValidEmail(address);
  // An empty field is not marked as an error, though it still keeps the send button disabled.
  const bool shownInvalid = !address.empty() && !valid;
  // An error from the last request concerns the old address, so any edit removes it.
  Binding<std::string> typed([email = flow.email] { return email.get(); },
                             [email = flow.email, emailError = flow.emailError](std::string text) {
                               email.set(std::move(text));
                               emailError.set(std::nullopt);
                             });
  // The submit key does not pass through the disabled button, so its action checks the address
  // again.
  Views content = {QuorTextField("Email", typed,
                                 {.prompt = "you@university.edu",
                                  .keyboard = TextFieldOptions::Keyboard::email,
                                  .contentType = "email",
                                  .capitalization = TextFieldOptions::Capitalization::never,
                                  .invalid = shownInvalid || flow.emailError.get().has_value(),
                                  .onSubmit = [flow] {
                                    if (isValidEmail(flow.normalizedEmail())) flow.sendCode(false);
                                  }})};
  // The format message comes first; an error from a request shows only while the address is well
  // formed.
  if (shownInvalid) {
    content.push_back(Text("Enter a valid email address.")
                          .font(Font::system(TextStyle::footnote))
                          .foregroundStyle(Theme::destructiveColor()));
  } else if (flow.emailError.get()) {
    content.push_back(Text(*flow.emailError.get())
                          .font(Font::system(TextStyle::footnote))
                          .foregroundStyle(Theme::destructiveColor())
                          .accessibilityLive());
  }
  content.push_back(Text("We will email you a 6 digit code.")
                        .font(Font::system(TextStyle::footnote))
                        .foregroundStyle(Theme::mutedColor()));
  content.push_back(recommendationCard().padding(Edges::top, 8));
  View send = buttonStyle(Button(flow.sending.get() ? "Sending…" : "Send code", [flow] { flow.sendCode(false); }),
                          PrimaryButtonStyle{.minHeight = 56, .fullWidth = true})
                  .disabled(!valid || flow.sending.get());
  return OnboardingPage{.title = "What's your email?",
                        .onBack = [flow] { flow.back(); },
                        .macCentered = true,
                        .content = VStack(8, HorizontalAlignment::leading, std::move(content)),
                        .footer = std::move(send)}
      .body();
}

View codePage(const OnboardingFlowState& flow) {
  const bool invalid = flow.codeError.get().has_value();
  Views content = {
      CodeBoxes{.code = flow.code.binding(), .invalid = invalid, .onComplete = [flow] { flow.verifyCode(); }}.body()};
  if (invalid)
    content.push_back(Text(*flow.codeError.get())
                          .font(Font::system(TextStyle::footnote))
                          .foregroundStyle(Theme::destructiveColor())
                          .accessibilityLive());
  const long long remaining = flow.remainingSeconds();
  // Disabled under the same conditions in which `verifyCode` would return without doing anything.
  View check = buttonStyle(Button(flow.verifying.get() ? "Checking…" : "Continue", [flow] { flow.verifyCode(); }),
                           PrimaryButtonStyle{.minHeight = 56, .fullWidth = true})
                   .disabled(text::graphemeCount(flow.code.get()) != CodeBoxes::boxCount || flow.verifying.get());
  // Label and state follow the same number: at 0 the text loses its countdown and the button is
  // freed, unless a request is still running.
  View resend = buttonStyle(Button(remaining == 0 ? "Resend code" : "Resend code in " + std::to_string(remaining) + "s",
                                   [flow] { flow.sendCode(true); }),
                            TextButtonStyle{.color = Theme::shared().accentColor(), .fullWidth = true})
                    .disabled(remaining >= 1 || flow.sending.get());
  const std::optional<Date> resendAt = flow.resendAt.get();
  View page = OnboardingPage{.title = "Check your inbox",
                             .caption = "We sent a 6 digit code to " + flow.normalizedEmail() + ".",
                             .onBack = [flow] { flow.back(); },
                             .macCentered = true,
                             .content = VStack(12, HorizontalAlignment::leading, std::move(content)),
                             .footer = VStack(4, HorizontalAlignment::center, {std::move(check), std::move(resend)})}
                  .body();
  // Keyed by the resend time: a new code moves that time, and the changed key starts a countdown
  // for it. Before any code was sent the key is "none", and the countdown ends after setting `now`
  // once.
  page.task(resendAt ? std::to_string(resendAt->secondsSinceReferenceDate) : "none",
            [flow] { return runCountdown(flow); });
  return page;
}

}  // namespace quorvel
