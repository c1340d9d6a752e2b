#pragma once
// The app's menu commands in the page. A desktop (wide) window shows them in a menu bar
// above the app, one menu per group, each item with its enabled state and, where the
// browser passes the chord to the page, the chord beside its title ("Ctrl+Shift+B"). The
// chords the page gets go to `AppCommands::handleKey` in every window, wide or compact;
// the ones the browser keeps (Control-N, Control-Shift-N, Control-1 to 9) are reached
// from the menu only.
//
//   View window = RootView();
//   window.padding(Edges::top, menuBarHeight).overlay(AppCommandMenuBar(model), Alignment::top());
//   window = withAppCommandKeys(std::move(window), model);

#include <string>

#include "app/model/app_commands.h"
#include "app/model/app_model.h"
#include "platform/ui/view/view.h"

namespace quorvel {

// The page's name of a chord, as its key handler writes it: "cmd+shift+b".
std::string shortcutName(const KeyChord& chord);
// The chord as a Linux menu writes it: "Ctrl+Shift+B".
std::string chordText(const KeyChord& chord);

inline constexpr double menuBarHeight = 28;
// `menuBarHeight` tall, across the width it is given.
View AppCommandMenuBar(AppModel& model);
// Wraps `content` in one layer per chord the page gets, each passing its key to `handleKey`.
View withAppCommandKeys(View content, AppModel& model);

}  // namespace quorvel
