#pragma once
// Opening a web address in the user's browser from code that is not a view (after an
// awaited call, where the page can no longer open a window by itself): the address goes
// to the page as a page command. The host installs the sender of its page; tests install
// one that records.
//
//   setURLOpener([&](const std::string& url) { session.openInBrowser(url); });
//   openURL("https://cantina.example/fast");

#include <functional>
#include <string>

namespace quorvel {

// Replaces the sender; an empty one drops the addresses.
void setURLOpener(std::function<void(const std::string& url)> sender);

// Whether a sender took it; the page's own answer is not waited for. Main queue.
bool openURL(const std::string& url);

}  // namespace quorvel
