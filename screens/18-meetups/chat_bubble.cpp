/*
 * Lays out one message as a row of avatar space, bubble and opposite spacer, and words the day
 * headers. The const `body` copies the bubble and runs the rvalue one, which moves the text and
 * menu actions into the context menu's closure. The order of steps there matters: whatever needs a
 * moved member has to run before the menu is attached.
 */
#include "screens/18-meetups/chat_bubble.h"

#include "model/name_words.h"
#include "platform/runtime/clock.h"
#include "platform/time/calendar.h"
#include "platform/ui/view/views.h"
#include "screens/17-friend-sheets/report_sheet.h"
#include "stores/meetup_texts.h"
#include "ui/kit/avatar_view.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

std::string daySeparatorText(Date date, Date now) {
  const Calendar calendar = Calendar::current();
  if (calendar.isSameDay(date, now)) return "Today";
  // Goes by calendar day, not by elapsed hours: a message from 23:59 read at 00:01 is already
  // "Yesterday". Dates in the future fall through to the formatter.
  if (calendar.isSameDay(date, calendar.addingDays(-1, now))) return "Yesterday";
  return meetupDayFormatter().format(date);
}

View DaySeparator(Date date) {
  View header = Text(daySeparatorText(date, Clock::shared().now()));
  header.font(Font::system(TextStyle::caption2).weight(FontWeight::semibold))
      .foregroundStyle(Theme::mutedColor())
      .frame({.maxWidth = infinity})
      .padding(Edges::top, 16);
  return header;
}

// Pays for a copy so that the caller's bubble keeps its text and actions.
View ChatBubble::body() const& { return ChatBubble(*this).body(); }

View ChatBubble::body() && {
  const std::optional<std::string> senderWord = sender ? firstWord(sender->name) : std::nullopt;
  // Includes `sender` itself, so the dereferences under this flag always have a value.
  const bool showsSender = !mine && startsGroup && sender;
  Views row;
  row.reserve(3);
  if (mine) {
    row.push_back(Spacer(56));
  } else if (showsSender) {
    row.push_back(AvatarView(sender->account, 26, AvatarRing::none));
  } else {
    // An invisible box of the avatar's size keeps the later bubbles of a group in line with the
    // first.
    View blank = Rectangle().fill(Color::clear());
    blank.frame({.width = 26, .height = 26});
    row.push_back(std::move(blank));
  }

  Views column;
  column.reserve(3);
  if (showsSender) {
    View name = Text(senderWord.value_or(sender->name) + (senderBlocked ? " \u00B7 Blocked" : ""));
    name.font(Font::system(TextStyle::caption2).weight(FontWeight::semibold))
        .foregroundStyle(Theme::mutedColor())
        .padding(Edges::leading, 4);
    column.push_back(std::move(name));
  }
  // Has to copy the body, because the menu below moves it away for "Copy".
  View bubble = Text(message.body);
  bubble.font(Font::system(TextStyle::body))
      .foregroundStyle(mine ? Theme::accentForegroundColor() : Theme::foregroundColor())
      .padding(EdgeInsets{8, 13, 8, 13})
      .background(mine ? Theme::shared().accentColor() : Theme::elevatedColor(), Shape::roundedRectangle(18))
      .opacity(message.state == ChatMessage::State::sending ? 0.6 : 1);
  // The menu takes what it needs from the bubble, which is not drawn again: a chat draws
  // hundreds of bubbles, and copying their actions cost more than drawing them.
  bubble.contextMenu([pasteboard = std::move(pasteboard), text = std::move(message.body), mine = mine,
                      senderBlocked = senderBlocked, report = std::move(report),
                      blockOrUnblock = senderBlocked ? std::move(unblock) : std::move(block)] {
    // The buttons copy what the closure holds instead of moving it, so the menu can be built more
    // than once.
    Views menu{Button(Label("Copy", "doc.on.doc"), [pasteboard, text] {
      if (pasteboard) pasteboard->copyString(text);
    })};
    // The student's own messages offer only "Copy".
    if (!mine) {
      menu.push_back(Button(Label("Report message", "flag"), report));
      // `blockOrUnblock` was picked by this same flag, so title and action must keep branching on
      // it together.
      if (senderBlocked) {
        menu.push_back(Button(Label("Unblock", "hand.raised.slash"), blockOrUnblock));
      } else {
        menu.push_back(Button(Label("Block", "hand.raised"), blockOrUnblock, ButtonRole::destructive));
      }
    }
    return menu;
  });
  // A hidden confirmation draws nothing; only the bubble that shows one pays for building it.
  if (confirmingBlock.get())
    bubble.confirmationDialog(
        "Block " + senderWord.value_or("this person") + "?", confirmingBlock, blockConfirmationActions(blockConfirmed),
        blockConfirmationMessage(
            "They will not be able to send you friend requests. You will still see their messages in this chat."));
  column.push_back(std::move(bubble));
  // Still valid after the moves above: they took the body, the pasteboard, `report` and one of the
  // two block actions, but not the state or `retry`.
  if (message.state == ChatMessage::State::failed) {
    View failure = Button(Label("Not sent. Tap to retry", "exclamationmark.circle.fill"), retry);
    buttonStyle(failure, "custom");
    failure.font(Font::system(TextStyle::caption2).weight(FontWeight::semibold))
        .foregroundStyle(Theme::destructiveColor());
    column.push_back(std::move(failure));
  }
  row.push_back(VStack(3, mine ? HorizontalAlignment::trailing : HorizontalAlignment::leading, std::move(column)));
  // Mirrors the leading spacer of own messages, so a long bubble stops short of the opposite edge.
  if (!mine) row.push_back(Spacer(56));
  View line = HStack(8, VerticalAlignment::bottom, std::move(row));
  line.accessibilityCombine();
  return line;
}

}  // namespace quorvel
