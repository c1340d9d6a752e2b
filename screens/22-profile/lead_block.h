#pragma once
// The default leads of one kind of item under its reminder switch: the lead editor on
// that kind's list of the effective reminder defaults (at least one lead), then a
// footnote. The first edit stores all four lists in the profile, the others as they
// were in effect.
//
//   LeadBlock(model.profile, &ReminderDefaults::events, "Before every event. ...")

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/view/views.h"
#include "stores/profile_store.h"

namespace quorvel {

using LeadKind = std::vector<std::int64_t> ReminderDefaults::*;

View LeadBlock(ProfileStore& profile, LeadKind kind, std::string footnote);

}  // namespace quorvel
