#pragma once
// The reactive streams in one include: disposables and their groups, frame streams, timers,
// intervals and reactive properties.
#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/IObservable.h"
#include "engine/core/Observable.h"
#include "engine/core/ReactiveProperty.h"
#include "engine/core/ScopedDisposable.h"
