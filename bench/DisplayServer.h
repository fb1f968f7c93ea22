#pragma once
// A private X display (Xvfb) for timing start-up as on a desktop: on a real
// display Qt connects to the server and sets up fonts before the first
// window, which the offscreen platform skips. Stopped when the object goes.

#include <QProcess>
#include <QProcessEnvironment>

class DisplayServer {
public:
    DisplayServer();  // starts Xvfb when it is installed; waits a few seconds at most
    ~DisplayServer();
    DisplayServer(const DisplayServer &) = delete;
    DisplayServer &operator=(const DisplayServer &) = delete;

    bool Running() const { return !display_.isEmpty(); }
    // The environment of a program that shows its windows on this display.
    QProcessEnvironment Environment() const;

private:
    QProcess server_;
    QString display_;  // ":<number>"
};
