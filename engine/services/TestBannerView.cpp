/*
 * Build makes a canvas with one coloured strip and its label, and Show later docks that strip to
 * an edge and switches it on or off. The view sits on the canvas object and keeps only a handle to
 * the strip, so hiding the banner leaves the view itself active. Every Show call sets the whole
 * placement again, so the position may change between calls.
 */
#include "engine/services/TestBannerView.h"

#include "engine/core/Scene.h"
#include "engine/render/Color.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

TestBannerView* TestBannerView::Build(Scene& scene, const Color& background) {
    TestBannerView* view = nullptr;
    scene.Build([&](Scene& s, Transform*) {
        GameObject* o = s.CreateGameObject(ObjectName);
        o->AddComponent<ui::RectTransform>();
        o->AddComponent<ui::Canvas>()->SetSortingOrder(SortingOrder);
        GameObject* strip = s.CreateGameObject("Strip", &o->transform());
        strip->AddComponent<ui::RectTransform>();
        // A clear background setting still needs a visible strip.
        Color fill = background.a > 0.0f ? background : Color(0.15f, 0.15f, 0.18f, 1.0f);
        strip->AddComponent<ui::Image>(ui::SpriteRef{}, fill);
        GameObject* label = s.CreateGameObject("Label", &strip->transform());
        label->AddComponent<ui::RectTransform>()->Stretch();
        label->AddComponent<ui::Text>(Label, 22.0f);
        // Built hidden; nothing is seen until Show is called with true.
        strip->SetActive(false);
        view = o->AddComponent<TestBannerView>();
        view->_strip = strip;
        return o;
    });
    return view;
}

void TestBannerView::Show(bool visible, BannerPosition position) {
    GameObject* strip = _strip.Get();
    if (!strip) return;
    // Only top against not top matters: the strip spans the full width, so left, centre and right
    // give the same result, and any other position docks at the bottom.
    bool top = position == BannerPosition::TopLeft || position == BannerPosition::TopCenter || position == BannerPosition::TopRight;
    if (auto* rt = strip->GetComponent<ui::RectTransform>()) {
        // Anchors spanning x from 0 to 1 with a width delta of 0 make the strip as wide as its
        // parent. At the top, anchor and pivot y are both 1, so its 50 units hang down from the
        // edge; at the bottom both are 0 and it grows upward.
        rt->SetAnchors({0.0f, top ? 1.0f : 0.0f}, {1.0f, top ? 1.0f : 0.0f});
        rt->SetPivot({0.5f, top ? 1.0f : 0.0f});
        rt->SetSizeDelta({0.0f, Height});
        rt->SetAnchoredPosition({0.0f, 0.0f});
    }
    strip->SetActive(visible);
}

}  // namespace engine
