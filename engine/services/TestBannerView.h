#pragma once
// Draws the local service's banner: a full-width "TEST BANNER" strip at the top or the bottom of
// the screen, above the game's canvases, while the banner is shown.
#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/services/BannerPosition.h"

namespace engine {
class Scene;
class GameObject;
namespace ui {
class RectTransform;
}

class TestBannerView : public Component {
public:
    static constexpr const char* ObjectName = "TestBanner";
    static constexpr const char* Label = "TEST BANNER";
    static constexpr int SortingOrder = 31000;
    static constexpr float Height = 50.0f;

    static TestBannerView* Build(Scene& scene, const Color& background);
    void Show(bool visible, BannerPosition position);

private:
    Handle<GameObject> _strip;
};

}  // namespace engine
