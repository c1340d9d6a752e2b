/*
 * Emits the explicit template instantiations that the header declares extern.
 */
#include "platform/foundation/json.h"

QUORVEL_JSON_INSTANCES(template)
