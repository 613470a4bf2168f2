#pragma once
// Line commands that drive a running game, from a file or standard input. Answers go to stdout,
// one JSON value per line; a command that cannot run answers {"error": "..."} and makes the run
// exit with 1. PATH is an object path as the tree shows it (Canvas/Lobby/LobbyCanvas/...).
// Screen points and deltas are window pixels, origin bottom-left (y grows upward).
//   frames N                 advance N frames
//   tree                     dump the object tree (names, active flags, components)
//   save KEY                 print the cached save value under KEY
//   tap PATH                 tap the widget's centre; "hit" tells whether the tap reaches it
//   hold PATH FRAMES         press the widget's centre, hold for FRAMES frames, release
//   drag PATH DX DY FRAMES   press the widget's centre and move by (DX, DY) over FRAMES frames
//   press PATH               press the widget's centre and keep holding it
//   release                  lift the press made by press, where it was made
//   text PATH                answer {"text": ...} with the text of the label at PATH
//   timing                   frames drawn and their average cost since the last timing command
//                            (a window run with GAME_FRAME_TIMING set)
//   joystick X Z FRAMES      hold the active joystick at (X, Z), each in [-1, 1], for FRAMES frames
//   tappable                 the widgets a tap reaches now: kind, path, screen rect, value
//   inspect PATH             the object's components, each with the state it describes of itself
//   hit PATH DAMAGE          deal DAMAGE to the object's (or its first descendant's) damage target
//   screenshot FILE          write the last drawn frame as PNG (not in a --headless run, which
//                            draws nothing; SDL_VIDEODRIVER=offscreen renders without a display)
//   quit                     stop
// tap, hold, drag and joystick play their input out: they advance frames until it is done and
// answer with the frame count reached.
#include <functional>

#include <glm/glm.hpp>
#include <iosfwd>
#include <memory>
#include <string>

class GameHost;
class StandInBullet;

class AutomationDriver {
public:
    AutomationDriver(GameHost& host, std::ostream& out);
    ~AutomationDriver();
    // Runs one command; false when the driver should stop.
    bool Execute(const std::string& line);
    // Runs every line of the stream; returns the exit code.
    int Run(std::istream& in);
    // Runs the script named by the options: a file, or "-" for standard input. Exit code 2 when
    // the file cannot be read.
    int RunScript(const std::string& script);
    int FramesRun() const { return _frames; }
    // Called before each frame the driver advances (a window shows the last frame and reads its
    // events here, so the last drawn frame stays readable for a screenshot).
    void SetBeforeFrame(std::function<void()> hook) { _beforeFrame = std::move(hook); }
    // What the timing command answers: frames timed and their average since the last call
    // (a window run with GAME_FRAME_TIMING sets it).
    struct FrameTiming {
        int frames = 0;
        double averageMs = 0.0;
        // CPU time of the whole process (software GL threads included) and of the main thread,
        // a frame on average: what a frame costs even when other programs share the cores.
        double cpuMs = 0.0;
        double mainThreadMs = 0.0;
    };
    void SetFrameTiming(std::function<FrameTiming()> report) { _frameTiming = std::move(report); }

private:
    void Error(const std::string& message);
    void Step();
    // Advances frames until the scripted input has played out (at most limit frames).
    void PlayOut(int limit);
    GameHost& _host;
    std::ostream& _out;
    std::function<void()> _beforeFrame;
    std::function<FrameTiming()> _frameTiming;
    int _frames = 0;
    bool _failed = false;
    bool _pressed = false;  // a press command's pointer is down at _pressPoint
    glm::vec2 _pressPoint{0.0f};
    std::unique_ptr<StandInBullet> _bullet;  // what hit deals its damage with
};
