#pragma once
// Peak memory of the program that listed a large directory: a separate
// process (this executable in probe mode) drives the window through listing,
// Select all and publishing, then reports its peak resident set size.

#include <QStringList>

class PyFtpd;

// Starts the probe against `server`, which holds `entries` entries; returns
// the probe's peak resident set size in megabytes (10^6 bytes).
double PeakMemoryMegabytes(const PyFtpd &server, int entries);

// The probe's side: `arguments` are host, port, user, password, entries.
// Prints "peak-kb <kibibytes>"; returns the process exit code.
int RunPeakMemoryProbe(const QStringList &arguments);

inline const QString PeakMemoryProbeOption = QStringLiteral("peak-memory-probe");
