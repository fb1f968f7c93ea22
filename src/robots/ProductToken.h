#pragma once
// How a crawler reads the value of a User-agent line: by its product token.

#include <QByteArrayView>

// The letters, "_" and "-" a User-agent value starts with, after blanks
// ("Googlebot/2.1" is read as "Googlebot"); "*" for the value that names
// every crawler ("*" alone or followed by a blank); empty when the value
// names no crawler ("/bot", "*bot"). A view into `value`.
QByteArrayView ProductToken(QByteArrayView value);
