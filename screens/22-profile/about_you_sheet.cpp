/*
 * The sheet keeps a draft in view state, refills it from the onboarding store whenever the sheet
 * appears, and hands it to save() when "Save" is tapped. Leaving any other way drops the draft.
 */
#include "screens/22-profile/about_you_sheet.h"

#include "app/model/app_model_key.h"
#include "platform/ui/view/view_context.h"
#include "screens/21-onboarding/about_you_form.h"
#include "stores/eurozone_countries.h"
#include "stores/onboarding_store.h"
#include "ui/kit/button_styles.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

constexpr double savedToastSeconds = 1.8;

void save(AppModel& model, const AboutAnswers& draft) {
  OnboardingState state = model.onboarding.state();
  state.about = draft;
  model.onboarding.setState(std::move(state));
  // An unanswered country leaves the flag as it was.
  if (draft.country && !draft.country->empty()) {
    Profile profile = model.profile.profile();
    profile.outsideEurozone = livesOutsideEurozone(draft.country);
    model.profile.setProfile(std::move(profile));
  }
  // finishSheet needs the id of the sheet on show, so it runs before the line below clears
  // model.sheet; with no sheet showing it is skipped.
  if (const std::optional<AppSheet>& shown = model.sheet.get()) model.finishSheet(shown->id());
  model.sheet.set(std::nullopt);
  model.flashToast("Saved", savedToastSeconds);
}

}  // namespace

View AboutYouSheet() {
  return Component([](ViewContext& context) {
    AppModel& model = appModel(context);
    const State<AboutAnswers> draft = context.state("draft", AboutAnswers{});
    View stack = VStack(24, HorizontalAlignment::leading,
                        {AboutYouForm(draft.binding(), Theme::elevatedColor()),
                         buttonStyle(Button("Save", [&model, draft] { save(model, draft.get()); }),
                                     PrimaryButtonStyle{.minHeight = 48, .fullWidth = true})});
    // The state starts as empty answers; without this copy, tapping "Save" on an untouched form
    // would replace the stored answers with blanks.
    stack.onAppear([&model, draft] { draft.set(model.onboarding.state().about); });
    return stack;
  });
}

}  // namespace quorvel
