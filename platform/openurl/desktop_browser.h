#pragma once
// Opening a web address in the desktop's own browser, for when no page of the app is
// there to open it (a new app window asked for from outside the page): xdg-open, where
// the desktop has it. Whether a browser comes up is not reported.
//
//   openInDesktopBrowser(host.address());

#include <string>

namespace quorvel {

void openInDesktopBrowser(const std::string& url);

}  // namespace quorvel
