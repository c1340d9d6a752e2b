#pragma once
// The major version of the platform this process behaves as (a setting of the programs,
// default 26), for the behaviour that the system's version decides outside the views:
// controls exist, and are reloaded, only from version 26 on.
//
//   if (systemMajorVersion() >= 26) ControlCenter::shared().reloadAllControls();

namespace quorvel {

int systemMajorVersion();
// Set once at start, before any other thread runs.
void setSystemMajorVersion(int version);

}  // namespace quorvel
