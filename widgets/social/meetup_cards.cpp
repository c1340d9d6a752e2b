// The one-meetup cards of the Meetups widget: the small plan card, the medium plan card's
// two columns and the medium invitation card, with the title block and note bubble the
// medium cards share.
#include <string>

#include "intents/interactive_intents.h"
#include "model/clock_time.h"
#include "platform/time/calendar.h"
#include "platform/time/date_format.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/widget_views.h"
#include "ui/theme/theme.h"
#include "widgets/kit/avatars.h"
#include "widgets/kit/free_time.h"
#include "widgets/kit/item_rows.h"
#include "widgets/kit/kit_labels.h"
#include "widgets/kit/kit_rings.h"
#include "widgets/kit/shortcut_tiles.h"
#include "widgets/kit/widget_root.h"
#include "widgets/planning/planning_days.h"
#include "widgets/social/meetups_widget_view.h"

namespace quorvel {

using namespace views;

namespace {

// A meetup may have no place, and the title would then be blank, so a general word stands in.
std::string placeTitle(const WMeetup& meetup) { return meetup.place.empty() ? "Meetup" : meetup.place; }

std::string timeRange(const WMeetup& meetup) { return clockText(meetup.startsAt) + "\u2013" + clockText(meetup.end()); }

std::vector<std::string> firstNames(const std::vector<Account>& accounts) {
  std::vector<std::string> names;
  for (const Account& account : accounts) names.push_back(MeetupsWidgetView::firstName(account.name));
  return names;
}

// Besides the colour, the text is marked as accentable, so it joins the accent group when the
// system tints the widget.
View accentText(std::string text, const Font& font, const DynamicColor& accent) {
  return Text(std::move(text)).font(font).foregroundStyle(accent).widgetAccentable();
}

View titleBlock(const MeetupsWidgetView& view, const WMeetup& meetup, const DynamicColor& accent) {
  // Modifiers change the view they are called on, so the results of the next statement can be
  // dropped. A long place wraps to two lines and shrinks to 85 percent at most before it is cut.
  View place = Text(placeTitle(meetup)).font(Font::system(15.5, FontWeight::semibold)).tracking(-0.2);
  place.lineLimit(2).minimumScaleFactor(0.85);
  View texts = VStack(3, HorizontalAlignment::leading,
                      {std::move(place), WMeta("clock", timeRange(meetup), 11.5),
                       accentText(view.dayText(meetup.startsAt), Font::system(11, FontWeight::semibold), accent)});
  return HStack(
             12, VerticalAlignment::top,
             {WDateTile(meetup.startsAt, DateFormat::skeleton("MMM").format(meetup.startsAt), 50, DateTileTone::accent),
              std::move(texts)})
      .padding(Edges::top, 8);
}

// The caption is optional: the invitation passes the organiser's first name, while the plan card
// passes none because it puts a heading above the bubble. The text keeps its full height for up to
// three lines instead of being squeezed by its neighbours.
View noteBubble(std::string text, std::optional<std::string> caption, const DynamicColor& accent) {
  Views lines;
  if (caption) lines.push_back(accentText(*caption, Font::system(10, FontWeight::semibold), accent));
  View body = Text(std::move(text)).font(Font::system(12, FontWeight::medium));
  body.lineLimit(3).minimumScaleFactor(0.9).fixedSize(Axis::vertical);
  lines.push_back(std::move(body));
  // Padding and width are set before the background goes on, so the panel covers the padded text
  // across the full width of the column.
  View bubble = VStack(1, HorizontalAlignment::leading, std::move(lines));
  bubble.padding(EdgeInsets{.top = 7, .leading = 10, .bottom = 7, .trailing = 10})
      .frame({.maxWidth = infinity, .alignment = Alignment::leading()});
  return panelBackground(bubble, Shape::unevenRoundedRectangle(4, 12, 12, 12), Theme::elevatedColor());
}

// A column as tall as its space, so its flexible spaces push what follows to the bottom.
View filling(View column, Alignment alignment = Alignment::topLeading()) {
  column.frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = alignment});
  return column;
}

// The text counts by itself between timeline entries. Digits of equal width keep it from shifting
// as it changes.
View bigTimer(Date target) {
  View timer = LiveDateText(target, LiveDateStyle::timer)
                   .font(Font::system(28, FontWeight::semibold).monospacedDigit())
                   .tracking(-0.9);
  timer.lineLimit(1).minimumScaleFactor(0.7);
  return timer;
}

}  // namespace

