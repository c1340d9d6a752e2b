// The large Meetups widget (a header with a count, the invitations with answer buttons,
// the plans with who is going and their unread messages, and one plan's latest chat line)
// and the states every family shows with nothing planned, pointing at the friends free now.
#include <string>

#include "intents/interactive_intents.h"
#include "intents/w_action.h"
#include "platform/ui/view/view_context.h"
#include "ui/theme/theme.h"
#include "widgets/kit/avatars.h"
#include "widgets/kit/free_time.h"
#include "widgets/kit/item_rows.h"
#include "widgets/kit/kit_labels.h"
#include "widgets/kit/kit_rings.h"
#include "widgets/kit/shortcut_tiles.h"
#include "widgets/kit/widget_root.h"
#include "widgets/social/meetups_widget_view.h"

namespace quorvel {

using namespace views;

namespace {

// Cuts each account to its first name before joining, so planned company and free friends read
// alike. The joining also shortens long lists: five names come out as the first one and "4
// others".
std::string namesOf(const std::vector<Account>& accounts) {
  std::vector<std::string> names;
  for (const Account& account : accounts) names.push_back(MeetupsWidgetView::firstName(account.name));
  return joinedNames(names);
}

// More room above than below ties the caption to the rows that follow it.
View caption(std::string text) { return WCaption(std::move(text)).padding(EdgeInsets{.top = 12, .bottom = 4}); }

// Stacks the unread bubble over the avatars. Either layer can be missing: with nobody else going
// the bubble stands alone, and with neither the stack is empty but still fills the row's trailing
// place. The count is drawn whatever the chat setting says, since that setting governs the chat
// line and not the rows.
View planTrailing(const std::vector<Account>& going, std::int64_t unread, const DynamicColor& accent) {
  Views layers;
  if (!going.empty()) layers.push_back(WAvatarStack(going, 24, 2, MoreBadge::shown));
  if (unread >= 1) {
    View bubble = Text(std::to_string(unread))
                      .font(Font::system(9, FontWeight::bold))
                      .foregroundStyle(Theme::accentForegroundColor());
    // Modifiers change the view in place, so the result needs no assignment. The sizes are
    // minimums, which lets a count such as 12 take more room than a single digit.
    bubble.frame({.minWidth = 15, .minHeight = 15})
        .background(Circle().fill(accent).widgetAccentable(), Alignment::center());
    // Moves the bubble 5 right and 5 up from the top trailing corner, so it covers less of the
    // avatars.
    layers.push_back(bubble.offset(5, -5));
  }
  return ZStack(Alignment::topTrailing(), std::move(layers));
}

}  // namespace

// Counts the full lists, not the rows drawn: with three invitations waiting the header says "3 to
// answer" above two rows. Plans are counted when no invitation is left, so the two numbers are
// never added up.
std::optional<std::string> MeetupsWidgetView::largeCount() const {
  if (const std::size_t pending = invitations().size(); pending >= 1) return std::to_string(pending) + " to answer";
  if (const std::size_t upcoming = plans().size(); upcoming >= 1) return std::to_string(upcoming) + " coming up";
  return std::nullopt;
}

// Takes the rows on show as its argument, so a message in a plan beyond them is not picked. The
// order of the list decides: the first plan with a preview wins, however many unread messages a
// later one has.
std::optional<WMeetup> MeetupsWidgetView::chatLinePlan(const std::vector<WMeetup>& plans) const {
  if (!config.chat.value) return std::nullopt;
  for (const WMeetup& plan : plans)
    if (entry.chatPreview(plan)) return plan;
  return std::nullopt;
}

// Draws the lists as given and does not shorten them, so the caller has to pass lists already cut
// to the rows that fit. The parameters hide the methods of the same names inside this function.
View MeetupsWidgetView::largeLayout(const std::vector<WMeetup>& invitations, const std::vector<WMeetup>& plans) const {
  Views header{Text("Meetups").font(Font::system(20, FontWeight::semibold)).tracking(-0.2), Spacer()};
  if (const std::optional<std::string> count = largeCount()) {
    // Needs `this->` because the parameter hides the method. It asks the same question as
    // largeCount, so the accent colour goes with "to answer" and the muted colour with "coming
    // up".
    const bool toAnswer = !this->invitations().empty();
    View shown = Text(*count).font(Font::system(12, toAnswer ? FontWeight::semibold : FontWeight::medium));
    if (toAnswer) shown.foregroundStyle(accent).widgetAccentable();
    else shown.foregroundStyle(Theme::mutedColor());
    header.push_back(std::move(shown));
  }
  Views parts{HStack(8, VerticalAlignment::firstTextBaseline, std::move(header))};
  // The Show setting can empty both lists while meetups are stored, so this state does not mean
  // that the student has none.
  if (invitations.empty() && plans.empty()) {
    parts.push_back(VStack(0, HorizontalAlignment::leading, {largeEmptyState(freeAccounts())}));
    return VStack(0, HorizontalAlignment::leading, std::move(parts));
  }
  enum class RowKind { invitation, plan };
  // Builds a row for either section; the kind picks the subtitle's ending, the date tile's tone
  // and the trailing part. It captures by reference, which is fine because it is called before the
  // function returns.
  const auto row = [&](const WMeetup& meetup, std::size_t position, RowKind kind) {
    const bool invitation = kind == RowKind::invitation;
    View title =
        Text(meetup.place.empty() ? "Meetup" : meetup.place).font(Font::system(14, FontWeight::semibold)).lineLimit(1);
    // An invitation ends with who asks, a plan with who comes, as in "Today · 14:00 · with" and a
    // first name.
    const std::string subtitle =
        relativeDayTimeText(entry, meetup.startsAt) +
        (invitation ? " \u00b7 from " + firstName(meetup.organizerName) : " \u00b7 " + comingText(meetup));
    View detail = Text(subtitle).font(Font::system(11.5, FontWeight::medium).monospacedDigit());
    detail.foregroundStyle(Theme::mutedColor()).lineLimit(1);
    View trailing = invitation ? WAnswerButtons(AnswerMeetupIntent(meetup.id, Answer::accept),
                                                AnswerMeetupIntent(meetup.id, Answer::decline), 30, Caption::hidden)
                               : planTrailing(goingAccounts(meetup), unread(meetup), accent);
    View line =
        HStack(11, VerticalAlignment::center,
               {WDateTile(meetup.startsAt, std::nullopt, 38, invitation ? DateTileTone::muted : DateTileTone::accent),
                VStack(2, HorizontalAlignment::leading, {std::move(title), std::move(detail)}), Spacer(4),
                std::move(trailing)});
    line.frame({.height = 50});
    Views shown;
    // Positions start again at 0 in each section, so the first row under a caption has no divider.
    if (position > 0) shown.push_back(WDivider(50));
    shown.push_back(std::move(line));
    // The meetup's id identifies the row, because a position would occur once in each section.
    return VStack(0, HorizontalAlignment::leading, std::move(shown)).id(meetup.id);
  };
  if (!invitations.empty()) {
    parts.push_back(caption("Waiting for you"));
    for (std::size_t index = 0; index < invitations.size(); ++index)
      parts.push_back(row(invitations[index], index, RowKind::invitation));
  }
  if (!plans.empty()) {
    parts.push_back(caption("Coming up"));
    for (std::size_t index = 0; index < plans.size(); ++index) parts.push_back(row(plans[index], index, RowKind::plan));
  }
  // Takes up the height left over, which keeps the rows at the top and pushes the chat line down.
  parts.push_back(fillingSpace(0));
  if (const std::optional<WMeetup> plan = chatLinePlan(plans)) {
    View glyph = QuorGlyph(QuorGlyphKind::meet, 1.9).frame({.width = 14, .height = 14});
    glyph.foregroundStyle(accent).widgetAccentable();
    View place = Text(plan->place).font(Font::system(10, FontWeight::semibold));
    // The preview can be read without a check: chatLinePlan returns a plan only after finding its
    // preview.
    View preview = Text(*entry.chatPreview(*plan)).font(Font::system(12.5, FontWeight::medium));
    Views line{std::move(glyph),
               VStack(0, HorizontalAlignment::leading,
                      {place.foregroundStyle(Theme::mutedColor()).lineLimit(1), preview.lineLimit(1)}),
               Spacer()};
    // Comes after the spacer, so the pill sits at the trailing edge. With nothing unread the line
    // shows the message alone.
    if (const std::int64_t count = unread(*plan); count >= 1) line.push_back(newPill(count, accent));
    View chat = HStack(8, VerticalAlignment::center, std::move(line));
    chat.padding(Edges::horizontal, 10).frame({.height = 44});
    parts.push_back(panelBackground(chat, Shape::roundedRectangle(10), Theme::elevatedColor()));
  }
  // As tall as the widget, so the chat line sits at its bottom.
  return VStack(0, HorizontalAlignment::leading, std::move(parts))
      .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()});
}

