// Step 3 of the onboarding: the school, from the directory, with the schools of the
// sign-in address's domain offered first. The choice reaches the onboarding state only
// through the app model, after the backend took it.
#include "backend/auth_service.h"
#include "platform/runtime/task.h"
#include "screens/21-onboarding/onboarding_flow_state.h"
#include "screens/21-onboarding/onboarding_page.h"
#include "screens/21-onboarding/school_picker.h"
#include "screens/21-onboarding/school_request_sheet.h"
#include "stores/school_directory.h"
#include "ui/kit/button_styles.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

// Saves the choice, then moves the flow on. The flow is a by-value copy because the coroutine
// outlives the tap that started it.
Awaitable<void> storeSchool(OnboardingFlowState flow, std::optional<std::string> slug) {
  // Keeps the model alive across the suspension below.
  const std::shared_ptr<AppModel> model = flow.model->shared_from_this();
  try {
    co_await model->chooseSchool(slug.value_or(""));
    // Comes after the await, so a refused or failed save throws past it and the student stays on
    // this step.
    flow.advance();
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    if (isCancellation(error)) throw;
    flow.alertInfo.set(AlertInfo{"Could not save your school", AuthService::errorMessage(error)});
  }
  // Runs after success and after a reported failure alike; without it the button would keep saying
  // "Saving…" and refuse further taps.
  flow.savingSchool.set(false);
}

// `chosen` serves only the hint. The button goes by the slug in the flow, so a slug the directory
// cannot resolve shows no hint but can still be saved.
View footer(const OnboardingFlowState& flow, const std::optional<SchoolInfo>& chosen) {
  Views items;
  if (chosen) {
    if (std::optional<std::string> hint = flow.schoolHint(*chosen)) {
      items.push_back(Text(*hint)
                          .font(Font::system(TextStyle::footnote))
                          .foregroundStyle(Theme::mutedColor())
                          .multilineTextAlignment(HorizontalAlignment::center)
                          .padding(Edges::bottom, 4));
    }
  }
  View label = Text(flow.savingSchool.get() ? "Saving…" : "Continue")
                   .font(Font::system(TextStyle::body))
                   .fontWeight(FontWeight::semibold)
                   .foregroundStyle(Theme::accentForegroundColor())
                   .frame({.maxWidth = infinity, .minHeight = 40});
  // The button is never disabled: without a slug it is only dimmed to 0.85, and the check in its
  // action makes the tap do nothing.
  View button = adaptiveButtonStyle(Button(std::move(label),
                                           [flow] {
                                             if (flow.schoolSlug.get() && !flow.savingSchool.get())
                                               flow.saveSchool(flow.schoolSlug.get());
                                           }),
                                    ButtonProminence::prominent);
  button.tint(Theme::shared().controlTintColor())
      .controlSize(ControlSize::extraLarge)
      .frame({.maxWidth = infinity})
      .opacity(flow.schoolSlug.get() ? 1 : 0.85);
  items.push_back(std::move(button));
  return VStack(4, HorizontalAlignment::center, std::move(items));
}

}  // namespace

// Shared by the Continue button and the request sheet, which passes no slug. The flag is set
// before the task starts, so the two cannot save at the same time.
void OnboardingFlowState::saveSchool(std::optional<std::string> slug) const {
  if (savingSchool.get()) return;
  savingSchool.set(true);
  model.start(storeSchool(*this, std::move(slug)));
}

std::optional<std::string> OnboardingFlowState::schoolHint(const SchoolInfo& school) const {
  const std::string address = normalizedEmail();
  if (school.matchesEmail(address))
    return "Your " + address.substr(address.rfind('@') + 1) + " email verifies this school.";
  // Without features there is nothing to unlock, and without a domain no address to name, so
  // either case gives no hint.
  if (school.features.empty()) return std::nullopt;
  const std::optional<std::string> domain = school.shortestDomain();
  if (!domain) return std::nullopt;
  return "You can verify it later in Profile with your @" + *domain +
         " email, to unlock extras like the cafeteria menu.";
}

View schoolPage(const OnboardingFlowState& flow) {
  SchoolDirectory& schools = flow.model->schools;
  const std::optional<SchoolInfo> chosen = schools.school(flow.schoolSlug.get());
  // A pick here only changes the slug in the flow; nothing is sent until Continue. In the school
  // sheet, by contrast, a pick saves at once.
  View picker = SchoolPicker{
      .selected = flow.schoolSlug.get(),
      .suggested = schools.schoolsForEmail(flow.normalizedEmail()),
      .headerBackground = Theme::backgroundColor(),
      .onPick =
          [slug = flow.schoolSlug](const SchoolInfo& school) {
            withAnimation(Animation::easeOut(0.15), [&] { slug.set(school.slug); });
          },
      .onNotListed = [shown = flow.showSchoolRequest] { shown.set(true); },
      .bottomBar = EmptyView(),
  }
                    .body();
  View page = OnboardingPage{.title = "Where do you study?",
                             .caption = "Pick your school. Your classmates and friends will see it.",
                             .scrollsItself = true,
                             .content = std::move(picker),
                             .footer = footer(flow, chosen)}
                  .body();
  // Once the request is sent, the step saves without a slug and, if that succeeds, advances like
  // any other choice.
  page.sheet(
      flow.showSchoolRequest.binding(),
      [flow] { return SchoolRequestSheet([flow] { flow.saveSchool(std::nullopt); }); }, schoolRequestSheetOptions());
  return page;
}

}  // namespace quorvel
