/*
 * Draws the app model's toast as a pill, or an empty view without one. The toast is read inside
 * the component's body, so each build takes the value current at that moment and hands it to the
 * pill, which keeps no state.
 */
#include "ui/kit/toast_overlay.h"

#include "app/model/app_model_key.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

View pill(const Toast& toast) {
  const Font footnote = Font::system(TextStyle::footnote).weight(FontWeight::semibold);
  Views content{Text(toast.text).font(footnote).multilineTextAlignment(HorizontalAlignment::leading)};
  // A button needs both a title and a callable action; either one alone draws only the text.
  if (toast.actionTitle && toast.action)
    content.push_back(Button(*toast.actionTitle, toast.action)
                          .font(footnote)
                          .foregroundStyle(Theme::shared().accentColor())
                          .frame({.minHeight = 36}));
  // The trailing side is narrower whenever an action is named, drawn or not.
  const double trailing = toast.actionTitle ? 10 : 16;
  View shown = HStack(12, VerticalAlignment::center, std::move(content));
  // The modifiers change `shown` in place. The inset padding precedes the background so the fill
  // covers it; the later 20 stays outside the pill.
  shown.foregroundStyle(Theme::backgroundColor())
      .padding(EdgeInsets{10, 16, 10, trailing})
      .background(Theme::foregroundColor(), Shape::roundedRectangle(18))
      .shadow(Color::black().opacity(0.18), 12, 0, 4)
      .padding(Edges::horizontal, 20)
      .accessibilityCombine()
      .transition(Transition::move(Edge::bottom).combined(Transition::opacity()))
      .id(toast.id);
  return shown;
}

}  // namespace

View ToastOverlay() {
  return Component([](ViewContext& context) {
    const std::optional<Toast>& toast = appModel(context).toast.get();
    return toast ? pill(*toast) : EmptyView();
  });
}

}  // namespace quorvel
