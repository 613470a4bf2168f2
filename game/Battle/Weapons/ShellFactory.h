#pragma once
// A fixed ring of reusable casings per weapon: casings lie where they fell until the ring comes
// round to them again, so at most that many of one weapon lie on the floor.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class Shell;

class ShellFactory : public engine::Component {
public:
    int _shellForce = 10;
    int _initialShellCount = 8;
    std::string _shellPrefab;  // the casing template

    int ShellForce() const { return _shellForce; }
    void Init(engine::Transform* shellParent);
    Shell* GetShell();
    void ReturnShellToPool(engine::GameObject& shell);
    // The ring, in order (for tests and the automation tree).
    std::vector<Shell*> Shells() const;

    void OnDestroy() override;

private:
    Shell* Create();
    engine::Handle<engine::GameObject> _shellParent;
    std::vector<engine::Handle<Shell>> _shellList;
    int _currentShellIndex = 0;
};