// The invitation to meet is there in every case; the divider, caption and avatars are added when
// somebody is free. The title stays "No plans yet" under any Show setting, unlike that of
// emptyState.
View MeetupsWidgetView::largeEmptyState(const std::vector<Account>& free) const {
  Views parts{fillingSpace(8), WInvite(QuorGlyphKind::meet, "No plans yet",
                                       "Find a time when your friends are free and invite them in a tap.",
                                       WAction::meet, "Invite to meet", InviteSize::regular)};
  if (!free.empty()) {
    View names = Text(namesOf(free)).font(Font::system(13, FontWeight::semibold)).lineLimit(2);
    parts.push_back(WDivider(0).padding(Edges::vertical, 12));
    parts.push_back(WCaption("Free right now"));
    parts.push_back(HStack(10, VerticalAlignment::center,
                           {WAvatarStack(free, 30, 4, MoreBadge::shown), std::move(names), Spacer(0)})
                        .padding(Edges::top, 6));
  }
  return VStack(0, HorizontalAlignment::leading, std::move(parts));
}

// The compact flag matters only when nobody is free. Otherwise the names are used, and the verb
// follows the number of accounts: one gives "is", two or more give "are", also when the names are
// shortened to "4 others".
std::string MeetupsWidgetView::emptySubtitle(const std::vector<Account>& freeAccounts, bool compact) {
  if (freeAccounts.empty())
    return compact ? "Tap to invite friends to meet." : "Invite friends to meet and it shows up here.";
  return namesOf(freeAccounts) + " " + (freeAccounts.size() == 1 ? "is" : "are") + " free now.";
}

// The invitation text gets no action of its own here. The medium family offers two action tiles
// next to it, while the compact form leaves them out. The parts come back as a Group, so the
// HStack in body sets them side by side.
View MeetupsWidgetView::emptyState(const std::vector<Account>& freeAccounts, bool compact) const {
  Views parts{WInvite(QuorGlyphKind::meet,
                      config.show.value == WMeetupShow::waiting ? "No invitations" : "No plans yet",
                      emptySubtitle(freeAccounts, compact), std::nullopt, std::nullopt,
                      compact ? InviteSize::compact : InviteSize::regular)};
  if (!compact)
    parts.push_back(VStack(8, HorizontalAlignment::center,
                           {WActionTile(WAction::meet, 44, Caption::shown, 0.5),
                            WActionTile(WAction::freeTogether, 44, Caption::shown, 0.5)})
                        .frame({.width = 70}));
  return Group(std::move(parts));
}

}  // namespace quorvel
