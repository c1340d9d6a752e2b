/*
 * Draws the detail sheet of one kit card from the compiled-in catalogue. The component finds the
 * card by id, then its panel by the same id; the card decides between partner and guide layout,
 * and the panel supplies the texts. The photo header stays fixed while the column below it
 * scrolls. Both kinds of link pass through one parsing step, and a link that fails it gets no
 * button or row at all. Closing goes through the app model, which holds the presented sheet.
 */
#include "screens/20-kit-menu-feed/kit_detail_sheet.h"

#include <algorithm>

#include "app/model/app_model.h"
#include "app/model/app_model_key.h"
#include "platform/openurl/url_opener.h"
#include "platform/ui/view/views.h"
#include "platform/url/url.h"
#include "screens/20-kit-menu-feed/kit_catalogue.h"
#include "screens/20-kit-menu-feed/kit_views.h"
#include "ui/kit/button_styles.h"
#include "ui/kit/glass_refresh.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

constexpr double headerHeight = 208;

// The sheet is finished first because its id has to be read while the model still holds it;
// clearing first would leave nothing to finish. With no sheet presented, only the clearing runs.
void close(AppModel& model) {
  if (const std::optional<AppSheet>& sheet = model.sheet.get()) model.finishSheet(sheet->id());
  model.sheet.set(std::nullopt);
}

// Gives nullopt for an absent, empty or unparsable text, so callers can use one check to decide
// whether to draw the link. What comes back is the parsed URL's own absolute form, not the input
// text.
std::optional<std::string> parsedLink(const std::optional<std::string>& text) {
  if (!text || text->empty()) return std::nullopt;
  const std::optional<Url> url = Url::parse(*text);
  if (!url) return std::nullopt;
  return url->absoluteString();
}

// The 44 by 44 frame is set before the background, so the circle fills the whole frame and not
// just the 14 point symbol. From system version 26 the circle is interactive glass, before that a
// regular material.
View closeButton(AppModel& model, int systemVersion) {
  View label = views::Image("xmark").font(Font::system(14, FontWeight::semibold)).foregroundStyle(Color::white());
  label.frame({.width = 44, .height = 44});
  if (systemVersion >= 26) label.glassEffect({.interactive = true}, Shape::circle());
  else label.background(Material::regular, Shape::circle());
  // The action keeps a reference to the model, so the model has to outlive the button.
  View button = Button(std::move(label), [&model] { close(model); });
  buttonStyle(button, "plain");
  button.accessibilityLabel("Close");
  View refreshed = GlassRefresh(std::move(button));
  // Applied outside the finished button, so it moves the circle away from the corner without
  // enlarging it.
  refreshed.padding(4);
  return refreshed;
}

View header(AppModel& model, const KitCard& card, int systemVersion) {
  // Darkens the top edge behind the close button, fading from 35% black to clear over 64 points.
  // Hit testing is off so that the shade, which spans the top of the photo, takes no touches.
  View shade = Rectangle().fill(LinearGradient{{{Color::black().opacity(0.35), 0}, {Color::black().opacity(0), 1}}});
  shade.frame({.height = 64}).allowsHitTesting(false);
  View photo = ZStack({Rectangle().fill(Theme::elevatedColor()), KitPhoto(card)});
  // The photo is clipped to the header height before the overlays are added. The shade goes on
  // first and the button second, which puts the button on top.
  photo.frame({.maxWidth = infinity})
      .frame({.height = headerHeight})
      .clipped()
      .overlay(std::move(shade), Alignment::top())
      .overlay(closeButton(model, systemVersion), Alignment::topTrailing())
      .accessibilityLabel(card.alt);
  return photo;
}

// Each row is identified by its reason text, so the reasons within one panel have to differ from
// each other.
View whyList(const KitPanel& panel) {
  Views rows;
  for (const std::string& reason : panel.why) {
    View check = views::Image("checkmark")
                     .font(Font::system(14, FontWeight::bold))
                     .foregroundStyle(Theme::shared().accentColor());
    check.padding(Edges::top, 3);
    rows.push_back(
        HStack(8, VerticalAlignment::top, {std::move(check), Text(reason).font(Font::system(TextStyle::body))})
            .id(reason));
  }
  View heading = Text("Why students use it");
  heading.font(Font::system(TextStyle::footnote).weight(FontWeight::semibold)).foregroundStyle(Theme::mutedColor());
  View list = VStack(8, HorizontalAlignment::leading, std::move(rows));
  list.padding(Edges::top, 8);
  return VStack(0, HorizontalAlignment::leading, {std::move(heading), std::move(list)});
}

// Rows are identified by position, so two steps with equal text would still be distinct. Ids count
// from 0 and the shown numbers from 1: the first step is "step-0" and reads "1".
View stepList(const KitPanel& panel) {
  Views rows;
  for (std::size_t index = 0; index < panel.steps.size(); ++index) {
    View number = Text(std::to_string(index + 1));
    number.font(Font::system(TextStyle::footnote).weight(FontWeight::semibold))
        .frame({.width = 24, .height = 24})
        .background(Circle().fill(Theme::shared().accentColor().opacity(0.14)));
    rows.push_back(HStack(12, VerticalAlignment::top,
                          {std::move(number), Text(panel.steps[index]).font(Font::system(TextStyle::body))})
                       .id("step-" + std::to_string(index)));
  }
  return VStack(8, HorizontalAlignment::leading, std::move(rows));
}

