/*
 * Draws the locker panel and runs the coroutines behind its buttons. Each view update gathers the
 * state handles into a Panel, which handlers and coroutines copy, so they go on writing the same
 * state after the view is gone. Revealing, editing and removing start with the owner's
 * authentication; saving follows an editing step that already passed it. The keychain is read or
 * changed before the account is contacted, and the flag in the defaults follows the outcome, so
 * the masked row can be drawn without opening the keychain.
 */
#include "screens/19-card/locker_section.h"

#include <optional>

#include "app/model/app_model_key.h"
#include "app/model/weak_app_model.h"
#include "backend/auth_service.h"
#include "platform/defaults/defaults.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/task.h"
#include "platform/text/case_mapping.h"
#include "platform/text/graphemes.h"
#include "platform/text/splitting.h"
#include "platform/ui/view/view_context.h"
#include "screens/19-card/owner_authentication_key.h"
#include "services/locker/locker_store.h"
#include "ui/kit/button_styles.h"
#include "ui/kit/inset_group.h"
#include "ui/kit/row_divider.h"
#include "ui/kit/section_label.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

constexpr double revealSeconds = 20;
// Counted in graphemes, not bytes.
constexpr std::size_t longestCode = 32;
constexpr std::string_view noPasscodeText = "Set a password on this Mac to use the locker code";

// The panel's state and what it works with; the handles outlive the view for the
// tasks its buttons start.
struct Panel {
  // Held weakly: work that outlives the model ends at its next step.
  WeakAppModel weakModel;
  // Not owned. The coroutines dereference it after the view may be gone, so the object has to
  // outlive the tasks the buttons start.
  DeviceOwnerAuthentication* owner;
  // Holds the code only while it is shown; empty means the row is masked.
  State<std::optional<std::string>> revealed;
  State<Task> hideTask;
  State<bool> editing;
  State<std::string> draft;
  State<bool> confirmRemove;
  // Set while an operation runs: it disables the row's buttons and makes a second reveal or edit
  // return at once.
  State<bool> busy;
  // What the masked row goes by. It copies the flag in the defaults, so each place that sets it to
  // a new value writes the flag too.
  State<bool> hasCode;

  std::shared_ptr<AppModel> model() const { return weakModel.lock(); }
  // Empty when nobody is signed in and also when the model is gone, so callers need one check for
  // both.
  std::optional<std::string> userID() const {
    const std::shared_ptr<AppModel> live = model();
    return live ? live->auth.userID().get() : std::nullopt;
  }
  void writeFlag(bool value) const {
    if (const std::shared_ptr<AppModel> live = model()) Defaults::standard().setBoolean(lockerFlagKey(*live), value);
  }
  void message(std::string_view text, double seconds) const {
    if (const std::shared_ptr<AppModel> live = model()) live->flashToast(std::string(text), seconds);
  }

  // Cancelling matters as much as clearing. With a code shown at 0 s, hidden at 5 s and shown
  // again at 15 s, a sleep left running would clear the second one at 20 s instead of 35 s.
  void hide() const {
    hideTask.get().cancel();
    revealed.set(std::nullopt);
  }

  // The common end of a successful reveal, whether the code came from the keychain or the account.
  // It sets the flag again because a code restored from the account may have arrived on a device
  // whose flag was false.
  void show(std::string code) const {
    hasCode.set(true);
    writeFlag(true);
    revealed.set(std::move(code));
    hideTask.get().cancel();
    hideTask.set(Task::start(hideLater(revealed)));
    busy.set(false);
  }

  // Clears the code after the reveal time; a newer reveal or a hide cancels the sleep first.
  static Awaitable<void> hideLater(State<std::optional<std::string>> revealed) {
    co_await Clock::shared().sleep(revealSeconds);
    revealed.set(std::nullopt);
  }
};

// True when the owner authenticated; a device without a passcode is told so.
Awaitable<bool> authenticate(Panel section, std::string reason) {
  // Any other LockerError, such as a prompt the owner cancelled, ends in a silent false.
  // Exceptions of other types pass through to the caller.
  try {
    co_await authenticateDeviceOwner(*section.owner, std::move(reason));
    co_return true;
  } catch (const LockerError& error) {
    if (error.which == LockerErrorCase::noPasscode) section.message(noPasscodeText, 3.0);
  }
  co_return false;
}

