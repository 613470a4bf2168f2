/*
 * Shows the damage image and hides it again by a timer after _showTime.
 */
#include "Battle/ScreenDamageIndicator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Observable.h"

void ScreenDamageIndicator::SetShown(bool shown) {
    if (auto* image = _damageIndication.Get()) image->gameObject().SetActive(shown);
}

void ScreenDamageIndicator::PlayDamageIndication() {
    // Drops the earlier hit's timer, which would otherwise end this flash early.
    _disposable.Dispose();
    SetShown(true);
    // Through the handle, a late tick finds null once the component is gone.
    engine::Handle<ScreenDamageIndicator> self(this);
    _disposable = engine::Observable::Timer(_showTime).Subscribe([self](int64_t) {
        if (ScreenDamageIndicator* s = self.Get()) s->SetShown(false);
    });
    _disposable.AddTo(*this);
}

void ScreenDamageIndicator::OnDestroy() { _disposable.Dispose(); }
