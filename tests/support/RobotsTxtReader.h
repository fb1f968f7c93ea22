#pragma once
// A small reader of robots.txt for the matcher's tests: groups, their
// User-agent values and their Allow and Disallow rules with their line and
// where it ends. Lines end at CR, LF or CR LF; "#" starts a comment; a line
// is "key: value", the key in any letter case; a User-agent line after a
// rule starts a new group; other lines and rules before the first group are
// passed over.

#include "robots/RobotsGroups.h"

#include <QByteArrayView>

QList<RobotsGroup> ReadRobotsGroups(QByteArrayView text);
