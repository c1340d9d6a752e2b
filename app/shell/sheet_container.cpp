/*
 * Turns a sheet value into the content and the presentation options of a bottom sheet. Titled
 * sheets are wrapped in a title row and a scroll view that measures its content; the others show
 * the router's view directly. The measurement is written to the caller's state, and the caller
 * passes that value back in for the options, so a titled sheet's resting height follows its
 * content.
 */
#include "app/shell/sheet_container.h"

#include <algorithm>
#include <cmath>

#include "app/shell/sheet_router.h"
#include "platform/ui/view/views.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

// Writes a height as detent text: 376.0 becomes "376", and 376.5 becomes "376.50".
std::string height(double points) {
  const double whole = std::round(points);
  if (whole == points) return std::to_string(static_cast<long long>(whole));
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", points);
  return text;
}

// A screen with its title line above a scroll view, whose padded content reports its height.
View titledLayout(const AppSheet& sheet, State<double> contentHeight) {
  Views rows;
  // A sheet without a title gets no row, not an empty one that would still take up its padding.
  if (std::optional<std::string> text = title(sheet))
    rows.push_back(Text(*text)
                       .font(Font::system(TextStyle::title3).weight(FontWeight::semibold))
                       .tracking(-0.2)
                       .foregroundStyle(Theme::foregroundColor())
                       .padding(EdgeInsets{28, 20, 4, 20})
                       .accessibilityHeader());
  View content = sheetContent(sheet);
  // The measurement is attached after the padding, so the reported height includes the 12 points
  // above and 24 below.
  content.padding(EdgeInsets{12, 20, 24, 20}).onGeometryChange([contentHeight](Size size) {
    contentHeight.set(size.height);
  });
  rows.push_back(ScrollView(Axis::vertical, {std::move(content)}).scrollBounceBasedOnSize().scrollDismissesKeyboard());
  return VStack(0, HorizontalAlignment::leading, std::move(rows));
}

}  // namespace

bool isTitledSheet(const AppSheet& sheet) {
  if (std::holds_alternative<AppSheet::Occurrence>(sheet.value)) return true;
  return isPlainSheet(sheet, AppSheet::Plain::aboutYou) || isPlainSheet(sheet, AppSheet::Plain::editProfile) ||
         isPlainSheet(sheet, AppSheet::Plain::deleteAccount);
}

std::vector<std::string> sheetDetents(const AppSheet& sheet, const AppModel& model, double contentHeight) {
  // Adds 76 points to the content and stops at 700: the initial 300 gives "376", while 650 would
  // give 726 and so becomes "700".
  const std::string measured = height(std::min(contentHeight + 76, 700.0));
  if (std::holds_alternative<AppSheet::Scan>(sheet.value)) return {model.scanSheetCompact.get() ? "400" : "large"};
  if (std::holds_alternative<AppSheet::FriendCode>(sheet.value)) return {"360"};
  if (std::holds_alternative<AppSheet::Classmates>(sheet.value)) return {"medium", "large"};
  if (std::holds_alternative<AppSheet::ScanExams>(sheet.value)) {
    // Reading the stage from the model lets the same open sheet change its heights as the scan
    // moves on.
    switch (model.examSheetStage.get()) {
      case AppModel::ExamSheetStage::source: return {"405"};
      case AppModel::ExamSheetStage::staging: return {"480", "large"};
      case AppModel::ExamSheetStage::full: return {"large"};
    }
  }
  if (std::holds_alternative<AppSheet::Occurrence>(sheet.value)) return {measured, "large"};
  if (const auto* plain = std::get_if<AppSheet::Plain>(&sheet.value)) {
    switch (*plain) {
      case AppSheet::Plain::editProfile:
      case AppSheet::Plain::deleteAccount:
      case AppSheet::Plain::scanEvent: return {measured, "large"};
      case AppSheet::Plain::invite: return {height(model.inviteSheetHeight.get())};
      case AppSheet::Plain::myCode: return {"590", "large"};
      case AppSheet::Plain::notificationsPrompt: return {"400"};
      default: break;
    }
  }
  // Reached by the kinds not handled above and by the plain sheets that fall to the default case.
  return {"large"};
}

SheetOptions sheetContainerOptions(const AppSheet& sheet, const AppModel& model, double contentHeight) {
  const bool prompt = isPlainSheet(sheet, AppSheet::Plain::notificationsPrompt);
  // The notifications prompt shows no drag indicator and refuses the swipe, so it has to be closed
  // through its own controls.
  SheetOptions options{.detents = sheetDetents(sheet, model, contentHeight),
                       .showsDragIndicator = !prompt,
                       .interactiveDismissDisabled = prompt,
                       .id = sheet.id()};
  if (isTitledSheet(sheet)) options.background = Fill(Theme::surfaceColor());
  return options;
}

View SheetContainer(const AppSheet& sheet, State<double> contentHeight) {
  View content = isTitledSheet(sheet) ? titledLayout(sheet, contentHeight) : sheetContent(sheet);
  content.id(sheet.id());
  // The same colour is set on the sheet's options, so content and sheet surface match.
  if (isTitledSheet(sheet)) content.background(Theme::surfaceColor());
  return content;
}

}  // namespace quorvel
