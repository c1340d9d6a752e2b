#pragma once
// The software updater behind the menu-bar plug-in's "Check for Updates…": a check
// reads the update feed (an http:// address answering {"version": "1.2.0", "url": …})
// on a thread of its own and shows the answer in a desktop message box: up to date, a
// newer version with its link, or why the check failed. It downloads and runs nothing:
// updates come through the desktop's own package manager.
//
// Settings, from the environment so that the app and a plug-in it loads read the same:
// QUORVEL_UPDATE_FEED (the feed; without it no check is possible) and
// QUORVEL_INSTALL_PREFIXES (colon-separated folders an installed copy lives under;
// default "/Applications/").
//
//   UpdaterController controller;          // the updater starts with it
//   if (controller.canCheckForUpdates()) controller.checkForUpdates();

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvel {

struct UpdateFeedEntry {
  std::string version;
  std::string url;
};

// "1.10.0" is newer than "1.9.2": dotted numbers compared part by part, a missing part counting 0.
bool isNewerVersion(const std::string& candidate, const std::string& current);

// The feed's answer, or why it cannot be read ("the update feed answered 404").
struct UpdateFeedReply {
  std::optional<UpdateFeedEntry> entry;
  std::string problem;
};
UpdateFeedReply parseUpdateFeed(int status, const std::string& body);

// The folders an installed copy lives under, from QUORVEL_INSTALL_PREFIXES.
std::vector<std::string> installPrefixes();
// Whether `bundlePath` is an installed copy: it begins with one of `prefixes`, or with
// `home` followed by one. Plain, case-sensitive prefix tests.
bool isInstalledCopy(const std::string& bundlePath, const std::string& home, const std::vector<std::string>& prefixes);

class UpdaterController {
public:
  // The updater starts at once; `feedURL` empty means QUORVEL_UPDATE_FEED.
  explicit UpdaterController(std::string feedURL = {});
  ~UpdaterController();

  // Whether a check can start now: a feed is set and no check is running.
  bool canCheckForUpdates() const;
  // Starts a check; its answer shows in a message box on the main thread.
  void checkForUpdates();

private:
  struct State;
  std::shared_ptr<State> state;
};

}  // namespace quorvel
