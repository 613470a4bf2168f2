#include "engine/core/CompositeDisposable.h"

#include <algorithm>

namespace engine {

CompositeDisposable::~CompositeDisposable() { Dispose(); }

void CompositeDisposable::Add(Disposable disposable) {
    if (_disposed) {
        disposable.Dispose();
        return;
    }
    if (!disposable.State() || disposable.State()->disposed) return;
    // A long-lived group collects finished timers; drop them now and then.
    if (_items.size() >= 16 && (_items.size() & (_items.size() - 1)) == 0) DropEnded();
    _items.push_back(std::move(disposable));
}

void CompositeDisposable::DropEnded() {
    _items.erase(std::remove_if(_items.begin(), _items.end(),
                                [](const Disposable& d) { return !d.State() || d.State()->disposed; }),
                 _items.end());
}

void CompositeDisposable::Clear() {
    // Disposing may add to this group again; those stay held.
    std::vector<Disposable> items;
    items.swap(_items);
    for (Disposable& d : items) d.Dispose();
    // Keep the buffer for the next adds (a state's tick group is cleared at every change).
    items.clear();
    if (_items.empty()) _items.swap(items);
}

void CompositeDisposable::Dispose() {
    if (_disposed) return;
    _disposed = true;
    Clear();
}

size_t CompositeDisposable::Count() const {
    return size_t(std::count_if(_items.begin(), _items.end(), [](const Disposable& d) { return !d.IsDisposed(); }));
}

}  // namespace engine
