#pragma once
// The attribution service: the game only starts it.

namespace engine {

class IAttributionService {
public:
    virtual ~IAttributionService() = default;
    virtual void Start() = 0;
    virtual bool Started() const = 0;
};

}  // namespace engine
