/*
 * Draws a pending friend request in two forms, a set of rows for a small widget column and a card
 * with its own panel, both ending in a decline and an accept button. The buttons go through
 * answerButton, which runs an AnswerFriendIntent for the person through performOwned.
 */
#include "widgets/social/friend_requests.h"

#include "intents/interactive_intents.h"
#include "model/friend_directory.h"
#include "platform/ui/view/view_context.h"
#include "ui/theme/theme.h"
#include "widgets/kit/avatars.h"
#include "widgets/kit/kit_labels.h"
#include "widgets/kit/shortcut_tiles.h"
#include "widgets/kit/widget_root.h"
#include "widgets/social/friends_widget_view.h"

namespace quorvel {

using namespace views;

namespace {

View answerButton(View label, const std::string& personID, Answer answer) {
  // The intent is built along with the button, so person and answer are fixed before any tap.
  return IntentButton(std::move(label),
                      [intent = AnswerFriendIntent(personID, answer)] { return performOwned(intent); });
}

// The caller picks the capsule colour to suit what lies behind it: the card's panel is
// elevatedColor, so there the button takes surfaceColor.
View declineButton(const std::string& personID, double width, DynamicColor capsule) {
  // The label is a bare symbol, so the accessibility label supplies the word that a screen reader
  // needs.
  View label = views::Image("xmark").font(Font::system(12, FontWeight::bold));
  label.frame({.width = width, .height = 30})
      .background(Capsule().fill(std::move(capsule)), Alignment::center())
      .accessibilityLabel("Decline");
  return answerButton(std::move(label), personID, Answer::decline);
}

enum class AcceptLabel { word, checkmarkAndWord };

View acceptButton(const std::string& personID, AcceptLabel look) {
  // personID is captured by value because the reference may be gone when the component is built;
  // the accent comes from the environment it is given then.
  return Component([personID, look](ViewContext& context) {
    View word = Text("Accept").font(Font::system(12.5, FontWeight::semibold));
    View label = look == AcceptLabel::checkmarkAndWord
                     ? HStack(4, VerticalAlignment::center,
                              {views::Image("checkmark").font(Font::system(11, FontWeight::bold)), std::move(word)})
                     : std::move(word);
    View capsule = Capsule().fill(WAccentFill::resolve(context.environment()));
    capsule.widgetAccentable();
    // The infinite maxWidth lets Accept take the width that the fixed-width decline button leaves.
    label.foregroundStyle(Theme::accentForegroundColor())
        .frame({.height = 30, .maxWidth = infinity})
        .background(std::move(capsule), Alignment::center());
    return answerButton(std::move(label), personID, Answer::accept);
  });
}

View wantsToShare(double size) {
  View line = Text("wants to share schedules").font(Font::system(size, FontWeight::medium));
  return line.foregroundStyle(Theme::mutedColor()).lineLimit(1).minimumScaleFactor(0.75);
}

}  // namespace

// The rows come back unstacked, for the caller to place in a column. The label gets a count from
// two requests on: 1 is passed as 0, 3 as 3.
Views smallRequestRow(const std::string& personID, const Account& account, std::int64_t requestCount) {
  View name = Text(account.name).font(Font::system(15, FontWeight::semibold)).tracking(-0.2);
  name.lineLimit(1).minimumScaleFactor(0.8).padding(Edges::top, 6);
  return {
      WLabel("Friend request", std::nullopt, std::nullopt, requestCount >= 2 ? requestCount : 0),
      columnSpacer(4),
      WAvatar(account, 40),
      std::move(name),
      wantsToShare(11),
      HStack(6, VerticalAlignment::center,
             {declineButton(personID, 34, Theme::elevatedColor()), acceptButton(personID, AcceptLabel::word)}),
  };
}

// Unlike the small row it looks the account up itself, so the person's id is enough to call it.
View friendRequestCard(const std::string& personID) {
  const Account account = FriendDirectory::shared().account(personID);
  View name = Text(account.name).font(Font::system(13, FontWeight::semibold));
  name.lineLimit(1).minimumScaleFactor(0.85);
  View card = VStack(
      0, HorizontalAlignment::leading,
      {HStack(9, VerticalAlignment::center,
              {WAvatar(account, 32), VStack(0, HorizontalAlignment::leading, {std::move(name), wantsToShare(10.5)})}),
       columnSpacer(6),
       HStack(6, VerticalAlignment::center,
              {declineButton(personID, 32, Theme::surfaceColor()),
               acceptButton(personID, AcceptLabel::checkmarkAndWord)})});
  // The column fills the card, so the spacer pushes the buttons to the bottom.
  card.frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()}).padding(10);
  return panelBackground(card, Shape::roundedRectangle(14), Theme::elevatedColor());
}

}  // namespace quorvel
