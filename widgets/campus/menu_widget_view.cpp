/*
 * Turns the cached cafeteria menu and the widget's settings into the view for one family.
 * MenuWidget reads the settings and hands WidgetRoot a closure that calls body(), which shows a
 * prompt unless the menu is available and shownDay() finds a day, and then picks the layout. Each
 * look at a day goes through dishesAt(), so the dishes setting is applied before a day is judged
 * empty, both for the shown day and for the next one. The methods are const and read the same
 * entry and settings, so one drawing stays consistent with itself.
 */
#include "widgets/campus/menu_widget_view.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "intents/w_action.h"
#include "model/day_key.h"
#include "platform/ui/view/text_measurer.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"
#include "ui/theme/theme.h"
#include "widgets/kit/kit_labels.h"
#include "widgets/kit/kit_rings.h"
#include "widgets/kit/shortcut_tiles.h"
#include "widgets/kit/widget_root.h"
#include "widgets/planning/planning_days.h"
#include "widgets/provider/widget_configuration.h"

#if !defined(QUORVEL_FAST_TRACK_SCHOOL_SLUG) || !defined(QUORVEL_MENU_VENUE_TITLE)
#error \
    "QUORVEL_FAST_TRACK_SCHOOL_SLUG and QUORVEL_MENU_VENUE_TITLE name the Fast Track school and its venue and must be set by the build"
#endif

