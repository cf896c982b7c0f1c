// Catches QDesktopServices::openUrl for "http", "https" and "file" addresses for its lifetime, so
// that tests see which addresses the editor opens and nothing leaves the machine.
#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

class UrlCapture : public QObject {
    Q_OBJECT
public:
    UrlCapture();
    ~UrlCapture() override;

    const QList<QUrl>& urls() const { return urls_; }
    void clear() { urls_.clear(); }

public slots:
    void openUrl(const QUrl& url) { urls_.push_back(url); }

private:
    QList<QUrl> urls_;
};
