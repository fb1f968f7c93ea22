#include "support/UrlRecorder.h"

#include <QDesktopServices>

UrlRecorder::UrlRecorder(const QString &scheme, Viewer viewer) : scheme_(scheme)
{
    // A method the recorder lacks makes QDesktopServices report failure.
    QDesktopServices::setUrlHandler(scheme_, this, viewer == Viewer::Opens ? "open" : "refuse");
}

UrlRecorder::~UrlRecorder() { QDesktopServices::unsetUrlHandler(scheme_); }
