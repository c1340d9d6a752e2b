/*
 * Builds the card page from the app model's card store and carries out its actions: flip, present,
 * edit, copy and remove. CardScreen gathers its handles into a Screen on each run and passes it
 * through cardLayout to the columns and rows, which read the store while they are built. Edits
 * copy the stored details, change one field and hand the whole back with setDetails, so no draft
 * is kept here. Two actions run as coroutines: honourPresentRequest as a task of the view, and
 * removeCard, started through the model once the dialog is confirmed.
 */
#include "screens/19-card/card_screen.h"

#include <algorithm>

#include "app/model/app_model_key.h"
#include "app/model/weak_app_model.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/pause.h"
#include "platform/runtime/task.h"
#include "platform/ui/view/view_context.h"
#include "screens/19-card/card_empty_flow.h"
#include "screens/19-card/card_scanning_loader.h"
#include "screens/19-card/flip_card.h"
#include "screens/19-card/locker_section.h"
#include "screens/19-card/owner_authentication_key.h"
#include "services/locker/locker_store.h"
#include "stores/card_store.h"
#include "ui/kit/button_styles.h"
#include "ui/kit/inset_group.h"
#include "ui/kit/mac_page_header.h"
#include "ui/kit/row_divider.h"
#include "ui/kit/section_label.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

constexpr double presentDelay = 0.45;

// What the builders below need, gathered once per run of CardScreen. Button closures copy these
// handles instead of card values, so an action works on the store as it is when the action runs.
// The model is held weakly and owner is a plain pointer: a Screen keeps neither alive.
struct Screen {
  WeakAppModel model;
  DeviceOwnerAuthentication* owner;
  PageCommands page;
  State<bool> flipped;
  State<bool> presenting;
  State<bool> confirmRemove;
};

// One pass of the present request: a pass started for the cleared flag ends at once.
Awaitable<void> honourPresentRequest(WeakAppModel model, State<bool> presenting) {
  // The task's id follows this flag. A request changes it to "present-pending" and starts a run;
  // clearing the flag changes it back to "present-idle" and starts another, which leaves here.
  if (!model->cardPresentPending.get()) co_return;
  // Cleared before the card is looked for, so a request made without a card is dropped instead of
  // waiting until one is saved.
  model->cardPresentPending.set(false);
  if (!model->card.front()) co_return;
  // Clearing the flag restarts the task, which cancels this wait: it counts as over.
  co_await pause(presentDelay);
  presenting.set(true);
}

// Asks the device owner first and clears the store only if that raised no error. The model is held
// weakly during the prompt and locked after it, since it may be gone by then; from the lock on,
// the shared pointer keeps it alive to the end. owner is not kept alive here and must outlast the
// prompt.
Awaitable<void> removeCard(std::weak_ptr<AppModel> weakModel, DeviceOwnerAuthentication* owner) {
  std::optional<LockerErrorCase> refused;
  try {
    co_await authenticateDeviceOwner(*owner, "Remove your student card");
  } catch (const LockerError& error) {
    refused = error.which;
  }
  const std::shared_ptr<AppModel> model = weakModel.lock();
  if (!model) co_return;
  if (refused) {
    // A missing passcode is the one refusal explained to the user; any other LockerError ends the
    // removal without a message.
    if (refused == LockerErrorCase::noPasscode) model->flashToast("Set a password on this Mac to remove the card", 3.0);
    co_return;
  }
  model->card.clear();
  // Called after the store is cleared, so the callback runs with the removal already done. It may
  // be unset.
  if (model->card.onRemoved) model->card.onRemoved();
}

// Writes one field into the stored details, which saves them and reports the change.
Binding<std::string> detailsField(WeakAppModel model, std::string CardDetails::* field) {
  return Binding<std::string>([model, field] { return model->card.details().*field; },
                              [model, field](std::string value) {
                                // Taken afresh at each write, so an edit to one field carries
                                // along the latest values of the others.
                                CardDetails details = model->card.details();
                                details.*field = std::move(value);
                                model->card.setDetails(std::move(details));
                              });
}

View row(Views content, double trailing = 16) {
  return HStack(8, VerticalAlignment::center, std::move(content))
      .padding(EdgeInsets{.leading = 16, .trailing = trailing})
      .frame({.minHeight = 48});
}

View nameRow(const Screen& screen) {
  return row({Text("Name").font(Font::system(TextStyle::body)),
              TextField("Add", detailsField(screen.model, &CardDetails::name),
                        {.contentType = "name", .alignment = HorizontalAlignment::trailing})
                  .foregroundStyle(Theme::mutedColor())});
}

