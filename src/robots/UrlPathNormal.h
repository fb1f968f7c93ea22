#pragma once
// One form for the paths of robots.txt rules and of the URLs they are
// compared with, so that two spellings of one path compare equal octet by
// octet:
// - "%XX" of an unreserved character (letters, digits, "-", ".", "_", "~")
//   becomes the character, any other "%XX" gets capital hex digits, and a
//   "%" that starts no "%XX" becomes "%25";
// - bytes that a URL cannot hold as they are get percent-encoded: those
//   beyond ASCII, the control characters, space and '"', "#", "<", ">",
//   "\", "^", "`", "{", "|", "}";
// - "*" and "$" get percent-encoded too, so that a path's own never reads
//   as a rule's wildcard or end: a rule's "%2A" matches a URL's "*".
// Reserved characters ("/", "?", "&", "=", ";", "[", "]"…) stand as they are,
// and their "%XX" stays encoded: "a%2Fb" is one name, "a/b" a folder and a
// file in it.

#include <QByteArray>
#include <QByteArrayView>

QByteArray NormalisedUrlPath(QByteArrayView path);
// The same without a copy when the path is already in that form (nearly
// all are): either `path` itself, or `scratch` filled with the new form.
QByteArrayView NormalisedUrlPath(QByteArrayView path, QByteArray &scratch);
