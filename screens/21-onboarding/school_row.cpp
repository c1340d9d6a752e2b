/*
 * Builds one school row as a button: logo, texts and, when selected, a check mark form the label,
 * and the given action is handed over unchanged. It keeps no state, so the caller must pass the
 * current selection at each render.
 */
#include "screens/21-onboarding/school_row.h"

#include "screens/21-onboarding/school_logo.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

View SchoolRow(const SchoolInfo& school, bool selected, std::function<void()> action) {
  const std::string detail = school.detailLine();
  Views texts = {Text(school.name)
                     .font(Font::system(TextStyle::body))
                     .fontWeight(FontWeight::semibold)
                     .foregroundStyle(Theme::foregroundColor())};
  if (!detail.empty())
    texts.push_back(
        Text(detail).font(Font::system(TextStyle::footnote)).foregroundStyle(Theme::mutedColor()).lineLimit(2));
  Views items = {SchoolLogo(school, 42), VStack(2, HorizontalAlignment::leading, std::move(texts)), Spacer(8)};
  if (selected)
    items.push_back(views::Image("checkmark.circle.fill")
                        .font(Font::system(22, FontWeight::regular))
                        .foregroundStyle(Theme::shared().accentColor()));
  View label = HStack(12, VerticalAlignment::center, std::move(items)).padding(Edges::vertical, 8);
  // The label is put together by hand so that an empty detail line leaves no stray comma: "ESAD"
  // alone, but "Nova SBE, Carcavelos".
  return Button(std::move(label), std::move(action))
      .accessibilityCombine()
      .accessibilityLabel(detail.empty() ? school.name : school.name + ", " + detail)
      .accessibilitySelected(selected);
}

}  // namespace quorvel