View numberRow(const Screen& screen) {
  const std::string& number = screen.model->card.details().number;
  Views content = {
      Text("Student number").font(Font::system(TextStyle::body)),
      TextField("Add", detailsField(screen.model, &CardDetails::number),
                {.keyboard = TextFieldOptions::Keyboard::numberPad, .alignment = HorizontalAlignment::trailing})
          .foregroundStyle(Theme::mutedColor())
          .accessibilityLabel("Student number")};
  if (!number.empty()) {
    View copy = buttonStyle(Button(views::Image("doc.on.doc").font(Font::system(17)).frame({.width = 44, .height = 44}),
                                   [screen] {
                                     // The number is read at the moment of the tap, not kept from
                                     // the time the row was built.
                                     screen.page.copyString(screen.model->card.details().number);
                                     screen.model->flashToast("Copied", 1.5);
                                   }),
                            PressStyle{});
    content.push_back(copy.foregroundStyle(Theme::shared().accentColor()).accessibilityLabel("Copy student number"));
  }
  // The copy button's frame, 44 wide, already leaves room round its icon, so the row's trailing
  // inset drops from 16 to 4; with both, the icon would sit well inside the edge of the other
  // rows.
  return row(std::move(content), number.empty() ? 16 : 4);
}

// An empty stored day gives a button that sets one 365 days ahead; anything else gives the date
// picker. The choice depends on the text being empty, not on its being valid, so a day that cannot
// be read can still be corrected with the picker.
View expiresRow(const Screen& screen) {
  const WeakAppModel model = screen.model;
  Views content = {Text("Expires").font(Font::system(TextStyle::body)), Spacer()};
  if (model->card.details().expires.empty()) {
    content.push_back(buttonStyle(Button("Add",
                                         [model] {
                                           CardDetails details = model->card.details();
                                           details.expires = CardDetails::dayKey(365);
                                           model->card.setDetails(std::move(details));
                                         }),
                                  TextButtonStyle{.color = Theme::shared().accentColor()}));
  } else {
    // A stored day that does not parse shows today until one is picked.
    const Binding<std::string> day(
        [model] {
          const std::string& expires = model->card.details().expires;
          // The fallback is only what the picker displays. Nothing is stored until a day is
          // picked, and the expiry note keeps going by the stored text.
          return CardDetails::expiryDate(expires) ? expires : CardDetails::dayKey(0);
        },
        [model](std::string picked) {
          CardDetails details = model->card.details();
          details.expires = std::move(picked);
          model->card.setDetails(std::move(details));
        });
    content.push_back(
        DatePicker("Expires", day).tint(Theme::shared().controlTintColor()).accessibilityLabel("Expires"));
  }
  return row(std::move(content));
}

View cardColumn(const Screen& screen) {
  const CardStore& card = screen.model->card;
  const bool hasBack = card.back() != nullptr;
  const bool flipped = screen.flipped.get();
  const double aspect = cardAspect(card.front());
  View flipCard = FlipCard(card.front(), card.back(), flipped ? 180 : 0);
  flipCard.aspectRatio(aspect);
  // A portrait card is held to 420 because its height grows with its width. In the wide layout the
  // card's column can reach 1240 - 380 - 32 = 828, where an aspect of 0.5 would make the card 1656
  // high; at 420 it is 840. The frame after this one lets the block fill the column around it.
  if (aspect < 1) flipCard.frame({.maxWidth = 420});
  flipCard.frame({.maxWidth = infinity})
      .onTapGesture([flip = screen.flipped, hasBack] {
        // Returns before the state changes, so a tap cannot turn a card without a back to an empty
        // side.
        if (!hasBack) return;
        withAnimation(Animation::spring(0.5, 0.8), [&] { flip.set(!flip.get()); });
      })
      .accessibilityCombine()
      .accessibilityLabel(std::string("Student card, ") + (flipped ? "back" : "front"))
      .accessibilityHint(hasBack ? "Double tap to flip" : "")
      .transition(Transition::opacity().combined(Transition::scale(0.92)));
  View caption = Text(hasBack ? "Click the card to flip" : "Front only")
                     .font(Font::system(TextStyle::footnote))
                     .foregroundStyle(Theme::mutedColor());
  View present = buttonStyle(Button("Present", [presenting = screen.presenting] { presenting.set(true); }),
                             PrimaryButtonStyle{.minHeight = 44, .fullWidth = false});
  View controls = HStack(8, VerticalAlignment::center, {std::move(caption), Spacer(), std::move(present)});
  controls.padding(Edges::top, 16);
  return VStack(0, HorizontalAlignment::center, {std::move(flipCard), std::move(controls)})
      .frame({.maxWidth = infinity});
}

