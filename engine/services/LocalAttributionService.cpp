/*
 * Marks the service as started and logs that once, however often Start is called.
 */
#include "engine/services/LocalAttributionService.h"

#include "engine/core/Log.h"

namespace engine {

void LocalAttributionService::Start() {
    if (_started) return;
    _started = true;
    Log::Info("Local attribution: nothing is sent anywhere.");
}

}  // namespace engine
