/*
 * Builds the ad's object tree once, then copies the state of the TestAdScreen into it on every
 * update. Presses go the other way: a button's listener calls the view, which forwards to the
 * screen if it still exists. The view holds the screen weakly and decides nothing about rewards
 * itself. Closing the screen does not remove the tree here; Build returns its root to the caller.
 */
#include "engine/services/TestAdScreenView.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
// Makes a child of parent placed by anchor, size and offset. The parent is dereferenced, so it
// must not be null.
GameObject* Node(Scene& s, const char* name, GameObject* parent, glm::vec2 anchor, glm::vec2 size, glm::vec2 pos) {
    GameObject* o = s.CreateGameObject(name, &parent->transform());
    o->AddComponent<ui::RectTransform>()->Place(anchor, size, pos);
    return o;
}

// The text gets a child object stretched over its parent, so the parent's rectangle decides where
// it is drawn. The returned Text lets the caller change it later.
ui::Text* Label(Scene& s, GameObject* parent, const std::string& text, float size, bool bold = false) {
    GameObject* o = s.CreateGameObject("Label", &parent->transform());
    o->AddComponent<ui::RectTransform>()->Stretch();
    auto* t = o->AddComponent<ui::Text>(text, size);
    t->bold = bold;
    return t;
}

// The background image and the Button share one object, with the caption as a child. Listeners are
// left to the caller.
ui::Button* MakeButton(Scene& s, const char* name, GameObject* parent, glm::vec2 anchor, glm::vec2 size, glm::vec2 pos,
                       const Color& color, const std::string& label) {
    GameObject* o = Node(s, name, parent, anchor, size, pos);
    o->AddComponent<ui::Image>(ui::SpriteRef{}, color);
    Label(s, o, label, 28.0f, true);
    return o->AddComponent<ui::Button>();
}
}  // namespace

GameObject* TestAdScreenView::Build(Scene& scene, std::weak_ptr<TestAdScreen> screen) {
    // Done before the new canvas exists, so a press begun on the game's widgets does not carry on
    // beneath the ad.
    if (ui::EventSystem* events = ui::EventSystem::Find(scene)) events->CancelAll();
    TestAdScreenView* view = nullptr;
    GameObject* root = scene.Build([&](Scene& s, Transform*) {
        GameObject* o = s.CreateGameObject(ObjectName);
        o->AddComponent<ui::RectTransform>();
        o->AddComponent<ui::Canvas>()->SetSortingOrder(SortingOrder);
        // The backdrop takes every tap that is not on one of the two buttons.
        GameObject* backdrop = s.CreateGameObject("Backdrop", &o->transform());
        backdrop->AddComponent<ui::RectTransform>()->Stretch();
        backdrop->AddComponent<ui::Image>(ui::SpriteRef{}, Color(0.06f, 0.06f, 0.09f, 1.0f));

        GameObject* title = Node(s, "Title", o, {0.5f, 0.5f}, {480.0f, 90.0f}, {0.0f, 220.0f});
        Label(s, title, TestAdScreen::Title, 64.0f, true);
        std::string placement;
        // The placement is read once, here; unlike the countdown it is not refreshed, so a later
        // Open with another placement needs a new view.
        if (auto sc = screen.lock()) placement = sc->Placement();
        GameObject* where = Node(s, "Placement", o, {0.5f, 0.5f}, {480.0f, 40.0f}, {0.0f, 150.0f});
        Label(s, where, placement, 24.0f);
        GameObject* countdown = Node(s, "Countdown", o, {0.5f, 0.5f}, {480.0f, 50.0f}, {0.0f, 40.0f});

        view = o->AddComponent<TestAdScreenView>();
        // The screen and both widget references are set before the Refresh below, which reads all
        // of them.
        view->_screen = screen;
        view->_countdown = Label(s, countdown, "", 32.0f);
        view->_finish = MakeButton(s, "Finish", o, {0.5f, 0.5f}, {300.0f, 90.0f}, {0.0f, -120.0f},
                                   Color(0.25f, 0.65f, 0.25f, 1.0f), "Get reward");
        ui::Button* close = MakeButton(s, "Close", o, {1.0f, 1.0f}, {70.0f, 70.0f}, {-50.0f, -50.0f},
                                       Color(0.35f, 0.35f, 0.4f, 1.0f), "X");
        // The listeners capture a handle instead of the raw pointer, so a click arriving after the
        // view is destroyed does nothing.
        Handle<TestAdScreenView> self(view);
        view->_finish->onClick.AddListener([self] {
            if (auto* v = self.Get()) v->OnFinish();
        });
        close->onClick.AddListener([self] {
            if (auto* v = self.Get()) v->OnClose();
        });
        // Filled in at once, so the countdown text and the finish button are right before the
        // first Update.
        view->Refresh();
        return o;
    });
    return root;
}

void TestAdScreenView::Update() { Refresh(); }

void TestAdScreenView::Refresh() {
    auto screen = _screen.lock();
    // An expired screen is treated like a hidden one: empty text and a disabled finish button.
    if (ui::Text* text = _countdown.Get()) text->SetText(screen ? screen->CountdownText() : "");
    if (ui::Button* finish = _finish.Get())
        finish->SetInteractable(screen && screen->GetState() == TestAdScreen::State::Finishable);
}

void TestAdScreenView::OnFinish() {
    // The lock holds the screen alive through the press, even if the closing callback drops its
    // owner's reference. PressFinish checks the state again, so a click that comes too early earns
    // nothing.
    if (auto screen = _screen.lock()) screen->PressFinish();
}

void TestAdScreenView::OnClose() {
    if (auto screen = _screen.lock()) screen->PressClose();
}

}  // namespace engine
