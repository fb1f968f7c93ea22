#pragma once
#include "platform/SameName.h"

#include <QByteArray>

// The name of the file on the server, and whether a listed name is it
// (letter case ignored, as servers on case-blind file systems treat it).
inline const QByteArray RobotsTxtName = QByteArrayLiteral("robots.txt");

inline bool IsRobotsTxtName(const QByteArray &name) { return SameName(name, RobotsTxtName); }
