#pragma once
// The rows of the profile's "Account" section (about you, the school, blocked users)
// and of its "About" section (the tutorial again, feedback by mail, the support and
// legal pages, the app's version). Each row opens a sheet, resets the tutorial's flags
// or hands an address to `openURL`; none edits data in place.
//
//   InsetGroup(AccountSettings(model));
//   InsetGroup(AboutSettings(model, context.environment().openURL));

#include <functional>
#include <string>

#include "app/model/app_model.h"
#include "platform/ui/view/views.h"

namespace quorvel {

// "mailto:" and the feedback address (a build setting), with the subject already encoded.
std::string feedbackMailURL();
// The bundle's version, "1.0" when it has none.
std::string shownVersion();

Views AccountSettings(AppModel& model);
Views AboutSettings(AppModel& model, std::function<void(const std::string&)> openURL);

}  // namespace quorvel
