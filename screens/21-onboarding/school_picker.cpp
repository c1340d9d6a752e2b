/*
 * Builds the searchable list anew from the query on each render. The text goes to the directory's
 * search, its results are split into sections, and these become the children of one lazy stack
 * between the suggestions and the closing row. Search text and focus live in the component's
 * state, whereas the selection comes in from the caller and a tap only calls back. The modifiers
 * change a view in place, which is why several results below are not assigned.
 */
#include "screens/21-onboarding/school_picker.h"

#include "app/model/app_model_key.h"
#include "platform/text/splitting.h"
#include "platform/ui/view/view_context.h"
#include "screens/21-onboarding/school_row.h"
#include "stores/school_directory.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

constexpr double rowDividerInset = 54;  // the row's 42 pt logo and its 12 pt spacing

// Rows scroll underneath a pinned header, so it spans the full width and needs a fill of its own.
// The padding precedes the background so that the fill covers it as well.
View sectionHeader(const std::string& title, const Fill& background) {
  return Text(title)
      .font(Font::system(TextStyle::footnote))
      .fontWeight(FontWeight::semibold)
      .foregroundStyle(Theme::mutedColor())
      .frame({.maxWidth = infinity, .alignment = Alignment::leading()})
      .padding(Edges::vertical, 6)
      .background(background)
      .accessibilityHeader();
}

Views schoolRows(const SchoolPicker& picker, const SchoolInfo& school) {
  // Compares slugs only, so the mark survives a reload that changes other details of the school.
  const bool selected = picker.selected && *picker.selected == school.slug;
  return {
      SchoolRow(school, selected, [onPick = picker.onPick, school] { onPick(school); }),
      Rectangle().fill(Theme::borderColor()).frame({.height = 1}).padding(Edges::leading, rowDividerInset),
  };
}

View section(const SchoolPicker& picker, const std::string& title, const std::vector<SchoolInfo>& schools) {
  Views rows;
  // Rows and dividers go into the section one by one, not as a stack per school, which leaves the
  // lazy stack free to build only those near the screen.
  for (const SchoolInfo& school : schools)
    for (View& row : schoolRows(picker, school)) rows.push_back(std::move(row));
  return Section(sectionHeader(title, picker.headerBackground), std::move(rows));
}

View emptyState() {
  return VStack(6, HorizontalAlignment::center,
                {
                    Text("No school found").font(Font::system(TextStyle::body)).fontWeight(FontWeight::semibold),
                    Text("Try the short name, like IST or FEUP, or the city.")
                        .font(Font::system(TextStyle::footnote))
                        .foregroundStyle(Theme::mutedColor()),
                })
      .frame({.maxWidth = infinity})
      .padding(Edges::vertical, 28);
}

// The icon's 42 pt frame and the 12 pt spacing repeat the measures of a school row, so this text
// lines up with the school names above.
View notListedRow(const SchoolPicker& picker) {
  const DynamicColor accent = Theme::shared().accentColor();
  View label = HStack(12, VerticalAlignment::center, {
      views::Image("questionmark.circle")
          .font(Font::system(22, FontWeight::regular))
          .foregroundStyle(accent)
          .frame({.width = 42, .height = 42}),
      Text("My school isn't listed")
          .font(Font::system(TextStyle::body))
          .fontWeight(FontWeight::semibold)
          .foregroundStyle(accent),
      Spacer(),
  });
  return Button(label.padding(Edges::vertical, 8), picker.onNotListed).padding(Edges::top, 6);
}

View searchBox(State<std::string> query, State<bool> focused) {
  TextFieldOptions options{.capitalization = TextFieldOptions::Capitalization::never,
                           .autocorrection = false,
                           .submitLabel = "search",
                           .placeholderColor = Theme::mutedColor()};
  Views items = {
      views::Image("magnifyingglass").font(Font::system(15, FontWeight::medium)).foregroundStyle(Theme::mutedColor()),
      TextField("Search your school", query.binding(), options)
          .font(Font::system(TextStyle::body))
          .foregroundStyle(Theme::foregroundColor())
          .focused(focused.binding())
          .accessibilityLabel("Search your school"),
  };
  // Tests the untrimmed text, so even a lone space can be cleared. Clearing leaves the focus
  // alone, and the student can type on at once.
  if (!query.get().empty()) {
    items.push_back(Button(views::Image("xmark.circle.fill")
                               .font(Font::system(16, FontWeight::regular))
                               .foregroundStyle(Theme::mutedColor().opacity(0.7)),
                           [query] { query.set(""); })
                        .accessibilityLabel("Clear search"));
  }
  const Shape box = Shape::roundedRectangle(14);
  return HStack(8, VerticalAlignment::center, std::move(items))
      .padding(Edges::horizontal, 14)
      .frame({.minHeight = 48})
      .background(Theme::surfaceColor(), box)
      .border(focused.get() ? Theme::shared().accentColor() : Theme::borderColor(), 1, box);
}

}  // namespace

View softBottomScrollEdge(View list, int systemVersion) {
  if (systemVersion < 26) return list;
  // The mask keeps the list opaque down to 94 % of its height and then fades it out: in a list 800
  // pt high, the last 48 pt.
  list.mask(LinearGradient{
      {{Color::black(), 0}, {Color::black(), 0.94}, {Color::clear(), 1}}, UnitPoint::top(), UnitPoint::bottom()});
  return list;
}

View SchoolPicker::body() const {
  // Works on a copy of the picker, because callers may call body() on a temporary that is gone
  // when the component renders.
  return Component([picker = *this](ViewContext& context) {
    SchoolDirectory& schools = appModel(context).schools;
    State<std::string> query = context.state("query", std::string());
    State<bool> focused = context.state("searchFocused", false);
    // Spaces alone are not a search, so the suggestions stay until there is a real character.
    const bool isSearching = !text::trimmed(query.get(), text::TrimSet::spacesAndTabs).empty();

    Views children;
    if (!isSearching && !picker.suggested.empty())
      children.push_back(section(picker, "Matches your email", picker.suggested));
    // Suggested schools are not taken out of the results, so one can appear both at the top and
    // under its letter.
    const std::vector<SchoolInfo> results = schools.search(query.get());
    if (results.empty()) children.push_back(emptyState());
    for (const SchoolDirectory::Section& letter : SchoolDirectory::sections(results))
      children.push_back(section(picker, letter.first, letter.second));
    // Added last in every case, so a search without results still offers a way on.
    children.push_back(notListedRow(picker));

    View list =
        ScrollView(
            Axis::vertical,
            {LazyVStack(0, std::move(children), SectionHeaders::pinned).frame({.alignment = Alignment::leading()})})
            .scrollIndicators(false)
            .scrollDismissesKeyboard();
    list = softBottomScrollEdge(std::move(list), context.environment().systemVersion);
    if (picker.bottomBar) {
      // The bar is copied because the modifiers would otherwise change the picker's own. The inner
      // frame limits it to 560 pt and the outer one centres it in wider windows. It is attached
      // after the mask, so the fade touches the list and not the bar.
      View bar = *picker.bottomBar;
      bar.frame({.maxWidth = 560}).padding(Edges::top, 8).padding(Edges::bottom, -6).frame({.maxWidth = infinity});
      list.safeAreaInset(Edge::bottom, std::move(bar));
    }
    return VStack(10, HorizontalAlignment::center, {searchBox(query, focused), std::move(list)});
  });
}

}  // namespace quorvel
