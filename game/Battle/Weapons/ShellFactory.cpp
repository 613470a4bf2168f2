/*
 * Makes a weapon's casings ahead of time and hands them out in turn, so firing normally reuses an
 * old casing. Init fills the ring through Create, GetShell steps round it, and OnDestroy has the
 * remaining casings destroy themselves. The ring holds handles, so a casing destroyed elsewhere is
 * noticed and not followed.
 */
#include "Battle/Weapons/ShellFactory.h"

#include "Battle/Weapons/Shell.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

void ShellFactory::Init(engine::Transform* shellParent) {
    _shellParent = shellParent ? &shellParent->gameObject() : nullptr;
    _shellList.clear();
    _currentShellIndex = 0;
    for (int i = 0; i < _initialShellCount; ++i) {
        Shell* shell = Create();
        // The template would most likely fail the same way again, so the first failure ends the
        // loop and the ring stays shorter, perhaps empty.
        if (!shell) return;
        shell->Deactivate();
        _shellList.emplace_back(shell);
    }
}

Shell* ShellFactory::Create() {
    engine::GameObject* parentObject = _shellParent.Get();
    engine::Transform* parent = parentObject ? &parentObject->transform() : nullptr;
    engine::GameObject* go = GetScene().Instantiate(_shellPrefab, parent);
    Shell* shell = go ? go->GetComponent<Shell>() : nullptr;
    if (!shell) {
        engine::Log::Error("ShellFactory.Init: the casing template \"{0}\" of \"{1}\" makes no Shell.", _shellPrefab,
                           gameObject().Path());
        if (go) GetScene().Destroy(go);
    }
    return shell;
}

Shell* ShellFactory::GetShell() {
    if (!_shellList.empty()) {
        size_t index = size_t(_currentShellIndex) % _shellList.size();
        // Moves on before the handle is checked, so a slot that can't be refilled doesn't block
        // the next call. With eight casings, index 7 stores (7 + 1) % 8 = 0.
        _currentShellIndex = int((index + 1) % _shellList.size());
        if (Shell* shell = _shellList[index].Get()) return shell;
        // A casing destroyed from outside is replaced in its place in the ring.
        Shell* fresh = Create();
        if (fresh) _shellList[index] = fresh;
        return fresh;
    }
    engine::Log::Warning("Список гильз пуст. Создаем новую гильзу.");
    return Create();
}

void ShellFactory::ReturnShellToPool(engine::GameObject& shell) { shell.SetActive(false); }

std::vector<Shell*> ShellFactory::Shells() const {
    std::vector<Shell*> out;
    for (const auto& h : _shellList)
        if (Shell* s = h.Get()) out.push_back(s);
    return out;
}

void ShellFactory::OnDestroy() {
    for (auto& h : _shellList)
        if (Shell* s = h.Get()) s->SelfDestroy();
    _shellList.clear();
}