namespace quorvel {

using namespace views;

namespace {

// Automatic mode shows tomorrow's menu from 15:00 on.
constexpr std::int64_t afterLunchMinute = 15 * 60;
// How many days after the first one the search looks.
constexpr int searchedDays = 7;
// The limit for both the medium rows and the large list. The medium layout also compares with it
// to choose its roomier style, so changing it moves that switch too.
constexpr std::size_t listedDishes = 4;
// Shared by the drawn label and by the measuring in kindColumnWidth(). With two different values
// the column would no longer fit its labels.
constexpr double kindLabelTracking = 0.3;

// The comparison is exact, so a kind stored as "Soup" isn't treated as a soup.
bool isSoup(const WDish& dish) { return dish.kind == "soup"; }

// Works byte by byte. The unsigned char matters because std::toupper is undefined for negative
// values, which bytes of accented letters can be where char is signed.
std::string upperCased(std::string text) {
  std::ranges::transform(text, text.begin(),
                         [](unsigned char letter) { return static_cast<char>(std::toupper(letter)); });
  return text;
}

View kindLabelText(const std::string& kind, double size) {
  View label =
      Text(dishKindLabel(kind)).font(Font::system(size, FontWeight::semibold)).uppercased().tracking(kindLabelTracking);
  label.foregroundStyle(Theme::mutedColor()).lineLimit(1);
  return label;
}

View kindDot(const std::string& kind, double diameter) {
  return Circle().fill(dishKindColor(kind)).frame({.width = diameter, .height = diameter});
}

// The dot and label of a dish's kind at `size` points.
View kindTag(const std::string& kind, double size) {
  // The dot scales with the text: a label of 10 points gets a dot of 6, and one of 9.5 points a
  // dot of 5.7, the sizes the medium and large layouts write out themselves.
  return HStack(4, VerticalAlignment::center, {kindDot(kind, 0.6 * size), kindLabelText(kind, size)});
}

View kindBar(const std::string& kind, double height) {
  return Capsule().fill(dishKindColor(kind)).frame({.width = 3, .height = height});
}

// A long title first shrinks to 85 percent, so 14 points go down to 11.9, and is cut off only
// after that.
View oneLineTitle(const std::string& title, double size, FontWeight weight) {
  View text = Text(title).font(Font::system(size, weight));
  text.lineLimit(1).minimumScaleFactor(0.85);
  return text;
}

// Callers add this line just when the name differs from the title, since it would otherwise repeat
// it.
View portugueseLine(const WDish& dish) {
  View text = Text(dish.namePT).font(Font::system(11, FontWeight::medium));
  text.foregroundStyle(Theme::mutedColor()).lineLimit(1);
  return text;
}

// The medium grid's kind column: as wide as its widest dot and label.
double kindColumnWidth(const std::vector<WDish>& rows) {
  // Measures the label in upper case because that is how kindLabelText() draws it, and with the
  // same font and tracking. A change to any of these there has to be made here as well.
  double widest = 0;
  for (const WDish& dish : rows)
    widest = std::max(widest, TextMeasurer::shared().width(upperCased(dishKindLabel(dish.kind)),
                                                           Font::system(10, FontWeight::semibold), kindLabelTracking));
  // The dot's 6, the gap of 5, the widest label and 1 to spare, rounded up: a label of 70.2 gives
  // 82.2 and so 83. The 6 and 5 repeat the sizes mediumContent() uses.
  return std::ceil(6 + 5 + widest + 1);
}

View fastTrackLink() {
  // The accent comes from the environment, which is at hand only while drawing, so the label is
  // built inside a component.
  return Component([](ViewContext& context) {
    View label = Text("Fast Track").font(Font::system(12, FontWeight::semibold));
    label.foregroundStyle(Theme::accentForegroundColor())
        .lineLimit(1)
        .padding(Edges::horizontal, 13)
        .frame({.height = 30})
        .background(Capsule().fill(wAccent(context.environment())).widgetAccentable(), Alignment::center());
    return Link(std::move(label), "quorvel://do/fast-track");
  });
}

}  // namespace

std::string dishKindLabel(const std::string& kind) {
  if (kind == "soup") return "Soup";
  if (kind == "main") return "Meat or fish";
  if (kind == "vegetarian") return "Vegetarian";
  if (kind == "nomad") return "Nomad";
  std::string label = kind;
  // Only a space starts a new word, so "chef's SPECIAL" becomes "Chef's Special" and the letter
  // after the apostrophe stays small. An empty kind gives an empty label.
  bool wordStart = true;
  for (char& letter : label) {
    const auto byte = static_cast<unsigned char>(letter);
    letter = static_cast<char>(wordStart ? std::toupper(byte) : std::tolower(byte));
    wordStart = letter == ' ';
  }
  return label;
}

Color dishKindColor(const std::string& kind) {
  if (kind == "soup") return Color::hex(0xFFB020);
  if (kind == "main") return Color::hex(0xFF6B4A);
  if (kind == "vegetarian") return Color::hex(0x34C77B);
  // "nomad" has no line of its own and gets its blue here, together with kinds the widget doesn't
  // know.
  return Color::hex(0x3D9BFF);
}

std::vector<WDish> MenuWidgetView::applyDishesOption(std::vector<WDish> dishes) const {
  switch (config.dishes.value) {
    case WDishes::all: break;
    case WDishes::vegetarian:
      // The vegetarian dishes move to the front and nothing is dropped. The partition has to be
      // stable, so that both groups keep the order they came in: Sopa, Porco, Grão, Tofu becomes
      // Grão, Tofu, Sopa, Porco.
      std::stable_partition(dishes.begin(), dishes.end(), [](const WDish& dish) { return dish.kind == "vegetarian"; });
      break;
    // This can leave a day with no dishes at all, and the searches below then pass over it as if
    // nothing had been posted.
    case WDishes::noSoup: std::erase_if(dishes, isSoup); break;
  }
  return dishes;
}

std::vector<WDish> MenuWidgetView::dishesAt(int offset) const {
  return applyDishesOption(entry.data->menu.dishesOn(dayFormatter().format(entry.dayDate(offset))));
}

std::optional<MenuWidgetView::Day> MenuWidgetView::shownDay() const {
  const bool automatic = config.day.value == WMenuDay::automatic;
  // 15:00 is minute 900 and already counts as after lunch, while 14:59:59 is still minute 899 and
  // shows today.
  const int first = automatic && entry.wholeMinute() >= afterLunchMinute ? 1 : 0;
  // The last day doesn't move along with the first. Automatic mode looks at offsets 0 to 7 before
  // three and 1 to 7 after it; the today setting looks at offset 0 alone, so its search can't run
  // on to another day.
  const int last = automatic ? searchedDays : 0;
  for (int offset = first; offset <= last; ++offset)
    if (std::vector<WDish> dishes = dishesAt(offset); !dishes.empty()) return Day{offset, std::move(dishes)};
  return std::nullopt;
}

// Counts from the given day, not from today: after a shown day at offset 7 it looks as far as 14.
// The day setting plays no part, but the dishes setting still does, through dishesAt().
std::optional<MenuWidgetView::Day> MenuWidgetView::nextMenuDay(int offset) const {
  for (int ahead = 1; ahead <= searchedDays; ++ahead)
    if (std::vector<WDish> dishes = dishesAt(offset + ahead); !dishes.empty())
      return Day{offset + ahead, std::move(dishes)};
  return std::nullopt;
}

MenuWidgetView::Pair MenuWidgetView::mainAndSecond(const std::vector<WDish>& dishes) {
  const auto notSoup = [](const WDish& dish) { return !isSoup(dish); };
  const auto main = std::ranges::find_if(dishes, notSoup);
  // The list must not be empty, because front() is the fallback when it holds nothing but soups.
  // shownDay() returns only days with dishes, which keeps this true.
  Pair pair{.main = main != dishes.end() ? *main : dishes.front()};
  const std::string mainID = pair.main.id();
  const auto second =
      std::ranges::find_if(dishes, [&](const WDish& dish) { return notSoup(dish) && dish.id() != mainID; });
  if (second != dishes.end()) pair.second = *second;
  return pair;
}

std::string MenuWidgetView::dayText(int offset) const {
  return offset == 0 ? "Today" : dayLabel(entry, offset, WeekdayName::full);
}

bool MenuWidgetView::isFastTrackSchool() const { return entry.data->menu.schoolSlug == QUORVEL_FAST_TRACK_SCHOOL_SLUG; }

std::string MenuWidgetView::schoolText() const {
  return isFastTrackSchool() ? QUORVEL_MENU_VENUE_TITLE : entry.data->menu.schoolName;
}

View MenuWidgetView::prompt() const {
  const bool compact = family == WidgetFamily::systemSmall;
  const InviteSize size = compact ? InviteSize::compact : InviteSize::regular;
  const WMenuCache& menu = entry.data->menu;
  // Reached from body() on two paths: the menu isn't available to this student, or it is and no
  // day has dishes. The second path leaves the switch and ends at the last invitation.
  switch (menu.access) {
    case WMenuCache::Access::unavailable:
      return WInvite(QuorGlyphKind::menu, "Cafeteria menu",
                     compact ? "Only some universities." : "Only works with some universities, not all.", std::nullopt,
                     std::nullopt, size);
    case WMenuCache::Access::unverified: {
      // Without a name the sentence still reads well: "Confirm your school email in Quorvel".
      const std::string school = menu.schoolName.empty() ? "school" : menu.schoolName;
      return WInvite(QuorGlyphKind::menu, "Today's menu, right here",
                     compact ? "Verify your school email."
                             : "Confirm your " + school + " email in Quorvel to see the cafeteria menu.",
                     WAction::menu, "Verify my email", size);
    }
    case WMenuCache::Access::available: break;
  }
  return WInvite(QuorGlyphKind::menu, "No menu yet", "The cafeteria posts the week's menu on Mondays.", std::nullopt,
                 std::nullopt, size);
}

View MenuWidgetView::smallLayout(const Day& day) const {
  const Pair pair = mainAndSecond(day.dishes);
  View title = Text(pair.main.title).font(Font::system(15, FontWeight::semibold)).tracking(-0.3);
  title.lineLimit(3).minimumScaleFactor(0.8).fixedSize(Axis::vertical).padding(Edges::top, 3);
  Views parts{WLabel("Menu", std::nullopt, dayText(day.offset)), Spacer(4), kindTag(pair.main.kind, 10),
              std::move(title), Spacer(6)};
  // A day with a single dish, or with soups alone, has no second one and ends without the panel.
  if (pair.second)
    parts.push_back(WSmallPanel(
        38, 40, {kindBar(pair.second->kind, 24), WPanelText(pair.second->title, dishKindLabel(pair.second->kind))}));
  return VStack(0, HorizontalAlignment::leading, std::move(parts))
      .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()});
}

