#pragma once
// Line commands that drive a running game, from a file or standard input. Answers go to stdout,
// one JSON value per line.
//   frames N            advance N frames
//   tree                dump the object tree (names, active flags, components)
//   save KEY            print the cached save value under KEY
//   quit                stop
#include <iosfwd>
#include <string>

class GameHost;

class AutomationDriver {
public:
    AutomationDriver(GameHost& host, std::ostream& out) : _host(host), _out(out) {}
    // Runs one command; false when the driver should stop.
    bool Execute(const std::string& line);
    // Runs every line of the stream; returns the exit code.
    int Run(std::istream& in);
    int FramesRun() const { return _frames; }

private:
    void Error(const std::string& message);
    GameHost& _host;
    std::ostream& _out;
    int _frames = 0;
    bool _failed = false;
};
