#pragma once
// The way a widget proposes meeting at a time the student and some friends are all
// free: the "quorvel://do/propose" link that the app's router opens on the meet sheet
// with the friends, the weekday and the start filled in, and the accent capsule that
// opens it.
//
//   const Url link = proposeLink(entry, friends, /*day=*/1, /*minute=*/870);   //
//   …?friends=a1,b2&day=Thursday&time=14:30 WProposeButton(link)

#include <vector>

#include "model/account.h"
#include "platform/ui/view/views.h"
#include "platform/url/url.h"
#include "widgets/data/quor_entry.h"

namespace quorvel {

// `day` days after the entry's selected day at `minute`. The link names the weekday in
// fixed English, not the date, and the friends' ids in the order given, none dropped.
Url proposeLink(const QuorEntry& entry, const std::vector<Account>& friends, int day, int minute);

// As wide as its text, in the accent.
View WProposeButton(const Url& url);

}  // namespace quorvel
