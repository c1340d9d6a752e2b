#pragma once
// The legal pages of the product web site, in the user's language: Portuguese when
// the first preferred language is Portuguese (of any country), English otherwise. The
// site's base address is a build setting.
//
//   std::string terms = legalPageURL(LegalPage::terms);   // "<site>/en/terms"

#include <string>
#include <string_view>

namespace quorvel {

enum class LegalPage { privacy, terms, support, deleteAccount, cookies, legalNotice };

std::string_view pathSegment(LegalPage page);

// The base address, then "/en" unless the first preferred language begins with "pt",
// then "/" and the page's path segment.
std::string legalPageURL(LegalPage page);

}  // namespace quorvel
