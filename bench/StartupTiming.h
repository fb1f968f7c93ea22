#pragma once
// Start-up to the first painted window: a probe program is started as a new
// process and timed until it reports its window shown (FirstShowReport).

#include <QProcessEnvironment>
#include <QString>

// Milliseconds from starting `executable` in `workingDirectory` with
// `environment` until it printed "shown".
double TimeStartup(const QString &executable, const QString &workingDirectory, const QProcessEnvironment &environment);
