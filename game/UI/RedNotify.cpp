/*
 * Switches a badge object on with a number or off again; SetBadge must have handed in the badge
 * first, or Show just logs an error.
 */
#include "UI/RedNotify.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void RedNotify::SetBadge(engine::GameObject* badge, engine::ui::Text* count) {
    _redNotify = badge;
    _text = count;
}

void RedNotify::Show(int value) {
    engine::GameObject* badge = _redNotify.Get();
    if (!badge) {
        engine::Log::Error("RedNotify.Show: the badge object of \"{0}\" is missing.", gameObject().Path());
        return;
    }
    badge->SetActive(true);
    // A missing text is tolerated: the badge still appears, with its number unchanged.
    if (engine::ui::Text* t = _text.Get()) t->SetText(std::to_string(value));
}

void RedNotify::Hide() {
    if (engine::GameObject* badge = _redNotify.Get()) badge->SetActive(false);
}

bool RedNotify::IsActive() const {
    engine::GameObject* badge = _redNotify.Get();
    return badge && badge->ActiveSelf();
}
