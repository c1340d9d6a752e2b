/*
 * Decides whether the Student Kit card has a place on the Today screen and builds it. `shown` and
 * `body` are separate steps: the caller asks the first and adds the view of the second only when
 * the answer is true. The card's two buttons act through the app model, whose hiding and
 * onboarding state `shown` reads when it is asked again.
 */
#include "screens/10-today/student_kit_banner.h"

#include "app/model/app_model.h"
#include "app/model/app_model_key.h"
#include "platform/ui/view/views.h"
#include "stores/onboarding_store.h"
#include "ui/kit/button_styles.h"
#include "ui/kit/card_surface.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

bool StudentKitBanner::shown(const AppModel& model) {
  // Checked before the stored choice, so that even a kit set to visible disappears while it is
  // being hidden.
  if (model.kitHiding.get()) return false;
  // The student's own choice, where they made one, wins over a dismissal.
  const OnboardingState& state = model.onboarding.state();
  // A choice, once made, settles the matter in both directions: `visible` shows a dismissed
  // banner, and another value hides one that was not dismissed.
  if (state.kitOverride) return *state.kitOverride == OnboardingState::KitOverride::visible;
  return !state.kitDismissed;
}

View StudentKitBanner::body() const {
  return Component([](ViewContext& context) {
    AppModel& model = appModel(context);
    const DynamicColor accent = Theme::shared().accentColor();
    View icon = views::Image("sparkles").font(Font::system(19)).foregroundStyle(accent);
    icon.frame({.width = 40, .height = 40}).background(Circle().fill(accent.opacity(0.14)));
    View texts = VStack(2, HorizontalAlignment::leading, {
        Text("Student Kit").font(Font::system(TextStyle::body).weight(FontWeight::semibold)),
        Text("Guides and offers for your first weeks in Lisbon.")
            .font(Font::system(TextStyle::footnote).weight(FontWeight::medium))
            .foregroundStyle(Theme::mutedColor())
            .lineLimit(2),
    });
    View chevron =
        views::Image("chevron.right").font(Font::system(14, FontWeight::semibold)).foregroundStyle(Theme::mutedColor());
    View row =
        HStack(12, VerticalAlignment::center, {std::move(icon), std::move(texts), Spacer(0), std::move(chevron)});
    row.foregroundStyle(Theme::foregroundColor())
        .padding(EdgeInsets{12, 16, 12, 16})
        .frame({.minHeight = 64})
        .frame({.maxWidth = infinity, .alignment = Alignment::leading()});
    // Both button actions hold the model by reference and run after this evaluation is over, so
    // the model has to outlive the view.
    View open = buttonStyle(Button(std::move(row), [&model] { model.kitOpen.set(true); }), PressStyle{});
    open.accessibilityHint("Opens the Student Kit");
    View hide = buttonStyle(Button("Hide Student Kit", [&model] { model.hideStudentKit(); }),
                            TextButtonStyle{.color = Theme::mutedColor(), .fullWidth = true});
    return cardSurface(VStack(0, HorizontalAlignment::leading, {std::move(open), std::move(hide)}),
                       Theme::surfaceColor(), 20);
  });
}

}  // namespace quorvel
