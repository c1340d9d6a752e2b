// The smallest plug-in for the loader's tests: a principal class that does nothing.
#include "platform/bundle/plug_in.h"

namespace {

class Quiet final : public quorvel::PlugInObject {};

}  // namespace

extern "C" std::unique_ptr<quorvel::PlugInObject> quorvel_principal_class() { return std::make_unique<Quiet>(); }
