// The update check: finds out whether a newer version exists, downloads its installer and starts
// it, which ends the editor's run as cancelled.
//
// The main window makes one (outside the Japanese edition), owns it and deletes it; it calls
// autoUpd_Check(true) when it is first shown and autoUpd_Check(false) from the options menu, and
// before closing reads downloadInProgress() and, when true, calls autoUpd_cancelled().
// Everything runs on the GUI thread; the replies arrive in the slots.
#pragma once

#include <QDate>
#include <QDir>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

#include "update/UpdatePrompter.h"
#include "update/UpdateTransport.h"

class QMessageBox;
class QNetworkAccessManager;
#include <QNetworkReply>
#include <QProgressDialog>
class UpdateHost;

struct UpdateManagerOptions {
    // The update host; the description lies at kUpdateDescriptionPath on it.
    QUrl baseUrl = defaultUpdateBaseUrl();
    // Today's date, for the once-a-day rule of the automatic check.
    std::function<QDate()> today = [] { return QDate::currentDate(); };
    // The folder below which the private folder of a downloaded installer is made.
    QString tempRoot = QDir::tempPath();
    UpdateTransportPolicy transport;
    UpdatePrompter prompter = defaultUpdatePrompter();
    // How long the installer's first run may take, and how often a box that waits for the end of
    // a progress run tries again.
    int installerWaitMs = 30000;
    int boxRetryMs = 250;
};

class OvUpdateManager : public QObject {
    Q_OBJECT

public:
    explicit OvUpdateManager(UpdateHost* mainWindow, UpdateManagerOptions options = UpdateManagerOptions());
    ~OvUpdateManager() override;

    // Starts a check: automatic (at most once a day, silent unless there is an update; none in a
    // run that nobody can answer) or asked for by the user (with progress and a box for every
    // outcome).
    void autoUpd_Check(bool automatic);

    // An installer download is running.
    bool downloadInProgress() const { return downloadInProgress_; }

    // The download's progress dialog, null while no download runs.
    QProgressDialog* progressDialog() const { return progressDialog_; }

    // Where the last installer was written.
    const QString& installerTempPath() const { return installerTempPath_; }

    // The main window, given to the constructor.
    UpdateHost* const mainWindow;

public slots:
    void autoUpd_Parse(QNetworkReply* updXml);
    void autoUpd_downloadFinished(QNetworkReply* reply);
    void autoUpd_Progress(qint64 done, qint64 total);
    void autoUpd_cancelled();

private:
    void sendCheck(bool interactive);
    void offerUpdate(const QString& installerUrl, const std::optional<QString>& sha256, const QString& notes);
    void startDownload(const QString& installerUrl, const std::optional<QString>& sha256);
    void offerDownloaded(const QString& fileName, const QByteArray& bytes, bool verified);
    void saveInstaller(const QString& fileName, const QByteArray& bytes);
    void runInstaller(const QString& fileName, const QByteArray& bytes);
    // Why an installer may not be fetched ("" when it may): its address, its digest.
    QString installerRefusal(const QString& installerUrl, const std::optional<QString>& sha256) const;
    void createProgressDialog(const QString& fileName);
    void closeProgressDialog();

    // Runs the action once no progress run is active; drops it once OK or Cancel has begun.
    void whenIdle(std::function<void()> action);
    // Shows a box through the prompter (Cancel without showing it once OK or Cancel has begun).
    UpdateButton runBox(QMessageBox& box);
    UpdateButton showBox(const QString& text, const QString& informativeText);
    // The box of a failed check, ending the reason with one full stop.
    void showCheckFailed(const QString& reason);
    void showAlreadyStarted();
    void showDownloadFailed(const QString& reason);

    UpdateManagerOptions options_;
    QString currentVersion_;
    QString latestVersion_;
    QString installerUrl_;
    QString installerFileName_;
    QString installerTempPath_;
    QString productName_;
    QNetworkAccessManager* checkManager_;
    QNetworkAccessManager* downloadManager_;
    QPointer<QNetworkReply> downloadReply_;
    QPointer<QProgressDialog> progressDialog_;
    bool downloadInProgress_ = false;
};
