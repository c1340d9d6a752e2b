#pragma once
// The menu commands of the app's window: a new class and a new event, the plug-in's
// check for updates, the settings, one item per tab, the feed, the student card and a
// refresh. The shell shows them in the page's menu and passes on the key chords the
// browser lets the page have; "command" is the Control key on Linux. The browser keeps
// Control-N, Control-Shift-N and Control-1 to Control-9 for its own windows and tabs, so
// "New Class", "New Event" and the "Go" items are reached from the menu only
// (`pageGetsKey` false). Every command but "Check for Updates…" is disabled until
// onboarding is finished.
//
//   AppCommands commands{model};
//   for (const AppCommand& command : commands.commands()) menu.add(command.title, command.enabled);
//   commands.handleKey({.key = "r", .command = true});

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvel {

class AppModel;

// Posted for the menu-bar plug-in, with no payload; nobody answers.
inline constexpr const char* checkForUpdatesNotification = "QuorCheckForUpdates";

struct KeyChord {
  std::string key;  // a lower-case character
  bool command = false;
  bool shift = false;
  friend bool operator==(const KeyChord&, const KeyChord&) = default;
};

struct AppCommand {
  std::string menu;  // "File", "App", "Go", "View"
  std::string title;
  std::optional<KeyChord> key;
  bool pageGetsKey = false;  // the browser passes the chord to the page
  bool enabled = false;
  std::function<void()> perform;
  bool dividerBefore = false;  // the menu sets it apart from the items above
};

class AppCommands {
public:
  explicit AppCommands(std::shared_ptr<AppModel> model) : model(std::move(model)) {}

  // In their declared order; the enabled state read as an observer reads it.
  std::vector<AppCommand> commands() const;
  // Performs the enabled command the page may have the chord of; whether one was.
  bool handleKey(const KeyChord& chord) const;

private:
  std::shared_ptr<AppModel> model;
};

}  // namespace quorvel
