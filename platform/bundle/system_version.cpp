/*
 * Holds the version in one process-wide int, read and written without a lock.
 */
#include "platform/bundle/system_version.h"

namespace quorvel {

namespace {

int majorVersion = 26;

}  // namespace

int systemMajorVersion() { return majorVersion; }

void setSystemMajorVersion(int version) { majorVersion = version; }

}  // namespace quorvel