// Writes whatever count it gets, zero included, so callers have to check that there is something
// unread.
View MeetupsWidgetView::newPill(std::int64_t unread, const DynamicColor& accent) {
  View pill = Text(std::to_string(unread) + " new")
                  .font(Font::system(10, FontWeight::bold))
                  .foregroundStyle(Theme::accentForegroundColor());
  // The capsule comes after the padding and the fixed height, so it takes the pill's final size
  // rather than that of the bare text.
  pill.padding(Edges::horizontal, 6)
      .frame({.height = 16})
      .background(Capsule().fill(accent).widgetAccentable(), Alignment::center());
  return pill;
}

// Builds the card from three choices that do not depend on each other: the big figure, the two
// lines of the panel and the avatars. The figure counts to the end once the meetup has started, to
// the start when it is soon, and otherwise shows the clock time with its day. A started meetup
// ignores the value of soon.
View MeetupsWidgetView::smallPlanCard(bool started, std::int64_t unread, const WMeetup& meetup, bool soon) const {
  const std::vector<Account> going = goingAccounts(meetup);
  View figure = EmptyView();
  if (started) {
    figure = bigTimer(meetup.end());
  } else if (soon) {
    figure = bigTimer(meetup.startsAt);
  } else {
    // The number of days is counted from the entry's date and not from the moment of drawing,
    // because dayLabel() names days relative to the same entry.
    const int days = Calendar::current().daysBetween(entry.date, meetup.startsAt);
    figure = WHero(clockText(meetup.startsAt), dayLabel(entry, days, WeekdayName::abbreviated), 28);
  }
  std::string title;
  std::string caption;
  // With the chat switched off no preview is asked for, and the panel falls back to who is going.
  const std::optional<std::string> preview = config.chat.value ? entry.chatPreview(meetup) : std::nullopt;
  if (preview) {
    title = *preview;
    // The preview can be a message already read, so the count appears only from 1 on.
    caption = unread >= 1 ? std::to_string(unread) + " new in the chat" : "In the chat";
  } else {
    title = going.empty() ? "Just you so far" : joinedNames(firstNames(going));
    caption = started ? "Till " + clockText(meetup.end()) : "Going";
  }
  Views panel;
  // An empty stack would still take its place in the panel, so it is left out when nobody is
  // going.
  if (!going.empty()) panel.push_back(WAvatarStack(going, 20, 2, MoreBadge::hidden));
  panel.push_back(WPanelText(title, caption));
  // The flexible space between title and panel takes the spare height, which keeps the panel at
  // the bottom whether the title needs one line or two.
  return filling(VStack(0, HorizontalAlignment::leading,
                        {WLabel(started ? "On now" : "Meetup", std::nullopt, std::nullopt, unread), std::move(figure),
                         WSmallTitle(placeTitle(meetup), 2), fillingSpace(6), WSmallPanel(38, 40, std::move(panel))}));
}

// The line about who is coming is there even when nobody is going; only the avatars before it are
// dropped.
View MeetupsWidgetView::planSummaryColumn(const WMeetup& meetup, const std::vector<Account>& going) const {
  Views people;
  if (!going.empty()) people.push_back(WAvatarStack(going, 24, 3, MoreBadge::shown));
  View coming = Text(comingText(meetup)).font(Font::system(11.5, FontWeight::medium));
  coming.foregroundStyle(Theme::mutedColor()).lineLimit(1);
  people.push_back(std::move(coming));
  // A meetup that starts exactly at the entry's date already counts as on. planDetailColumn()
  // draws the line at the same point, so label and countdown change together.
  return filling(
      VStack(0, HorizontalAlignment::leading,
             {WLabel(meetup.startsAt <= entry.date ? "On now" : "Next meetup"), titleBlock(*this, meetup, accent),
              fillingSpace(6), HStack(7, VerticalAlignment::center, std::move(people))}));
}

