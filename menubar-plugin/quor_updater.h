#pragma once
// The plug-in's software updates: the updater starts only for an installed copy of the
// app (its bundle under one of the install prefixes, or under the user's home followed
// by one) while the standard default "QuorvelDemo" is not true; then the status menu
// offers "Check for Updates…" whenever a check can start, and the app's own command
// ("QuorCheckForUpdates") runs one. Main thread, but for `check`.
//
//   QuorUpdater::shared()->start();
//   if (QuorUpdater::shared()->canCheck()) addCheckItem();

#include <memory>
#include <string>
#include <vector>

#include "platform/update/updater_controller.h"

namespace quorvel {

class QuorUpdater : public std::enable_shared_from_this<QuorUpdater> {
public:
  // Where the gate looks; production reads the main bundle, the home folder and the install prefixes.
  struct Gate {
    std::string bundlePath;
    std::string home;
    std::vector<std::string> prefixes;
  };
  static Gate currentGate();

  // The one updater, made on first use and kept for the process.
  static const std::shared_ptr<QuorUpdater>& shared();

  // Starts the updater once, when the gate allows.
  void start(const Gate& gate = currentGate());
  bool canCheck() const;
  // Brings the app forward and starts a user-initiated check. Any thread.
  void check();

  bool isRunning() const { return controller != nullptr; }

private:
  std::unique_ptr<UpdaterController> controller;
};

}  // namespace quorvel
