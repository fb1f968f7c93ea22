#pragma once
// Stands for the desktop's viewer of one URL scheme while it lives: records
// every URL the program asks it to open, or refuses them all, as a desktop
// with no viewer does (QDesktopServices::openUrl then returns false, and Qt
// warns that the handler has no such method: expect that warning).

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

class UrlRecorder : public QObject {
    Q_OBJECT
public:
    enum class Viewer { Opens, Refuses };
    explicit UrlRecorder(const QString &scheme, Viewer viewer = Viewer::Opens);
    ~UrlRecorder() override;

    QList<QUrl> opened;
    // Qt's warning for each URL refused.
    static inline const char *RefusedWarning = "No such method UrlRecorder::refuse";

public slots:
    void open(const QUrl &url) { opened.append(url); }

private:
    QString scheme_;
};
