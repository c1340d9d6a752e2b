#pragma once
// The search-and-pick list of schools: a search field over a scrolling list of the
// schools matched to the user's address ("Matches your email", hidden while searching),
// the directory's schools or the search results under pinned letter headers, and the
// closing row "My school isn't listed". The picker keeps only its search text and focus;
// a tapped school goes to `onPick` and the caller passes the new `selected` back in.
// Reads the app model's school directory from the environment.
//
//   SchoolPicker{.selected = slug, .suggested = model.schools.schoolsForEmail(email),
//                .headerBackground = Theme::backgroundColor(), .onPick = pick, .onNotListed = ask}.body()

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/school_info.h"
#include "platform/ui/view/views.h"

namespace quorvel {

struct SchoolPicker {
  std::optional<std::string> selected;
  std::vector<SchoolInfo> suggested;
  Fill headerBackground;
  std::function<void(const SchoolInfo&)> onPick;
  std::function<void()> onNotListed;
  std::optional<View> bottomBar{};

  View body() const;
};

// The soft bottom scroll-edge effect from system version 26 on; the list unchanged before.
View softBottomScrollEdge(View list, int systemVersion);

}  // namespace quorvel
