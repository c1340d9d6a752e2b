/*
 * Keeps one process-wide sender, empty until `setURLOpener` fills it, and hands addresses to it;
 * while it is empty `openURL` returns false.
 */
#include "platform/openurl/url_opener.h"

namespace quorvel {

namespace {

std::function<void(const std::string&)>& installedSender() {
  static std::function<void(const std::string&)> sender;
  return sender;
}

}  // namespace

void setURLOpener(std::function<void(const std::string& url)> sender) { installedSender() = std::move(sender); }

bool openURL(const std::string& url) {
  if (!installedSender()) return false;
  installedSender()(url);
  return true;
}

}  // namespace quorvel