View MenuWidgetView::mediumContent(const Day& day) const {
  std::vector<WDish> rows = day.dishes;
  if (rows.size() > listedDishes) rows.resize(listedDishes);
  // Taken after the trimming: six dishes become four and get the tighter style, while three keep
  // the larger titles and have room for the Portuguese names.
  const bool fewer = rows.size() < listedDishes;
  // Measured on the trimmed rows, so a dish that isn't drawn can't widen the column.
  const double kindWidth = kindColumnWidth(rows);
  Views grid = ForEach(
      rows, [](const WDish& dish) { return dish.id(); },
      [&](const WDish& dish) {
        View kind =
            HStack(5, VerticalAlignment::center, {kindDot(dish.kind, 6), kindLabelText(dish.kind, 10).fixedSize()});
        kind.frame({.width = kindWidth, .alignment = Alignment::leading()});
        Views lines{fewer ? oneLineTitle(dish.title, 14, FontWeight::semibold)
                          : oneLineTitle(dish.title, 13, FontWeight::medium)};
        if (fewer && dish.namePT != dish.title) lines.push_back(portugueseLine(dish));
        return HStack(10, VerticalAlignment::firstTextBaseline,
                      {std::move(kind), VStack(0, HorizontalAlignment::leading, std::move(lines))});
      });
  return VStack(0, HorizontalAlignment::leading,
                {
                    WLabel(dayText(day.offset) + "'s menu", std::nullopt, schoolText()),
                    Spacer(4),
                    VStack(fewer ? 6 : 7, HorizontalAlignment::leading, std::move(grid)),
                    Spacer(0),
                })
      .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()});
}