// Shows one of three things, in this order: the chat preview, a note that is not empty, or a
// countdown. The countdown needs no optional data, so the column is not left without content.
View MeetupsWidgetView::planDetailColumn(const std::optional<std::string>& preview, std::int64_t unread,
                                         const WMeetup& meetup) const {
  Views parts;
  if (preview) {
    // The spacer pushes the pill to the trailing edge of the heading.
    Views heading{WCaption("Chat"), Spacer(0)};
    if (unread >= 1) heading.push_back(newPill(unread, accent));
    parts.push_back(HStack(std::move(heading)));
    parts.push_back(noteBubble(*preview, std::nullopt, accent));
  } else if (meetup.note && !meetup.note->empty()) {
    parts.push_back(WCaption("Note"));
    parts.push_back(noteBubble(*meetup.note, std::nullopt, accent));
  } else {
    // Before the start the countdown runs to the start, and from then on to the end. The wording
    // below tests the same flag, so the two cannot disagree.
    const bool ahead = meetup.startsAt > entry.date;
    View countdown = LiveDateText(ahead ? meetup.startsAt : meetup.end(), LiveDateStyle::relative);
    countdown.font(Font::system(18, FontWeight::semibold).monospacedDigit()).lineLimit(2).minimumScaleFactor(0.7);
    View wording = Text(ahead ? "until it starts" : "until it ends").font(Font::system(11, FontWeight::medium));
    parts.push_back(WCaption("Countdown"));
    parts.push_back(std::move(countdown));
    parts.push_back(wording.foregroundStyle(Theme::mutedColor()));
  }
  // Has to come before the line about the following meetup, which it pushes to the bottom of the
  // column.
  parts.push_back(fillingSpace(0));
  if (config.show.value != WMeetupShow::waiting) {
    // Index 1 is the second upcoming meetup, so the list needs at least two entries before it is
    // read.
    if (const std::vector<WMeetup> upcoming = entry.upcomingMeetups(); upcoming.size() >= 2) {
      View then = Text("Then \u00b7 " + upcoming[1].place + " " + dayTimeText(upcoming[1].startsAt))
                      .font(Font::system(10.5, FontWeight::medium));
      parts.push_back(then.foregroundStyle(Theme::mutedColor()).lineLimit(1));
    }
  }
  return filling(VStack(6, HorizontalAlignment::leading, std::move(parts)));
}

// Returns the two columns separately. The right one has a fixed width of 118, and the left one
// takes what remains.
MeetupsWidgetView::Columns MeetupsWidgetView::mediumInvitationCard(const WMeetup& meetup) const {
  const std::size_t waiting = invitations().size();
  // A missing list of invitees counts as 0, which hides the count just as a single invitee does.
  const std::size_t invited = meetup.invitees ? meetup.invitees->size() : 0;
  // Without an organiser id the meetup's own id takes its place, so the avatar's account still has
  // an id.
  Views organiser{
      WAvatar(personAccount(meetup.organizerID.value_or(meetup.id), meetup.organizerName), 20),
      Text("From " + firstName(meetup.organizerName)).font(Font::system(11.5, FontWeight::semibold)).lineLimit(1)};
  if (invited >= 2) {
    View count = Text("\u00b7 " + std::to_string(invited) + " invited").font(Font::system(11.5, FontWeight::medium));
    organiser.push_back(count.foregroundStyle(Theme::mutedColor()).lineLimit(1));
  }
  // The label gets a number only from two waiting invitations on; a single one is the card itself
  // and is passed as 0.
  View left = filling(
      VStack(0, HorizontalAlignment::leading,
             {WLabel("Invitation", std::nullopt, std::nullopt, waiting >= 2 ? static_cast<std::int64_t>(waiting) : 0),
              titleBlock(*this, meetup, accent), fillingSpace(6),
              HStack(6, VerticalAlignment::center, std::move(organiser))}));
  const bool note = meetup.note && !meetup.note->empty();
  // Without a note an empty spacer takes the bubble's slot, and the flexible space after it keeps
  // the answer buttons at the bottom either way. Both buttons carry this meetup's id, so they
  // answer the invitation shown here.
  View right =
      VStack(8, HorizontalAlignment::trailing,
             {note ? noteBubble(*meetup.note, firstName(meetup.organizerName), accent) : Spacer(0), fillingSpace(0),
              WAnswerButtons(AnswerMeetupIntent(meetup.id, Answer::accept),
                             AnswerMeetupIntent(meetup.id, Answer::decline), 32, Caption::hidden)});
  right.frame({.width = 118, .maxHeight = infinity, .alignment = Alignment::topTrailing()});
  return {.left = std::move(left), .right = std::move(right)};
}

}  // namespace quorvel
