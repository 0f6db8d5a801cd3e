#pragma once

#include <QString>
#include <functional>

struct WindowBenchOptions {
    QString demoDb;
    // The back-office simulator's seeds of the demo.
    QString seedFolder;
    // The program folder of the run.
    QString home;
    int runs = 5;
    std::function<void(const QString&)> say;
};

// Times the opening of the busiest windows on the demo company against the
// same windows built empty; true when every goal is met.
bool runWindowCases(const WindowBenchOptions& options);
