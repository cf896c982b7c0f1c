/*
 * Runs the host side of the editor. runHostMode opens the parameter segment. windowStage then
 * opens the image and profile, checks the guard bytes and the record, builds the display image and
 * the window, and turns the window's outcome into a single answer. Failures are answered in the
 * record, most also with a fatal-error box, and exceptions escaping windowStage are answered by
 * runHostMode.
 */
#include "app/HostMode.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QString>

#include <exception>
#include <new>

#include "app/EditorRun.h"
#include "app/HostLink.h"
#include "app/HostWatch.h"
#include "app/OVApp.h"
#include "core/FatalErrorBox.h"
#include "core/OutOfMemory.h"
#include "core/ThrownText.h"
#include "core/Trace.h"
#include "engine/OvImProc.h"
#include "image/UnshownImage.h"
#include "ovibrevinor30.h"

namespace ov {
namespace {

constexpr char kVerifyFailed[] = "IPC memory verify fail";
constexpr char kVerifyFailedAfter[] = "IPC memory verify fail after processing";
constexpr char kUnsupportedType[] = "Unsupported image type";
// Only this text is marked for translation: the record gets the English text, the box the
// translated one.
constexpr char kRecordInvalid[] = QT_TRANSLATE_NOOP("OvMain", "IPC record invalid");
constexpr char kUnknownFromGui[] = "unknown error from GUI";
constexpr char kUnknownThrow[] = "unknown throw from GUI";

// Everything after the parameter segment is open: the image, its profile, the window, the answer.
int windowStage(OVApp& app, HostLink& link, const EditorRunHooks& hooks)
{
    traceAddr("OQ-Main(), get image from IPC", kBegin);
    link.openImage();
    // The guard bytes are checked before the rows are used and again after the window has run.
    if (!link.memVerify()) {
        traceAddr("OQ-Main(), memVerify(), rgb_p", link.rows());
        showFatalError(fatal::kMemoryVerifyFailed, QString());
        link.answerFailure(kVerifyFailed);
        return -1;
    }
    traceAddr("OQ-Main(), get image from IPC - end", link.rows());
    traceAddr("OQ-Main(), get color profile from IPC", kBegin);
    link.openProfile();
    traceAddr("OQ-Main(), get color profile from IPC - end", link.profile());

    const ShMemParams& record = link.record();
    // The record is checked only once both segments are open, since its sizes are compared with
    // their counts.
    if (const auto problem = checkRunRecord(record, link.imageCount(), link.profileCount())) {
        if (*problem == RecordProblem::UnsupportedType) {
            link.answerFailure(kUnsupportedType);
            showFatalError(fatal::kUnsupportedImageType, QString::number(record.imageType));
        } else {
            link.answerFailure(kRecordInvalid);
            showFatalError(fatal::kMemoryVerifyFailed, QCoreApplication::translate("OvMain", kRecordInvalid));
        }
        return -1;
    }
    imProc->setSourceProfile(record.iccSize > 0 ? link.profile() : nullptr, record.iccSize);

    const HostImage image{record.width, record.height, link.rows(), record.rowBytes,
                          record.imageType == IMAGE_TYPE_RGB8 ? PS_RGB8 : PS_RGB16};
    // Only showUI equal to 1 shows the window. An unshown run takes its image from
    // makeUnshownImage instead of converting the host rows.
    const bool shown = record.showUI == 1;
    QImage display = shown ? makeDisplayImage(image, QImage::Format_ARGB32)
                           : makeUnshownImage(image.width, image.height, QImage::Format_ARGB32);
    const piParam params = record.params;

    RunWindow window(app, display, image, params);
    const WindowOutcome outcome = window.run(shown, hooks);
    // A failure inside the window outranks its errorCode. The outer optional says a failure
    // happened, and the inner one holds its text when it threw one.
    if (outcome.failure) {
        if (*outcome.failure) {
            // Its code has shown the fatal-error box.
            link.answerFailure(outcome.failure->value().toStdString());
        } else {
            showFatalError(fatal::kUnknownGuiException, QString());
            link.answerFailure(kUnknownThrow);
        }
        return -1;
    }
    if (!link.memVerify()) {
        traceAddr("OQ-Main(), memVerify(), rgb_p", link.rows());
        link.answerFailure(kVerifyFailedAfter);
        showFatalError(fatal::kMemoryVerifyFailedAfter, QString());
        return -1;
    }
    traceValue("OQ-main(), errorCode", outcome.errorCode);
    // errorCode 0 answers with the final parameters, 1 answers as cancelled, and any other value
    // as an unnamed failure. Each of these returns 0, since the run status carries the outcome.
    if (outcome.errorCode == 0)
        link.answerDone(outcome.params);
    else if (outcome.errorCode == 1)
        link.answerCancelled();
    else
        link.answerFailure(kUnknownFromGui);
    traceValue("OQ-Main() Brevinor 3 - end", QDateTime::currentDateTime());
    return 0;
}

}  // namespace

int runHostMode(OVApp& app, const EditorRunHooks& hooks)
{
    const ShmRunQualifier run = ShmRunQualifier::fromEnvironment();
    // The link is declared before the watch, so the watch is destroyed first and the link's
    // destructor still answers an unanswered run.
    HostLink link(run);
    // A host that ends under the run (killed, crashed) ends it as a cancel.
    const HostWatch hostWatch(run, app);
    traceAddr("OQ-Main(), get param from IPC", kBegin);
    // Started without a host: no run record to answer in, so no window and no box.
    if (!link.openParams())
        return -1;
    traceAddr("OQ-Main(), get param from IPC - end", &link.record());
    // Exceptions out of windowStage are answered here, including the one openImage throws when its
    // lock is not had in time.
    try {
        return windowStage(app, link, hooks);
    } catch (const ThrownText& text) {
        // Its code has shown the fatal-error box.
        link.answerFailure(text.what());
    } catch (const std::bad_alloc&) {
        link.answerFailure(reportOutOfMemory().toStdString());
    } catch (...) {
        showFatalError(fatal::kUnknownGuiException, QString());
        link.answerFailure(kUnknownThrow);
    }
    return -1;
}

}  // namespace ov
