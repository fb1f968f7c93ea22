#include "robots/ProductToken.h"

namespace {
bool Blank(char byte) { return byte == ' ' || byte == '\t'; }

bool TokenByte(char byte)
{
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || byte == '_' || byte == '-';
}
}  // namespace

QByteArrayView ProductToken(QByteArrayView value)
{
    qsizetype start = 0;
    while (start < value.size() && Blank(value[start]))
        ++start;
    if (start < value.size() && value[start] == '*')
        return start + 1 == value.size() || Blank(value[start + 1]) ? value.sliced(start, 1) : QByteArrayView();
    qsizetype end = start;
    while (end < value.size() && TokenByte(value[end]))
        ++end;
    return value.sliced(start, end - start);
}
