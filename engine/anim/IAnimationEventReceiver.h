#pragma once
// A component that hears the animation events of the animator on its object.
namespace engine {

struct AnimationEvent;

class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& event) = 0;
};

}  // namespace engine
