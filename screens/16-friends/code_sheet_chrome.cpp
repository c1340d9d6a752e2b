/*
 * Builds the frame, the outcome card and the spinner as view values. The frame picks its layout
 * while it is drawn, from the environment of that moment, and its close button ends in the same
 * static close that a sheet can call directly.
 */
#include "screens/16-friends/code_sheet_chrome.h"

#include "app/model/app_model.h"
#include "app/model/app_model_key.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"
#include "screens/17-friend-sheets/friend_sheet_close.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

void CodeSheetChrome::close(AppModel& model) { closeFriendSheet(model); }

View CodeSheetChrome::body() const {
  // The closure takes a copy of the whole chrome, because a temporary one may be gone by the time
  // the component is drawn.
  return Component([chrome = *this](ViewContext& context) {
    if (context.environment().isWide) return chrome.content;
    AppModel* model = &appModel(context);
    View framed = chrome.content;
    framed.navigationTitle(chrome.title).toolbarItem(View::ToolbarPlacement::cancellation, closeToolbarItem([model] {
                                                       close(*model);
                                                     }));
    return NavigationStack(std::move(framed));
  });
}

View CodeResult::body() const {
  Views rows{views::Image(symbol).font(Font::system(44)).foregroundStyle(tint).accessibilityHidden(),
             Text(title).font(Font::system(TextStyle::headline)).multilineTextAlignment(HorizontalAlignment::center)};
  // Without a detail the row is left out, so the stack adds no gap for an empty text.
  if (detail) {
    rows.push_back(Text(*detail)
                       .font(Font::system(TextStyle::footnote))
                       .foregroundStyle(Theme::mutedColor())
                       .multilineTextAlignment(HorizontalAlignment::center));
  }
  View card = VStack(10, HorizontalAlignment::center, std::move(rows));
  card.frame({.maxWidth = infinity}).padding(Edges::horizontal, 24).accessibilityCombine();
  return card;
}

View codeSheetSpinner(double top, ControlSize size) {
  View progress = ProgressView();
  progress.controlSize(size).padding(Edges::top, top);
  return progress;
}

}  // namespace quorvel
