#include "platform/SameName.h"

bool SameName(const QByteArray &one, const QByteArray &other) { return one.compare(other, Qt::CaseInsensitive) == 0; }

bool SameName(const QString &one, const QString &other) { return one.compare(other, Qt::CaseInsensitive) == 0; }