View MenuWidgetView::largeLayout(const Day& day, const std::optional<Day>& next) const {
  View heading = Text(dayText(day.offset) + "'s menu").font(Font::system(20, FontWeight::semibold)).tracking(-0.2);
  heading.lineLimit(1);
  View school = Text(schoolText()).font(Font::system(12, FontWeight::medium));
  school.foregroundStyle(Theme::mutedColor()).lineLimit(1);
  View header = HStack(8, VerticalAlignment::firstTextBaseline, {std::move(heading), Spacer(), std::move(school)});

  Views list;
  const std::size_t count = std::min(day.dishes.size(), listedDishes);
  for (std::size_t index = 0; index < count; ++index) {
    const WDish& dish = day.dishes[index];
    // Put before each row but the first, so no divider stands at the top or the bottom of the
    // list.
    if (index > 0) list.push_back(WDivider(15));
    View tag = HStack(4, VerticalAlignment::center, {kindDot(dish.kind, 5.7), kindLabelText(dish.kind, 9.5)});
    Views lines{std::move(tag), oneLineTitle(dish.title, 14.5, FontWeight::semibold)};
    if (dish.namePT != dish.title) lines.push_back(portugueseLine(dish));
    View row = HStack(12, VerticalAlignment::center,
                      {kindBar(dish.kind, 34), VStack(1, HorizontalAlignment::leading, std::move(lines)), Spacer()});
    // The unlimited height lets the rows share the space of the list, so two dishes spread over
    // the same area as four. The id gives each row the identity of its dish.
    list.push_back(row.frame({.maxHeight = infinity}).id(dish.id()));
  }
  View dishes = VStack(0, HorizontalAlignment::center, std::move(list));
  dishes.padding(Edges::top, 8).frame({.maxHeight = infinity});

  Views footer;
  if (next) {
    // A next day with nothing but soups gives no preview, and no later day is tried in its place.
    const auto preview = std::ranges::find_if(next->dishes, [](const WDish& dish) { return !isSoup(dish); });
    if (preview != next->dishes.end()) {
      View title = Text(preview->title).font(Font::system(12, FontWeight::medium));
      title.lineLimit(1);
      footer.push_back(VStack(0, HorizontalAlignment::leading, {WCaption(dayText(next->offset)), std::move(title)}));
    }
  }
  // Takes up the free width, so the link sits at the far end whether or not there is a preview
  // before it.
  footer.push_back(Spacer(4));
  if (isFastTrackSchool()) footer.push_back(fastTrackLink());
  View bottom = HStack(10, VerticalAlignment::center, std::move(footer));
  bottom.padding(Edges::top, 8);
  return VStack(0, HorizontalAlignment::leading, {std::move(header), std::move(dishes), std::move(bottom)})
      .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()});
}

View MenuWidgetView::body() const {
  // Access is checked before the dishes, so dishes left in a cache without access aren't drawn.
  if (entry.data->menu.access != WMenuCache::Access::available) return prompt();
  const std::optional<Day> day = shownDay();
  if (!day) return prompt();
  switch (family) {
    case WidgetFamily::systemMedium: return mediumContent(*day);
    // The next day is looked up for this family alone, as the others have no place for it.
    case WidgetFamily::systemLarge: return largeLayout(*day, nextMenuDay(day->offset));
    default: return smallLayout(*day);
  }
}

View MenuWidget(const QuorConfigEntry& entry, WidgetFamily family) {
  const MenuConfig config = configurationOf<MenuConfig>(entry.config);
  // The closure keeps its own copy of the entry and the settings, so drawing after this function
  // has returned doesn't reach back to its arguments.
  return WidgetRoot(
      entry.quor.data->accent, config.appearance.value, "menu",
      [view = MenuWidgetView{.family = family, .entry = entry.quor, .config = config}] { return view.body(); });
}

}  // namespace quorvel
