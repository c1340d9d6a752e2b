/*
 * Joins the shared push relay connection with this device's token and leaves it again; joining
 * without a token or a signed-in user does nothing, so it takes another call once both are there.
 */
#include "app/model/app_model.h"

#include "backend/auth_service.h"
#include "backend/backend_client.h"
#include "platform/push/push_relay_client.h"
#include "platform/push/push_relay_connection.h"

namespace quorvel {

void AppModel::connectPushRelay() {
  const std::optional<std::string> token = pushToken.get();
  if (!token || !isSignedIn()) return;
  const BackendConfiguration& backend = auth.client().connection().configuration();
  PushRelayConnection::shared().join(pushRelayURL(backend.projectURL), backend.publishableKey, *token);
}

void AppModel::disconnectPushRelay() { PushRelayConnection::shared().leave(); }

}  // namespace quorvel
