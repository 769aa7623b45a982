#pragma once
// Stands in for the desktop's opener of local files and records what it was handed.

#include <QDesktopServices>
#include <QDir>
#include <QObject>
#include <QUrl>

class UrlRecorder : public QObject {
    Q_OBJECT

public:
    UrlRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~UrlRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    QList<QUrl> opened;
    QStringList folders;   // the current folder as each was handed over

public slots:
    void open(const QUrl &url)
    {
        opened << url;
        folders << QDir::currentPath();
    }
};