// Prompts directly instead of through authenticate, because reading the keychain needs the
// AuthContext that the prompt returns.
Awaitable<void> reveal(Panel section) {
  const std::optional<std::string> user = section.userID();
  if (!user || section.busy.get()) co_return;
  // No suspension lies between testing busy and setting it, so a second tap cannot slip in and
  // open another prompt.
  section.busy.set(true);
  std::optional<AuthContext> context;
  try {
    context = co_await authenticateDeviceOwner(*section.owner, "Show your locker code");
  } catch (const LockerError& error) {
    if (error.which == LockerErrorCase::noPasscode) section.message(noPasscodeText, 3.0);
    section.busy.set(false);
    co_return;
  }
  // A code found in the keychain ends the reveal here, without a request to the account.
  if (std::optional<std::string> code = readKeychainLockerCode(*user, *context)) {
    section.show(std::move(*code));
    co_return;
  }
  // Locked only after the prompt, which can stay open for long, and then held so that the model
  // lives through the fetch.
  const std::shared_ptr<AppModel> model = section.model();
  if (!model) co_return;
  std::optional<std::string> backup;
  try {
    backup = co_await model->auth.fetchLockerCode();
  } catch (const std::exception&) {
    // A failed fetch counts as no code; a cancellation ends the reveal.
    if (isCancellation(std::current_exception())) throw;
  }
  if (backup) {
    // Stored under the id read before the prompt, so that the next reveal can be answered from the
    // keychain.
    writeKeychainLockerCode(*backup, *user, *section.owner);
    section.show(std::move(*backup));
    co_return;
  }
  // Neither place gave a code, so a flag left at true is corrected and the row falls back to "Not
  // set".
  section.hasCode.set(false);
  section.writeFlag(false);
  section.message("No locker code saved yet", 2.0);
  section.busy.set(false);
}

Awaitable<void> startEditing(Panel section) {
  if (section.busy.get()) co_return;
  const bool authenticated =
      co_await authenticate(section, section.hasCode.get() ? "Change your locker code" : "Save your locker code");
  if (!authenticated) co_return;
  // Emptied before the alert opens, since its text field is bound to the draft. The alert's Save
  // button then starts saveCode.
  section.draft.set("");
  section.editing.set(true);
}

// Saves in the order keychain, flag, account. A failed backup therefore leaves a usable code on
// this device, and only the message differs.
Awaitable<void> saveCode(Panel section) {
  const std::string code = text::trimmed(section.draft.get(), text::TrimSet::whitespaceAndNewlines);
  // Cleared before any of the early returns, so the typed code does not linger in the view's
  // state.
  section.draft.set("");
  const std::optional<std::string> user = section.userID();
  if (!user) co_return;
  // Graphemes make "ñ" count as one character however it is encoded. A code of 32 characters
  // passes and one of 33 is dropped without a message, before anything is stored.
  if (code.empty() || text::graphemeCount(code) > longestCode) co_return;
  section.busy.set(true);
  // A keychain failure stops here, with the flag and the account untouched.
  if (!writeKeychainLockerCode(code, *user, *section.owner)) {
    section.message("Could not save it securely on this Mac", 3.0);
    section.busy.set(false);
    co_return;
  }
  section.hasCode.set(true);
  section.writeFlag(true);
  // A code still on show would be the previous one.
  section.hide();
  const std::shared_ptr<AppModel> model = section.model();
  if (!model) co_return;
  bool backedUp = true;
  try {
    co_await model->auth.saveLockerCode(code);
  } catch (const std::exception&) {
    // Cancellation has to go on up and end the coroutine; taken as a failed backup, it would raise
    // a message for work that was called off.
    if (isCancellation(std::current_exception())) throw;
    backedUp = false;
  }
  if (backedUp) section.message("Locker code saved", 1.5);
  else section.message("Saved on this Mac. Could not back it up to your account.", 3.0);
  section.busy.set(false);
}

// The id is read before the prompt, so the entry removed belongs to whoever was signed in when the
// removal was confirmed.
Awaitable<void> removeCode(Panel section) {
  const std::optional<std::string> user = section.userID();
  if (!user) co_return;
  if (!co_await authenticate(section, "Remove your locker code")) co_return;
  section.busy.set(true);
  keychain::remove(lockerKeychainQuery(*user));
  section.hasCode.set(false);
  section.writeFlag(false);
  // Takes a revealed code off the screen together with its keychain entry.
  section.hide();
  const std::shared_ptr<AppModel> model = section.model();
  if (!model) co_return;
  bool removed = true;
  try {
    co_await model->auth.deleteLockerCode();
  } catch (const std::exception&) {
    if (isCancellation(std::current_exception())) throw;
    removed = false;
  }
  // Success needs no message, as the row already says "Not set".
  if (!removed) section.message("Removed here. Could not remove it from your account, try again.", 3.0);
  section.busy.set(false);
}

// Work a button starts: it runs on after the view is gone.
void start(Awaitable<void> (*operation)(Panel), const Panel& section) { section.weakModel.start(operation(section)); }

