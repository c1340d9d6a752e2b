/*
 * Lays out one onboarding page from its title, caption, content, footer and back action. `body`
 * picks the desktop or the touch layout by the environment's idiom. On the desktop the footer
 * follows the content inside the column; on touch it stays at the bottom edge. Both layouts split
 * again on `scrollsItself`: such content gets a bounded height and is clipped, other pages are put
 * in a scroll view.
 */
#include "screens/21-onboarding/onboarding_page.h"

#include "platform/ui/view/view_context.h"
#include "ui/kit/glass_icon_button.h"
#include "ui/kit/glass_refresh.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

View heading(const OnboardingPage& page) {
  Views lines = {Text(page.title)
                     .font(Font::system(TextStyle::largeTitle))
                     .fontWeight(FontWeight::bold)
                     .tracking(-1)
                     .accessibilityHeader()};
  if (page.caption)
    lines.push_back(Text(*page.caption)
                        .font(Font::system(TextStyle::body))
                        .foregroundStyle(Theme::mutedColor())
                        .padding(Edges::top, 8));
  return VStack(0, HorizontalAlignment::leading, std::move(lines));
}

// Clipping is for content that scrolls within its own bounds, where rows would otherwise be drawn
// over the heading and footer.
enum class ContentOverflow { clipped, shown };

// `gap` also picks the space above the footer: 24 gives 28, any other value 16. A new caller with
// another gap gets the tight footer.
View column(const OnboardingPage& page, double gap, ContentOverflow overflow) {
  // The modifiers change the view they are called on, so a copy is taken and the page stays as it
  // was.
  View content = page.content;
  if (overflow == ContentOverflow::clipped) content.clipped();
  return VStack(0, HorizontalAlignment::leading, {
      heading(page),
      content.padding(Edges::top, gap),
      VStack(4, HorizontalAlignment::center, {page.footer}).padding(Edges::top, gap == 24 ? 28 : 16),
  });
}

// The shortcut belongs to the button, so a page without a back action has neither. The bar around
// it has a fixed height and does not shrink.
View macBackButton(const OnboardingPage& page) {
  if (!page.onBack) return EmptyView();
  return GlassIconButton("chevron.left", "Back", 44, HoverTitle::hidden, page.onBack)
      .keyboardShortcut("cmd+[", page.onBack);
}

View macLayout(const OnboardingPage& page) {
  View bar = HStack(0, VerticalAlignment::center, {Spacer(), macBackButton(page)})
                 .frame({.height = 40})
                 .padding(Edges::top, 20)
                 .padding(Edges::trailing, 20);
  View body = EmptyView();
  if (page.scrollsItself) {
    // Two frames: the inner one limits the column's width and keeps its text at the leading edge,
    // the outer one fills the window and places that column at the top centre.
    body = column(page, 16, ContentOverflow::clipped)
               .frame({.maxWidth = 560, .alignment = Alignment::topLeading()})
               .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::top()})
               .padding(EdgeInsets{.top = 40, .leading = 24, .bottom = 124, .trailing = 24});
  } else {
    View padded = column(page, 24, ContentOverflow::shown)
                      .frame({.maxWidth = 480, .alignment = Alignment::topLeading()})
                      .padding(EdgeInsets{.top = 40, .leading = 24, .bottom = 40, .trailing = 24});
    // Ties the column's height to that of the scroll view, so that a short page still takes up the
    // window.
    padded.frame({.maxWidth = infinity}).containerRelativeFrame(Axis::vertical);
    body = ScrollView(Axis::vertical, {std::move(padded)}).scrollBounceBasedOnSize().frame({.maxHeight = infinity});
  }
  return VStack(0, HorizontalAlignment::center, {std::move(bar), std::move(body)});
}

// Without a back action a clear square of the same size takes its place. The touch bar has no
// height of its own, so the heading would otherwise jump between pages.
View touchBackButton(const OnboardingPage& page) {
  if (!page.onBack) return Rectangle().fill(Color::clear()).frame({.width = 40, .height = 40});
  View face = views::Image("chevron.left")
                  .font(Font::system(17, FontWeight::semibold))
                  .foregroundStyle(Theme::foregroundColor())
                  .frame({.width = 40, .height = 40})
                  .background(Theme::surfaceColor(), Shape::circle());
  return GlassRefresh(Button(std::move(face), page.onBack).accessibilityLabel("Back"));
}

// The footer is left out of the column and attached as a bottom inset, so its buttons stay in
// reach while the content scrolls.
View touchLayout(const OnboardingPage& page) {
  View bar = HStack(0, VerticalAlignment::center, {touchBackButton(page), Spacer()})
                 .padding(Edges::horizontal, 16)
                 .padding(Edges::top, 8);
  View content = page.content;
  if (page.scrollsItself) content.clipped();
  View columnView = VStack(0, HorizontalAlignment::leading, {
      heading(page).padding(Edges::horizontal, 24),
      content.padding(Edges::horizontal, 24).padding(Edges::top, page.scrollsItself ? 16 : 24),
  });
  columnView.frame({.maxWidth = 560, .alignment = Alignment::topLeading()}).frame({.maxWidth = infinity});
  // One branch runs, so the column is moved once. Content that scrolls itself must not sit in a
  // second vertical scroll view, which would offer it unlimited height.
  View body =
      page.scrollsItself
          ? std::move(columnView).frame({.maxHeight = infinity, .alignment = Alignment::top()})
          : ScrollView(Axis::vertical, {std::move(columnView)}).scrollBounceBasedOnSize().scrollDismissesKeyboard();
  View footer = VStack(4, HorizontalAlignment::center, {page.footer})
                    .frame({.maxWidth = 560})
                    .padding(Edges::horizontal, 24)
                    .padding(Edges::vertical, 12)
                    .frame({.maxWidth = infinity});
  return VStack(0, HorizontalAlignment::center, {std::move(bar), std::move(body).frame({.maxHeight = infinity})})
      .safeAreaInset(Edge::bottom, std::move(footer));
}

}  // namespace

// The component may run after this page object is gone, so it captures a copy and not `this`.
View OnboardingPage::body() const {
  return Component([page = *this](ViewContext& context) {
    return context.environment().idiom == Idiom::desktop ? macLayout(page) : touchLayout(page);
  });
}

}  // namespace quorvel
