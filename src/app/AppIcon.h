#pragma once
#include <QIcon>
#include <QImage>

// The program's icon, drawn at any size: a sheet of paper with a robot's
// face and a red "no entry" bar.
QImage AppIconImage(int size);
QIcon AppIcon();  // 16 x 16 and 32 x 32
