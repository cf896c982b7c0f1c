/*
 * Runs the editor's update check and installer download. autoUpd_Check requests the update
 * description on checkManager_. autoUpd_Parse validates the reply and offers a newer version whose
 * installer can be fetched. startDownload fetches the installer on downloadManager_ with a
 * progress dialog, autoUpd_downloadFinished checks its size and digest, and offerDownloaded lets
 * the user save it or, when a published digest matched, run it. Every box goes through whenIdle,
 * which waits until the host shows no progress and gives up once closing has started.
 */
#include "update/OvUpdateManager.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPixmap>
#include <QProcess>
#include <QProgressDialog>
#include <QScreen>
#include <QSettings>
#include <QTimer>

#include <cstdio>
#include <utility>

#include "core/EditorSettings.h"
#include "core/UnattendedBoxes.h"
#include "update/InstallerFile.h"
#include "update/UpdateDescription.h"
#include "update/UpdateHost.h"
#include "update/UpdateSchedule.h"

namespace {

// Properties carried by the replies: whether the user asked for the check, and the installer's
// expected digest.
constexpr char kInteractiveProperty[] = "ovInteractive";
// The digest is set on the download reply only when the description gave one; its absence later
// means the file is unverified.
constexpr char kSha256Property[] = "ovSha256";

constexpr char kIconPath[] = ":/resources/myApp_icon.png";

// The size of the download's progress dialog.
constexpr int kProgressWidth = 400;
// The dialog is fixed at this size and placed this many pixels above the bottom of the primary
// screen's available area.
constexpr int kProgressHeight = 80;

// A modal box without parent, with the application icon; the server's texts it may show are
// plain text, never markup.
std::unique_ptr<QMessageBox> makeBox(const QString& text, const QString& informativeText,
                                     const QString& detailedText = QString())
{
    auto box = std::make_unique<QMessageBox>();
    box->setIconPixmap(QPixmap(kIconPath));
    box->setModal(true);
    box->setText(text);
    box->setInformativeText(informativeText);
    if (!detailedText.isEmpty())
        box->setDetailedText(detailedText);
    box->setTextFormat(Qt::PlainText);
    // The format of the main text does not reach the informative text's label.
    for (QLabel* label : box->findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    return box;
}

// A failure's reason as the check's box ends it: the box's text adds the full stop, so the
// reason's own goes (Qt's network errors come without one, the editor's reasons with one).
QString withoutFinalStop(const QString& reason)
{
    QString text = reason.trimmed();
    // Whitespace is trimmed first and every trailing stop is removed: "Timed out.. " gives "Timed
    // out", and the box adds one stop back.
    while (text.endsWith(u'.') || text.endsWith(u'\u3002'))
        text.chop(1);
    return text;
}

void writeToStandardError(const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

}  // namespace

OvUpdateManager::OvUpdateManager(UpdateHost* mainWindow, UpdateManagerOptions options)
    : mainWindow(mainWindow), options_(std::move(options)), currentVersion_(kCurrentVersion),
      checkManager_(new QNetworkAccessManager(this)), downloadManager_(new QNetworkAccessManager(this))
{
    // Each manager has its own finished slot, so check replies never reach the download handler
    // and the reverse.
    connect(checkManager_, &QNetworkAccessManager::finished, this, &OvUpdateManager::autoUpd_Parse);
    connect(downloadManager_, &QNetworkAccessManager::finished, this, &OvUpdateManager::autoUpd_downloadFinished);
}

OvUpdateManager::~OvUpdateManager()
{
    // The replies die with their managers; nothing they report may reach this object then.
    checkManager_->disconnect(this);
    downloadManager_->disconnect(this);
    // The dialog has no parent, so it is deleted here; the guarded pointer is null once the dialog
    // is gone, and deleting null does nothing.
    delete progressDialog_.data();
}

void OvUpdateManager::autoUpd_Check(bool automatic)
{
    if (mainWindow->closingStarted())
        return;
    if (automatic) {
        // An update found in a run that nobody answers could be neither offered nor taken.
        if (isUnattendedRun())
            return;
        // The date is stored before the request is sent, so a check that fails or gets no answer
        // still counts as done for automaticCheckDue.
        QSettings settings(kSettingsOrganization, kSettingsApplication);
        const QDate today = options_.today();
        const QString last = settings.value(kLastAutoUpdateKey, kFirstUpdateDate).toString();
        if (!automaticCheckDue(autoUpdateEnabled(settings), last, today))
            return;
        settings.setValue(kLastAutoUpdateKey, today.toString(kUpdateDateFormat));
        // Automatic checks are sent as not interactive: their failures stay silent apart from the
        // wrong-product line on standard error, but a found update is still offered.
        sendCheck(false);
        return;
    }
    if (downloadInProgress_) {
        showAlreadyStarted();
        return;
    }
    // An address that the transport refuses is reported at once, before any progress is shown.
    const QString refused = refusedUrlReason(updateDescriptionUrl(options_.baseUrl), options_.transport);
    if (!refused.isEmpty()) {
        showCheckFailed(refused);
        return;
    }
    sendCheck(true);
    mainWindow->setProgressText(tr("Checking for updates ..."));
    // Progress starts at 10 of 100; autoUpd_Parse sets it to 100 of 100 for interactive replies
    // only.
    mainWindow->showProgress(10, 100);
}

void OvUpdateManager::sendCheck(bool interactive)
{
    const QUrl url = updateDescriptionUrl(options_.baseUrl);
    // The address is checked again because automatic checks reach this point without the check in
    // autoUpd_Check; a refused address is dropped here silently.
    if (!refusedUrlReason(url, options_.transport).isEmpty())
        return;
    QNetworkReply* reply = checkManager_->get(updateRequest(url, options_.transport));
    reply->setProperty(kInteractiveProperty, interactive);
    connect(reply, &QNetworkReply::downloadProgress, this,
            [reply](qint64 received, qint64 total) { limitReplySize(*reply, received, total, kMaxDescriptionBytes); });
}

void OvUpdateManager::autoUpd_Parse(QNetworkReply* updXml)
{
    const bool interactive = updXml->property(kInteractiveProperty).toBool();
    const QByteArray body = updXml->readAll();
    QString failure = replyFailure(*updXml, body);
    // The size cap applies only when the reply reported no failure, so a network error keeps its
    // own reason.
    if (failure.isEmpty() && body.size() > kMaxDescriptionBytes)
        failure = tooLargeReason(kMaxDescriptionBytes);
    updXml->deleteLater();

    // Only a check the user asked for started a progress run; an automatic one must not end
    // someone else's.
    if (interactive)
        mainWindow->showProgress(100, 100);

    if (!failure.isEmpty()) {
        if (interactive)
            whenIdle([this, failure] { showCheckFailed(failure); });
        return;
    }

    const ParsedUpdateDescription parsed = parseUpdateDescription(body);
    switch (parsed.outcome) {
    case ParsedUpdateDescription::Outcome::NotXml:
        if (interactive)
            whenIdle([this] {
                showBox(tr("Check For Update failed"),
                        tr("The software has encountered an internal error with checking for updates. \n"));
            });
        return;
    case ParsedUpdateDescription::Outcome::WrongRoot:
        // productName_ is stored because the lambda reads the member later, when the box is
        // finally shown.
        productName_ = parsed.productName;
        writeToStandardError(wrongProductLine(productName_));
        if (interactive)
            whenIdle([this] {
                showCheckFailed(tr("The update information found is for %1, not for this program.").arg(productName_));
            });
        return;
    case ParsedUpdateDescription::Outcome::NoVersion:
        productName_ = parsed.productName;
        if (interactive)
            whenIdle([this] { showCheckFailed(tr("The update information found names no version.")); });
        return;
    case ParsedUpdateDescription::Outcome::Valid:
        break;
    }

    productName_ = parsed.productName;
    const UpdateDescription& description = parsed.description;
    latestVersion_ = description.version;
    if (!isNewerVersion(latestVersion_, currentVersion_)) {
        if (interactive)
            whenIdle([this] {
                showBox(tr("Updates Not Available"), tr("You are running the latest version of the software. \n"));
            });
        return;
    }
    // An update that could not be fetched is not offered: the user learns why at once.
    const QString refused = installerRefusal(description.installerUrl, description.sha256);
    if (!refused.isEmpty()) {
        if (interactive)
            whenIdle([this, refused] {
                showCheckFailed(
                    tr("Version V%1 is available, but it cannot be downloaded: %2").arg(latestVersion_, refused));
            });
        return;
    }
    // The offer is made for automatic checks too; only failures and the no-update case stay silent
    // for them.
    whenIdle([this, description] { offerUpdate(description.installerUrl, description.sha256, description.notes); });
}

void OvUpdateManager::offerUpdate(const QString& installerUrl, const std::optional<QString>& sha256,
                                  const QString& notes)
{
    installerUrl_ = installerUrl;
    const auto box =
        makeBox(tr("Updates available."), tr("Do you want to download version V%1 now?").arg(latestVersion_), notes);
    box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box->setDefaultButton(QMessageBox::Yes);
    // Any answer but Yes, including the Cancel given while the window closes, ends the offer.
    if (runBox(*box) != UpdateButton::Yes)
        return;
    // Checked after the box returns, since a download may have begun while the box was open.
    if (downloadInProgress_) {
        showAlreadyStarted();
        return;
    }
    startDownload(installerUrl, sha256);
}

void OvUpdateManager::startDownload(const QString& installerUrl, const std::optional<QString>& sha256)
{
    if (mainWindow->closingStarted())
        return;
    const QUrl url(installerUrl);
    const QString refused = installerRefusal(installerUrl, sha256);
    if (!refused.isEmpty()) {
        showDownloadFailed(refused);
        return;
    }

    // The dialog is created and downloadInProgress_ is set before the request, so a cancel or
    // finish arriving later finds both.
    createProgressDialog(installerFileName(url));
    downloadInProgress_ = true;
    QNetworkReply* reply = downloadManager_->get(updateRequest(url, options_.transport));
    if (sha256)
        reply->setProperty(kSha256Property, *sha256);
    downloadReply_ = reply;
    connect(reply, &QNetworkReply::downloadProgress, this, &OvUpdateManager::autoUpd_Progress);
    QProgressDialog* dialog = progressDialog_;
    // Shows the dialog on the next event-loop turn, and only if it is still the current dialog,
    // because a cancel or an early finish may have closed it; the timer is bound to the dialog, so
    // a deleted dialog drops the call.
    QTimer::singleShot(0, dialog, [this, dialog] {
        if (progressDialog_ == dialog)
            dialog->show();
    });
}

QString OvUpdateManager::installerRefusal(const QString& installerUrl, const std::optional<QString>& sha256) const
{
    // Nothing is fetched from an address other than https, nor without a usable digest.
    const QString refused = refusedUrlReason(QUrl(installerUrl), options_.transport);
    if (!refused.isEmpty())
        return refused;
    // A missing digest is allowed, and the download is then saved but not run; only a present but
    // malformed digest is refused.
    if (sha256 && !isSha256Digest(*sha256))
        return tr("The update's checksum is not valid.");
    return QString();
}

void OvUpdateManager::createProgressDialog(const QString& fileName)
{
    // The dialog has no parent and is a top-level window with a title and a minimize button but no
    // close button.
    auto* dialog = new QProgressDialog(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                    Qt::WindowMinimizeButtonHint);
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    dialog->setLabel(label);
    dialog->setWindowTitle(tr("Download In Progress"));
    dialog->setLabelText(tr("Downloading %1 ...").arg(fileName));
    dialog->setWindowIcon(QPixmap(":resources/myApp_icon.png"));
    dialog->setWindowOpacity(0.66667);
    dialog->setFixedSize(kProgressWidth, kProgressHeight);
    dialog->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        dialog->move(area.left(), area.bottom() - kProgressHeight);
    }
    dialog->setRange(0, 100);
    connect(dialog, &QProgressDialog::canceled, this, &OvUpdateManager::autoUpd_cancelled);
    progressDialog_ = dialog;
}

void OvUpdateManager::closeProgressDialog()
{
    QProgressDialog* dialog = progressDialog_;
    if (!dialog)
        return;
    progressDialog_ = nullptr;
    // Closing the dialog reports a cancel: not ours to hear once it is being closed.
    disconnect(dialog, nullptr, this, nullptr);
    dialog->close();
    // deleteLater is used rather than delete, because this runs from the dialog's own canceled
    // signal through autoUpd_cancelled.
    dialog->deleteLater();
}

void OvUpdateManager::autoUpd_Progress(qint64 done, qint64 total)
{
    // The size cap is applied through the reply whether or not a dialog is still shown.
    if (auto* reply = qobject_cast<QNetworkReply*>(sender()))
        limitReplySize(*reply, done, total, kMaxInstallerBytes);
    if (!progressDialog_)
        return;
    if (total <= 0) {
        // No total known: a busy bar rather than a full one.
        progressDialog_->setRange(0, 0);
        return;
    }
    progressDialog_->setRange(0, 100);
    // Percent in 64 bits: 150 of 600 bytes gives 25; when done reaches or passes total the bar
    // shows 100.
    progressDialog_->setValue(done < total ? static_cast<int>(done * 100 / total) : 100);
}

void OvUpdateManager::autoUpd_cancelled()
{
    // Cleared before the abort, so the aborted reply's finished signal finds downloadInProgress_
    // false and is ignored.
    downloadInProgress_ = false;
    if (downloadReply_)
        downloadReply_->abort();
    closeProgressDialog();
}

void OvUpdateManager::autoUpd_downloadFinished(QNetworkReply* reply)
{
    closeProgressDialog();
    // Only the current reply is forgotten, so a stale reply does not clear a newer download's
    // pointer.
    if (reply == downloadReply_)
        downloadReply_ = nullptr;
    const QByteArray bytes = reply->readAll();
    QString failure = replyFailure(*reply, bytes);
    if (failure.isEmpty() && bytes.size() > kMaxInstallerBytes)
        failure = tooLargeReason(kMaxInstallerBytes);
    const QVariant expected = reply->property(kSha256Property);
    const QString fileName = installerFileName(reply->url());
    reply->deleteLater();

    // An aborted download (the user cancelled) arrives with downloadInProgress already false.
    const bool wanted = downloadInProgress_;
    downloadInProgress_ = false;
    if (!wanted)
        return;
    // The digest is compared only when no other failure arose; a download without a digest passes
    // and is marked unverified below.
    if (failure.isEmpty() && expected.isValid() && !sha256Matches(bytes, expected.toString()))
        failure = tr("The downloaded file does not match its checksum.");
    if (!failure.isEmpty()) {
        whenIdle([this, failure] { showDownloadFailed(failure); });
        return;
    }
    installerFileName_ = fileName;
    const bool verified = expected.isValid();
    // The bytes are captured by value, so the lambda still holds them when whenIdle delays it.
    whenIdle([this, fileName, bytes, verified] { offerDownloaded(fileName, bytes, verified); });
}

void OvUpdateManager::offerDownloaded(const QString& fileName, const QByteArray& bytes, bool verified)
{
    // Only an installer whose digest was published and matched may be run.
    const QString informative =
        verified ? tr("The update %1 is completely downloaded. \nClick Install button to exit the plug-in and install "
                      "the update, \nor click Save button to save the file.")
                       .arg(fileName)
                 : tr("The update %1 is completely downloaded. \nClick Save button to save the file.").arg(fileName);
    const auto box = makeBox(tr("Download completed"), informative);
    // Without a verified digest there is no Install button, and Save becomes the default.
    QPushButton* install = verified ? addUpdateActionButton(*box, UpdateButton::Install, tr("Install")) : nullptr;
    QPushButton* save = addUpdateActionButton(*box, UpdateButton::Save, tr("Save"));
    box->addButton(QMessageBox::Cancel);
    box->setDefaultButton(install ? install : save);

    switch (runBox(*box)) {
    case UpdateButton::Save:
        saveInstaller(fileName, bytes);
        break;
    case UpdateButton::Install:
        // verified is tested again, so the Install case requires a matched digest on this path
        // too.
        if (verified)
            runInstaller(fileName, bytes);
        break;
    default:
        break;
    }
}

void OvUpdateManager::saveInstaller(const QString& fileName, const QByteArray& bytes)
{
    // The proposed path is the Desktop folder in the home directory; an empty answer from the
    // prompter stops the save.
    const QString proposed = QDir::homePath() + QDir::separator() + "Desktop" + QDir::separator() + fileName;
    const QString path = options_.prompter.askSaveFileName(mainWindow->dialogParent(), proposed);
    if (path.isEmpty())
        return;
    writeWholeFile(path, bytes);
}

void OvUpdateManager::runInstaller(const QString& fileName, const QByteArray& bytes)
{
    if (mainWindow->closingStarted())
        return;
    // The installer goes into a new owner-only folder under tempRoot, and writePrivateInstaller
    // refuses any file already at its path.
    const QString folder = makePrivateFolder(options_.tempRoot);
    if (folder.isEmpty()) {
        writeToStandardError(QStringLiteral("Could not make a private folder in %1\n").arg(options_.tempRoot));
        return;
    }
    installerTempPath_ = writePrivateInstaller(folder, fileName, bytes);
    if (installerTempPath_.isEmpty())
        return;

    // The first run removes the installed version. Its process object is never destroyed while
    // the process runs (that would kill it halfway): after the wait it lives on until it ends.
    auto* first = new QProcess;
    first->start(installerTempPath_, {"/s", "MODIFY=FALSE", "REMOVE=TRUE", "UNINSTALL=YES"});
    // Waits up to installerWaitMs; on a timeout or a failed start, no install follows.
    if (!first->waitForFinished(options_.installerWaitMs)) {
        if (first->state() == QProcess::NotRunning) {
            delete first;
        } else {
            connect(first, &QProcess::finished, first, &QObject::deleteLater);
        }
        return;
    }
    delete first;

    // The second run installs the new version and outlives the editor.
    if (!QProcess::startDetached(installerTempPath_, {}, folder))
        return;
    mainWindow->cancelClicked();
}

void OvUpdateManager::whenIdle(std::function<void()> action)
{
    // Pending actions are dropped once closing has started, even after several retries.
    if (mainWindow->closingStarted())
        return;
    if (mainWindow->progressActive()) {
        // While a progress run is active, the action is retried every boxRetryMs with this object
        // as context, so the retries stop when the manager is destroyed.
        QTimer::singleShot(options_.boxRetryMs, this,
                           [this, action = std::move(action)]() mutable { whenIdle(std::move(action)); });
        return;
    }
    action();
}

UpdateButton OvUpdateManager::runBox(QMessageBox& box)
{
    // During closing no box appears and the answer is Cancel, which every caller treats as
    // declining.
    if (mainWindow->closingStarted())
        return UpdateButton::Cancel;
    return options_.prompter.runBox(box);
}

UpdateButton OvUpdateManager::showBox(const QString& text, const QString& informativeText)
{
    const auto box = makeBox(text, informativeText);
    return runBox(*box);
}

void OvUpdateManager::showCheckFailed(const QString& reason)
{
    // The reason's trailing stops are removed and one is added back: "Host not found." becomes
    // "Host not found. ".
    showBox(tr("Check For Update failed"), tr("%1. \n").arg(withoutFinalStop(reason)));
}

void OvUpdateManager::showAlreadyStarted()
{
    showBox(tr("Download already started"), tr("Download of the update is already started and is not finished yet.\n"));
}

void OvUpdateManager::showDownloadFailed(const QString& reason)
{
    showBox(tr("Download Failed"), tr("Download of the update has encountered a problem. \nPlease refer to the error "
                                      "message below for possible cause. \n%1")
                                       .arg(reason));
}
