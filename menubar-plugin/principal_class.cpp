// The plug-in's entry: the factory the app's loader looks up, making the one principal-class
// instance, which starts itself.
#include "menubar-plugin/quor_orrelink.h"
#include "platform/bundle/plug_in.h"

namespace {

class OrrelinkPlugIn final : public quorvel::PlugInObject {
public:
  std::shared_ptr<quorvel::QuorOrrelink> instance = quorvel::QuorOrrelink::create();
};

}  // namespace

extern "C" std::unique_ptr<quorvel::PlugInObject> quorvel_principal_class() {
  return std::make_unique<OrrelinkPlugIn>();
}
