/*
 * The two public row builders return plain lists of views that the caller puts into a group.
 * Tappable rows go through settingsRow, which gives them one look, and withDividers then separates
 * the finished list. What a row shows is read from the model when the row is built, while its
 * action reaches the model through a captured reference at tap time, so the model must outlive the
 * rows.
 */
#include "screens/22-profile/account_settings.h"

#include "platform/bundle/bundle.h"
#include "screens/21-onboarding/school_logo.h"
#include "stores/onboarding_store.h"
#include "stores/school_directory.h"
#include "ui/kit/button_styles.h"
#include "ui/kit/row_divider.h"
#include "ui/theme/legal_page.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

// Content, a flexible space where the content has none, and the chevron: one tappable row.
View settingsRow(Views content, std::function<void()> action) {
  // Only the chevron is added here. Callers bring their own Spacer in the content, and that is
  // what pushes the value and the chevron to the trailing edge.
  content.push_back(
      views::Image("chevron.right").font(Font::system(14, FontWeight::semibold)).foregroundStyle(Theme::mutedColor()));
  return buttonStyle(Button(HStack(10, VerticalAlignment::center, std::move(content))
                                .font(Font::system(TextStyle::body))
                                .foregroundStyle(Theme::foregroundColor())
                                .padding(Edges::horizontal, 16)
                                .frame({.maxWidth = infinity, .minHeight = 48}),
                            std::move(action)),
                     PressStyle{});
}

View titledRow(std::string title, std::function<void()> action) {
  return settingsRow({Text(std::move(title)), Spacer()}, std::move(action));
}

// A divider goes in front of a row only when something precedes it, so there is none at either
// end: three rows become five views, one row stays alone and an empty list stays empty.
Views withDividers(Views rows) {
  Views separated;
  for (View& row : rows) {
    if (!separated.empty()) separated.push_back(RowDivider(16));
    separated.push_back(std::move(row));
  }
  return separated;
}

View schoolRow(AppModel& model) {
  const OnboardingState& state = model.onboarding.state();
  // A missing slug and a slug for which the directory returns nothing both end as nullopt, and the
  // row then reads "Not set".
  const std::optional<SchoolInfo> school = state.schoolSlug ? model.schools.school(state.schoolSlug) : std::nullopt;
  Views content{Text("School"), Spacer(8)};
  if (!school) {
    content.push_back(Text("Not set").foregroundStyle(Theme::mutedColor()));
  } else {
    content.push_back(SchoolLogo(school, 24));
    content.push_back(Text(school->name).foregroundStyle(Theme::mutedColor()).lineLimit(1));
    // An unset flag counts as not verified, and the seal can only appear beside a school that was
    // found.
    if (state.schoolVerified.value_or(false))
      content.push_back(views::Image("checkmark.seal.fill")
                            .foregroundStyle(Theme::shared().accentColor())
                            .accessibilityLabel("Verified"));
  }
  return settingsRow(std::move(content), [&model] { model.presentSheet(AppSheet{AppSheet::Plain::school}); });
}

View blockedRow(AppModel& model) {
  Views content{Text("Blocked users"), Spacer(8)};
  // A count of zero adds no text, so the row shows just its title and chevron.
  if (const std::size_t count = model.blocked.get().size(); count > 0)
    content.push_back(Text(std::to_string(count)).foregroundStyle(Theme::mutedColor()));
  return settingsRow(std::move(content), [&model] { model.presentSheet(AppSheet{AppSheet::Plain::blockedUsers}); });
}

View versionRow() {
  return HStack(0, VerticalAlignment::center,
                {Text("Version"), Spacer(), Text(shownVersion()).foregroundStyle(Theme::mutedColor())})
      .font(Font::system(TextStyle::body))
      .padding(Edges::horizontal, 16)
      .frame({.maxWidth = infinity, .minHeight = 48});
}

}  // namespace

std::string feedbackMailURL() {
  return "mailto:" + std::string(QUORVEL_FEEDBACK_ADDRESS) + "?subject=Quorvel%20feedback";
}

std::string shownVersion() {
  std::string version = Bundle::version();
  return version.empty() ? "1.0" : version;
}

Views AccountSettings(AppModel& model) {
  return withDividers({titledRow("About you",
                                 [&model] {
                                   // The flag is set by the tap itself, so it holds even if the
                                   // sheet is closed without saving. The sheet's save() copies the
                                   // whole state and replaces only `about`, so the flag survives
                                   // that too.
                                   OnboardingState state = model.onboarding.state();
                                   state.aboutSeen = true;
                                   model.onboarding.setState(std::move(state));
                                   model.presentSheet(AppSheet{AppSheet::Plain::aboutYou});
                                 }),
                       schoolRow(model), blockedRow(model)});
}

Views AboutSettings(AppModel& model, std::function<void(const std::string&)> openURL) {
  // The returned action owns copies of both the callback and the address, since it runs long after
  // this function has returned. With an empty callback the tap does nothing.
  const auto opening = [openURL](std::string url) {
    return [openURL, url = std::move(url)] {
      if (openURL) openURL(url);
    };
  };
  // The Today banner's hide toast sends the student here for the Student Kit.
  return withDividers({titledRow("Student Kit", [&model] { model.kitOpen.set(true); }),
                       titledRow("Tutorial", [&model] { model.showTutorialAgain(); }),
                       titledRow("Send feedback", opening(feedbackMailURL())),
                       titledRow("Support", opening(legalPageURL(LegalPage::support))),
                       titledRow("Privacy policy", opening(legalPageURL(LegalPage::privacy))),
                       titledRow("Terms of use", opening(legalPageURL(LegalPage::terms))), versionRow()});
}

}  // namespace quorvel
