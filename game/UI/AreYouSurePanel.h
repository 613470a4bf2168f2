/*
 * Declares a popup whose owner first hands over the widgets with SetWidgets, then the question and
 * the actions with Init.
 */
#pragma once
// The generic yes/no confirmation popup.
#include <functional>
#include <string>

#include "UI/IPopup.h"
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class AreYouSurePanel : public engine::Component, public IPopup {
public:
    using Action = std::function<void()>;

    // Scene data.
    void SetWidgets(engine::ui::Text* description, engine::ui::Button* yes, engine::ui::Button* no);

    // Either action may be empty.
    void Init(const std::string& description, Action yesAction, Action noAction);

    engine::Event<>& OnClose() override { return _onClose; }
    // Nothing is left to do on opening, as Init has already set the text and the listeners.
    void Activate() override {}
    // Also the way to close without an answer: neither action runs, but OnClose is still raised.
    void DestroyPopup() override;

private:
    void ClickedYes(const Action& action);
    void ClickedNo(const Action& action);

    engine::Handle<engine::ui::Text> _description;
    engine::Handle<engine::ui::Button> yesButton, noButton;
    engine::Event<> _onClose;
};
