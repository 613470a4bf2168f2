#pragma once
// The attribution service of the desktop build: starting it only says so in the log.
#include "engine/services/IAttributionService.h"

namespace engine {

class LocalAttributionService : public IAttributionService {
public:
    void Start() override;
    bool Started() const override { return _started; }

private:
    bool _started = false;
};

}  // namespace engine