View codeRow(const Panel& section) {
  const std::optional<std::string>& revealed = section.revealed.get();
  // Three cases: the code itself, a fixed row of dots that does not give away the code's length,
  // or "Not set".
  View value =
      revealed
          ? Text(*revealed).font(Font::system(17, FontWeight::regular, FontDesign::monospaced)).textSelection(false)
          : Text(section.hasCode.get() ? "••••••" : "Not set").foregroundStyle(Theme::mutedColor());
  // Stands in for the value's text in accessibility, so the code itself is not put into a label.
  value.accessibilityLabel(revealed ? "Locker code shown" : section.hasCode.get() ? "Hidden" : "Not set");
  View eye = buttonStyle(
      Button(views::Image(revealed ? "eye.slash" : "eye").font(Font::system(17)).frame({.width = 44, .height = 44}),
             [section] {
               // Looks at the state when tapped, not when drawn. Hiding happens at once and asks
               // for nothing; revealing starts a coroutine that prompts.
               if (section.revealed.get()) section.hide();
               else start(reveal, section);
             }),
      PressStyle{});
  eye.foregroundStyle(Theme::shared().accentColor())
      .disabled(section.busy.get())
      .accessibilityLabel(revealed ? "Hide locker code" : "Show locker code");
  return HStack(4, VerticalAlignment::center,
                {
                    Text("Locker code").font(Font::system(TextStyle::body)),
                    Spacer(8),
                    std::move(value),
                    std::move(eye),
                })
      .padding(EdgeInsets{.leading = 16, .trailing = 4})
      .frame({.minHeight = 48});
}

View actionRow(const Panel& section) {
  const bool hasCode = section.hasCode.get();
  Views items;
  items.push_back(buttonStyle(Button(hasCode ? "Change code" : "Add code", [section] { start(startEditing, section); }),
                              TextButtonStyle{.color = Theme::shared().accentColor()})
                      .disabled(section.busy.get()));
  items.push_back(Spacer());
  if (hasCode) {
    // Only opens the confirmation dialog. The dialog's own Remove button starts removeCode.
    items.push_back(buttonStyle(Button("Remove", [section] { section.confirmRemove.set(true); }),
                                TextButtonStyle{.color = Theme::destructiveColor()})
                        .disabled(section.busy.get()));
  }
  return HStack(std::move(items)).padding(Edges::horizontal, 16).frame({.minHeight = 48});
}

}  // namespace

// Keyed by user so that accounts sharing a device keep separate flags. Lower case makes the ids
// "AB12" and "ab12" share the key "locker.has.ab12".
std::string lockerFlagKey(const AppModel& model) {
  const std::optional<std::string>& user = model.auth.userID().get();
  return "locker.has." + (user ? text::lowercased(*user) : std::string("none"));
}

View LockerSection() {
  return Component([](ViewContext& context) {
    AppModel& model = appModel(context);
    if (!model.lockerAvailable() || !model.auth.userID().get()) return EmptyView();
    const Panel section{
        .weakModel = model.weak_from_this(),
        .owner = &ownerAuthentication(context),
        .revealed = context.state("revealed", std::optional<std::string>{}),
        .hideTask = context.state("hideTask", Task{}),
        .editing = context.state("editing", false),
        .draft = context.state("draft", std::string()),
        .confirmRemove = context.state("confirmRemove", false),
        .busy = context.state("busy", false),
        .hasCode = context.state("hasCode", false),
    };
    const bool wide = context.environment().isWide;
    View header = SectionLabel("Locker");
    header.padding(Edges::top, 24).padding(Edges::horizontal, wide ? 0 : 4);
    View group = InsetGroup({codeRow(section), RowDivider(16), actionRow(section)});
    group.padding(Edges::horizontal, wide ? 0 : 20);
    View note =
        Text(
            "Protected with Touch ID or your Mac password. Stored encrypted in your account, never shown to anyone else.")
            .font(Font::system(TextStyle::footnote))
            .foregroundStyle(Theme::mutedColor());
    note.frame({.maxWidth = infinity, .alignment = Alignment::leading()})
        .padding(Edges::horizontal, wide ? 4 : 24)
        .padding(Edges::top, 8);
    View stack = VStack(0, HorizontalAlignment::leading, {std::move(header), std::move(group), std::move(note)});
    stack
        .onAppear([section] {
          // The state starts as false, so the stored flag is loaded here, which needs no prompt.
          if (const std::shared_ptr<AppModel> live = section.model())
            section.hasCode.set(Defaults::standard().boolean(lockerFlagKey(*live)));
        })
        .onChange(context.environment().scenePhase,
                  [section](const ScenePhase&, const ScenePhase& phase) {
                    // Any phase other than active masks the code, even before its 20 s are over.
                    if (phase != ScenePhase::active) section.hide();
                  })
        .onDisappear([section] { section.hide(); })
        .alert("Locker code", section.editing.binding(),
               {DialogButton{"Save", DialogButton::Role::standard, [section] { start(saveCode, section); }},
                DialogButton{"Cancel", DialogButton::Role::cancel, [draft = section.draft] { draft.set(""); }}},
               "Type the code of your locker.",
               AlertField{.placeholder = "Code", .text = section.draft.binding(), .secure = true})
        .confirmationDialog(
            "Remove locker code?", section.confirmRemove.binding(),
            {DialogButton{"Remove", DialogButton::Role::destructive, [section] { start(removeCode, section); }},
             DialogButton{"Cancel", DialogButton::Role::cancel, [] {}}},
            "It is deleted from this phone and from your account.");
    return stack;
  });
}

}  // namespace quorvel
