/*
 * Turns the cards visible for the student's profile into rows with `kitRows`, draws each card with
 * `bentoCard`, and sets the rows between an intro line and a feedback link in one scrolling
 * column. The page holds no state of its own: it reads the profile from the app model, and its
 * actions write back to that model, which must therefore outlive the page. The build has to define
 * the feedback address, or compilation stops.
 */
#include "screens/20-kit-menu-feed/student_kit_page.h"

#include <algorithm>

#include "app/model/app_model.h"
#include "app/model/app_model_key.h"
#include "platform/ui/view/views.h"
#include "screens/20-kit-menu-feed/kit_views.h"
#include "ui/kit/button_styles.h"
#include "ui/theme/email_address.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

#ifndef QUORVEL_KIT_FEEDBACK_ADDRESS
#error "QUORVEL_KIT_FEEDBACK_ADDRESS, where students report outdated Student Kit content, is a setting of the build"
#endif

constexpr double edgeWidth = 24;
constexpr double swipeDistance = 70;
// Travel before the drag handler takes over. It has to stay below `swipeDistance`, or a swipe long
// enough to close the page could go unrecognised.
constexpr double swipeRecognition = 20;
constexpr double wideColumn = 640;

// `BentoCard`: one tile; `full` when it is alone in its row.
View bentoCard(const KitCard& card, bool full, std::function<void()> action) {
  // The texts are collected from top to bottom, and a missing timing or partner adds no view, so
  // it leaves no gap in the stack.
  Views texts;
  if (card.timing) {
    View timing = Text(*card.timing);
    timing.font(Font::system(TextStyle::caption2).weight(FontWeight::semibold))
        .uppercased()
        .tracking(0.4)
        .foregroundStyle(Color::white().opacity(0.8));
    texts.push_back(std::move(timing));
  }
  View headline = Text(card.headline);
  headline.font(Font::system(full ? 20 : 18, FontWeight::semibold))
      .lineLimit(2)
      .multilineTextAlignment(HorizontalAlignment::leading)
      .foregroundStyle(Color::white());
  texts.push_back(std::move(headline));
  View line = Text(card.line);
  line.font(Font::system(TextStyle::footnote))
      .lineLimit(1)
      .foregroundStyle(Color::white().opacity(0.8))
      .padding(Edges::top, 4);
  texts.push_back(std::move(line));
  if (card.partner) {
    View partner = Text("Partner: " + *card.partner);
    partner.font(Font::system(TextStyle::caption2)).foregroundStyle(Color::white().opacity(0.7)).padding(Edges::top, 6);
    texts.push_back(std::move(partner));
  }
  View textStack = VStack(0, HorizontalAlignment::leading, std::move(texts));
  textStack.padding(14);

  // Darkens the photo from the bottom up, behind the white texts: black at 0.82 at the lower edge,
  // 0.55 half way, and clear at the top. The height is 60 percent of the tile's in both sizes, 120
  // of 200 and 138 of 230, so a change to one height calls for the other.
  View gradient = Rectangle().fill(LinearGradient{
      {{Color::black().opacity(0.82), 0}, {Color::black().opacity(0.55), 0.5}, {Color::black().opacity(0), 1}},
      UnitPoint::bottom(),
      UnitPoint::top()});
  // Takes no touches, so the gradient cannot come between a tap and the button it is laid over.
  gradient.frame({.height = full ? 120.0 : 138.0}).allowsHitTesting(false);

  View label = ZStack({
      Rectangle().fill(Theme::elevatedColor()),
      KitPhoto(card),
  });
  // The order counts: the gradient goes on before the texts, which have to lie above it, and the
  // clip comes last so that photo, gradient, chip and texts share the same rounded corners.
  label.frame({.maxWidth = infinity})
      .frame({.height = full ? 200.0 : 230.0})
      .overlay(std::move(gradient), Alignment::bottom())
      .overlay(KitChip(card.partner.has_value()).padding(12), Alignment::topLeading())
      .overlay(std::move(textStack), Alignment::bottomLeading())
      .clipShape(Shape::roundedRectangle(24));
  View tile = buttonStyle(Button(std::move(label), std::move(action)), PressStyle{});
  // Gives the tile a single spoken label. A partner card with headline "Bank" and line "Open an
  // account" reads "Partner: Bank. Open an account"; the timing is not part of it.
  tile.accessibilityLabel(std::string(card.partner ? "Partner" : "Guide") + ": " + card.headline + ". " + card.line)
      .accessibilityHint("Opens details")
      .frame({.maxWidth = infinity});
  return tile;
}