View detailsColumn(const Screen& screen, bool wide) {
  Views items;
  View label = SectionLabel("Details");
  label.padding(Edges::top, 24).padding(Edges::horizontal, wide ? 0 : 4);
  items.push_back(std::move(label));
  View group = InsetGroup({nameRow(screen), RowDivider(16), numberRow(screen), RowDivider(16), expiresRow(screen)});
  items.push_back(group.padding(Edges::horizontal, wide ? 0 : 20));
  if (const std::optional<std::string> note = expiryNote(screen.model->card.details().daysLeft())) {
    View text = Text(*note)
                    .font(Font::system(TextStyle::footnote))
                    .fontWeight(FontWeight::semibold)
                    .foregroundStyle(Theme::shared().accentColor());
    text.frame({.maxWidth = infinity, .alignment = Alignment::leading()})
        .padding(Edges::horizontal, wide ? 4 : 24)
        .padding(Edges::top, 8);
    items.push_back(std::move(text));
  }
  items.push_back(LockerSection());
  const WeakAppModel model = screen.model;
  DeviceOwnerAuthentication* owner = screen.owner;
  // The button only opens the dialog. The destructive choice there starts removeCard, which still
  // has to get past the owner's authentication before anything is deleted.
  View remove = buttonStyle(Button("Remove card", [confirm = screen.confirmRemove] { confirm.set(true); }),
                            TextButtonStyle{.color = Theme::destructiveColor()});
  remove.padding(Edges::top, 20)
      .confirmationDialog("Remove card?", screen.confirmRemove.binding(),
                          {DialogButton{"Remove card", DialogButton::Role::destructive,
                                        [model, owner] { model.start(removeCard(model, owner)); }},
                           DialogButton{"Cancel", DialogButton::Role::cancel, [] {}}},
                          "The photos and details will be deleted from this phone.");
  items.push_back(std::move(remove));
  View column = VStack(0, HorizontalAlignment::leading, std::move(items));
  // Beside the card, a column of its own; under it, on a narrow window, the window's width.
  return wide ? column.frame({.width = 380}) : column.frame({.maxWidth = infinity});
}

// The card and its details side by side where the window is wide; on a phone's width the
// details column beside it would leave the card no room at all, so they stack there.
View cardLayout(const Screen& screen, bool wide) {
  if (!wide) return VStack(0, HorizontalAlignment::center, {cardColumn(screen), detailsColumn(screen, wide)});
  return HStack(32, VerticalAlignment::top, {cardColumn(screen), detailsColumn(screen, wide)});
}

}  // namespace

double cardAspect(const ImageRef& front) {
  // The height is checked before the division below. For the limits: 3000 by 1000 gives 3 and is
  // held to 2.6, while 500 by 2000 gives 0.25 and is raised to 0.4.
  if (!front || front->height() <= 0) return cardAspectRatio;
  return std::min(std::max(double(front->width()) / front->height(), 0.4), 2.6);
}

std::optional<std::string> expiryNote(std::optional<int> daysLeft) {
  // With no day, a past day and a day too far off sent away here, the lines below deal with 0 to
  // 30 only: 0 has its own wording and 1 drops the plural "s".
  if (!daysLeft || *daysLeft < 0 || *daysLeft > 30) return std::nullopt;
  if (*daysLeft == 0) return "Expires today";
  return "Expires in " + std::to_string(*daysLeft) + " day" + (*daysLeft == 1 ? "" : "s");
}

View CardScreen(bool asPage) {
  return Component([asPage](ViewContext& context) {
    AppModel& model = appModel(context);
    const Screen screen{
        .model = WeakAppModel(model),
        .owner = &ownerAuthentication(context),
        .page = context.pageCommands(),
        .flipped = context.state("flipped", false),
        .presenting = context.state("presenting", false),
        .confirmRemove = context.state("confirmRemove", false),
    };
    // Both the flag and a front photo are required; if either is missing, the page shows the add
    // flow.
    const bool hasCard = model.card.hasCardFlag() && model.card.front();
    View content = hasCard ? cardLayout(screen, context.environment().isWide)
                                 .frame({.maxWidth = 1240})
                                 .padding(Edges::horizontal, 24)
                                 .padding(Edges::top, 8)
                                 .frame({.maxWidth = infinity})
                           : CardEmptyFlow().containerRelativeFrame(Axis::vertical);
    View stack = VStack(0, HorizontalAlignment::center, {std::move(content)});
    // The key changes only when a card comes or goes, so this animation is for the swap between
    // the two contents and not for edits to the details.
    stack.padding(Edges::bottom, 24).animation(Animation::easeOut(0.3), hasCard ? "card" : "empty");
    View scroll = ScrollView(Axis::vertical, {std::move(stack)});
    scroll.scrollIndicators(false).background(Theme::backgroundColor()).navigationTitle("Card");
    if (asPage) {
      scroll.navigationBarHidden()
          .safeAreaInset(Edge::top, MacPageHeader("Student card", EmptyView()), 0)
          .toolbarItem(View::ToolbarPlacement::leading, Button(views::Image("chevron.left"), [&model] {
                                                          model.setCardOpen(false);
                                                        }).accessibilityLabel("Back"));
    }
    const WeakAppModel weakModel(model);
    const CardStore& card = model.card;
    // Present mode gets the side in view, and the front if the state says flipped but there is no
    // back. Flipping changes the state read here, so the page is built again and the cover then
    // holds the other photo.
    const ImageRef shown = screen.flipped.get() && card.back() ? card.back() : card.front();
    View navigation = NavigationStack(std::move(scroll));
    navigation.background(Theme::backgroundColor())
        .fullScreenCover(screen.presenting.binding(),
                         [shown, presenting = screen.presenting] {
                           if (!shown) return EmptyView();
                           return PresentMode(shown, [presenting] { presenting.set(false); });
                         })
        .task(model.cardPresentPending.get() ? "present-pending" : "present-idle",
              [weakModel, presenting = screen.presenting] { return honourPresentRequest(weakModel, presenting); });
    return navigation;
  });
}

}  // namespace quorvel
