#pragma once
namespace engine {
class Transform;
}

// A pickup the player character's sucker can pull in.
class ICollectible {
public:
    virtual ~ICollectible() = default;
    virtual void SuckObject(engine::Transform* playerTransform) = 0;
    virtual void Collect() = 0;
};