View feedbackLink() {
  const std::string address = QUORVEL_KIT_FEEDBACK_ADDRESS;
  // A build without a usable address offers no link rather than a broken one.
  if (!isValidEmail(address)) return EmptyView();
  View text = Text("Spotted something outdated? Tell us");
  text.font(Font::system(TextStyle::footnote).weight(FontWeight::semibold))
      .underline()
      .foregroundStyle(Theme::foregroundColor())
      .frame({.minHeight = 44});
  // The subject is written percent-encoded because a URL cannot contain spaces.
  View link = Link(std::move(text), "mailto:" + address + "?subject=Student%20Kit%20update");
  link.padding(Edges::top, 20);
  return link;
}

}  // namespace

// Walks the cards once and flips `pairDue` after each row, keeping their order. Seven cards give
// rows of 2, 1, 2, 1 and 1, the last because a pair was due with one card left; an empty list
// gives no rows.
std::vector<std::vector<KitCard>> kitRows(const std::vector<KitCard>& cards) {
  std::vector<std::vector<KitCard>> rows;
  std::size_t next = 0;
  bool pairDue = true;
  while (next < cards.size()) {
    // The minimum keeps the slice inside the list, and the loop condition leaves at least one
    // card, so `take` is 1 or 2 and the loop moves on. The template argument is needed because 2
    // is an int and the size is not.
    const std::size_t take = pairDue ? std::min<std::size_t>(2, cards.size() - next) : 1;
    rows.emplace_back(cards.begin() + static_cast<std::ptrdiff_t>(next),
                      cards.begin() + static_cast<std::ptrdiff_t>(next + take));
    next += take;
    pairDue = !pairDue;
  }
  return rows;
}

// Both comparisons are strict: a start at exactly 24 or a travel of exactly 70 does not count.
// Vertical travel is not looked at.
bool isLeadingEdgeSwipe(Point start, Point translation) { return start.x < edgeWidth && translation.x > swipeDistance; }

View StudentKitPage() {
  return Component([](ViewContext& context) {
    AppModel& model = appModel(context);
    const bool wide = context.environment().isWide;

    View intro = Text("What is worth setting up when you arrive, and why.");
    intro.font(Font::system(TextStyle::body)).foregroundStyle(Theme::mutedColor()).padding(Edges::vertical, 4);
    Views content{std::move(intro)};
    int position = 0;
    // The rows hold copies of the cards, so they do not depend on the list that `visible` hands
    // over.
    for (const std::vector<KitCard>& row : kitRows(KitCard::visible(model.profile.profile().outsideEurozone))) {
      Views tiles;
      for (const KitCard& card : row) {
        // The tap comes long after this loop has ended, so the action captures its own copy of the
        // id and not the card, which goes with its row.
        const std::string id = card.id;
        tiles.push_back(
            bentoCard(card, row.size() == 1, [&model, id] { model.presentSheet(AppSheet{AppSheet::Kit{id}}); }).id(id));
      }
      content.push_back(
          HStack(12, VerticalAlignment::center, std::move(tiles)).id("row-" + std::to_string(position++)));
    }
    content.push_back(feedbackLink());

    View column = VStack(12, HorizontalAlignment::leading, std::move(content));
    column.padding(EdgeInsets{0, 20, 24, 20});
    // The cap has to come before the full-width frame: the column is first held to 640, then the
    // outer frame takes the whole width around it. On a narrow screen just the outer frame
    // applies.
    if (wide) column.frame({.maxWidth = wideColumn});
    column.frame({.maxWidth = infinity});
    View scroll = ScrollView(Axis::vertical, {std::move(column)});
    scroll.scrollIndicators(false).background(Theme::backgroundColor());

    View back = Button(views::Image("chevron.left"), [&model] { model.kitOpen.set(false); });
    back.accessibilityLabel("Back");
    scroll.navigationTitle("Student Kit").toolbarItem(View::ToolbarPlacement::leading, std::move(back));

    View page = NavigationStack(std::move(scroll));
    page.background(Theme::backgroundColor())
        .onDrag(
            [&model](const DragValue& drag) {
              // Acts on release only, so a drag that is pulled back below the distance before the
              // finger lifts leaves the page open.
              if (drag.phase == DragPhase::ended && isLeadingEdgeSwipe(drag.start, drag.translation))
                model.kitOpen.set(false);
            },
            swipeRecognition);
    return page;
  });
}

}  // namespace quorvel
