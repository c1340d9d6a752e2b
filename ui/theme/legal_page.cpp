/*
 * Builds the web address of a legal page from the site's base address, a language prefix and the
 * page's own path segment.
 */
#include "ui/theme/legal_page.h"

#include "platform/time/device_settings.h"

namespace quorvel {

std::string_view pathSegment(LegalPage page) {
  switch (page) {
    case LegalPage::privacy: return "privacy";
    case LegalPage::terms: return "terms";
    case LegalPage::support: return "support";
    case LegalPage::deleteAccount: return "delete-account";
    case LegalPage::cookies: return "cookies";
    case LegalPage::legalNotice: return "legal-notice";
  }
  return "privacy";
}

std::string legalPageURL(LegalPage page) {
  const std::vector<std::string> languages = preferredLanguages();
  // The emptiness test comes first because front() on an empty vector is undefined. The match is
  // case-sensitive, so "PT-pt" gets "/en".
  const bool portuguese = !languages.empty() && languages.front().starts_with("pt");
  return std::string(QUORVEL_LEGAL_SITE_URL) + (portuguese ? "" : "/en") + "/" + std::string(pathSegment(page));
}

}  // namespace quorvel
