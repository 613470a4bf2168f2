#pragma once
// A group of disposables ended together. Disposing the group twice is harmless; a disposable added
// to a disposed group is ended at once. Clear ends what is held and keeps the group usable. The
// group ends what it holds when it is destroyed, so a component holding one as a field cannot be
// called back after it is gone.
#include <vector>

#include "engine/core/Disposable.h"

namespace engine {

class CompositeDisposable final : public IDisposable {
public:
    CompositeDisposable() = default;
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;
    ~CompositeDisposable() override;

    void Add(Disposable disposable);
    void Clear();
    void Dispose() override;
    bool IsDisposed() const override { return _disposed; }
    // Held disposables that have not ended yet.
    size_t Count() const;

private:
    void DropEnded();

    std::vector<Disposable> _items;
    bool _disposed = false;
};

}  // namespace engine
