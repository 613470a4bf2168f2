/*
 * Answers the movement interface from a joystick widget, with one active flag that gates both the
 * vector and the highlights.
 */
#pragma once
// The on-screen joystick as the player's controls: its two axes and four direction highlights.
#include <array>
#include <string>

#include "Battle/Player/IPlayerControls.h"
#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"

class TouchControls : public engine::Component, public IPlayerControls {
public:
    engine::Handle<engine::ui::Canvas> _canvas;
    engine::Handle<engine::ui::Joystick> _joystick;
    // Indexed by quadrant: front-right, back-right, back-left, front-left. Code that fills the
    // array must keep this order.
    std::array<engine::Handle<engine::ui::Image>, 4> _movesJoystics{};
    std::string _horizontalAxis = "Horizontal";
    std::string _verticalAxis = "Vertical";

    glm::vec3 GetMoveVector() override;
    bool IsControls(const glm::vec3& moveVector) override;
    void Enable() override;
    void Disable() override;

    bool IsActive() const { return _active; }
    int LastDirectionJoystick() const { return _lastDirectionJoystick; }

    void Start() override;

private:
    void DirectionMoves(const glm::vec3& moveVector, bool isControls);
    void SetWidgets(bool on);

    // The index of the lit highlight, or -1 for none; remembering it lets an unchanged direction
    // skip the switching.
    int _lastDirectionJoystick = -1;
    bool _active = false;
};