View worthNote(const KitPanel& panel) {
  View symbol =
      views::Image("info.circle").font(Font::system(14, FontWeight::semibold)).foregroundStyle(Theme::mutedColor());
  symbol.padding(Edges::top, 2);
  // Two runs in one Text, so the semibold lead-in and the note wrap together as a single
  // paragraph.
  View note =
      Text(std::vector<TextRun>{{.text = "Worth knowing. ", .weight = FontWeight::semibold}, {.text = panel.worth}});
  note.font(Font::system(TextStyle::footnote));
  View box = HStack(8, VerticalAlignment::top, {std::move(symbol), std::move(note)});
  // This padding comes before the background and so lies inside the rounded box; the 16 points
  // added afterwards are the gap above it.
  box.padding(EdgeInsets{10, 12, 10, 12})
      .frame({.maxWidth = infinity, .alignment = Alignment::leading()})
      .background(Theme::elevatedColor(), Shape::roundedRectangle(14));
  box.padding(Edges::top, 16);
  return box;
}

// The link arrives already parsed. The button's action copies it, because the panel it came from
// is a local of the component's build and is gone by the time of a tap.
View partnerGroup(const KitPanel& panel, const std::string& link) {
  View open = buttonStyle(Button("Open " + panel.name, [link] { openURL(link); }),
                          PrimaryButtonStyle{.minHeight = 48, .fullWidth = true});
  open.padding(Edges::top, 20);
  View partnerLink = Text("Partner link");
  partnerLink.font(Font::system(TextStyle::caption2))
      .foregroundStyle(Theme::mutedColor())
      .frame({.maxWidth = infinity})
      .padding(Edges::top, 6);
  // Fixed text, not computed from anything; it changes only when edited here, and a test looks for
  // the same words.
  View checked = Text("Last checked: September 2026");
  checked.font(Font::system(TextStyle::footnote)).foregroundStyle(Theme::mutedColor()).padding(Edges::top, 8);
  return VStack(0, HorizontalAlignment::leading, {std::move(open), std::move(partnerLink), std::move(checked)});
}

View officialLink(const std::string& url) {
  View text = Text("Official source");
  text.font(Font::system(TextStyle::footnote).weight(FontWeight::semibold))
      .underline()
      .foregroundStyle(Theme::foregroundColor())
      .frame({.minHeight = 44});
  View link = Link(std::move(text), url);
  link.padding(Edges::top, 8);
  return link;
}

// Reasons or steps come first, then the note, then whichever links parse. The partner group needs
// a partner card, while the official source is tried for both kinds. So navegante gets steps, note
// and source, and nif gets only steps and note.
View panelBlock(const KitPanel& panel, bool isPartner) {
  Views items{isPartner ? whyList(panel) : stepList(panel), worthNote(panel)};
  if (isPartner)
    if (const std::optional<std::string> link = parsedLink(panel.link)) items.push_back(partnerGroup(panel, *link));
  if (const std::optional<std::string> official = parsedLink(panel.official)) items.push_back(officialLink(*official));
  View block = VStack(0, HorizontalAlignment::leading, std::move(items));
  block.padding(Edges::top, 20);
  return block;
}

}  // namespace

// The id is moved into the component's closure, and the lookup runs each time the component is
// built.
View KitDetailSheet(std::string cardID) {
  return Component([cardID = std::move(cardID)](ViewContext& context) {
    AppModel& model = appModel(context);
    const std::vector<KitCard>& cards = KitCard::all();
    const auto card =
        std::find_if(cards.begin(), cards.end(), [&](const KitCard& entry) { return entry.id == cardID; });
    // An unknown id draws nothing at all, not even the header with its close button.
    if (card == cards.end()) return EmptyView();
    const std::optional<KitPanel> panel = KitSection::panel(card->id);
    const bool isPartner = card->partner.has_value();

    View headline = Text(card->headline);
    headline.font(Font::system(TextStyle::title3).weight(FontWeight::semibold)).tracking(-0.2).padding(Edges::top, 12);
    // Without a panel the card's own line takes the summary's place, and the panel block below is
    // left out.
    View summary = Text(panel ? panel->summary : card->line);
    summary.font(Font::system(TextStyle::body)).foregroundStyle(Theme::mutedColor()).padding(Edges::top, 4);
    Views content{KitChip(isPartner), std::move(headline), std::move(summary)};
    if (panel) content.push_back(panelBlock(*panel, isPartner));
    View column = VStack(0, HorizontalAlignment::leading, std::move(content));
    column.padding(EdgeInsets{16, 20, 32, 20}).frame({.maxWidth = infinity, .alignment = Alignment::leading()});

    // Only the text column is inside the scroll view; the header is its sibling, so the close
    // button stays in reach however long the text is.
    View scroll = ScrollView(Axis::vertical, {std::move(column)});
    return VStack(0, HorizontalAlignment::leading,
                  {header(model, *card, context.environment().systemVersion), std::move(scroll)});
  });
}

}  // namespace quorvel
