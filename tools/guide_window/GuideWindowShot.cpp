// ov_guide_window: the editor's main window with its parts named, for the user's guide. The
// window is built as the editor builds it (the real engine, the sample photograph, the
// predefined presets, the style and the translation of the locale it runs in), shown offscreen,
// grabbed, and set between two margins in which each named part gets its caption and a leader
// line to the part.
//
// usage: ov_guide_window --photo FILE.png --output FILE.png --engine LIBRARY --presets DIR
//                        --font FILE [--font FILE ...] [--param CODE=value ...]
//                        --label [SIDE:]OBJECTNAME=CAPTION [--label ...]
//
// SIDE puts the caption to the left (L), to the right (R) or below (B) the window; without it the
// caption goes to the side nearer to the part. LIBRARY is the engine library's path without "lib" and the suffix, as QLibrary takes it. The
// settings and the registry file are private to the run (temporary folders), and the automatic
// update check is off, so the tool touches nothing of the user's and no network.

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QLayout>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "core/Trace.h"
#include "core/Translation.h"
#include "engine/OvImProc.h"
#include "hostrows/HostRowLayout.h"
#include "image/HostRowConversion.h"
#include "ovbridge/ParamsTable.h"
#include "ovbridge/RegFileStore.h"
#include "ovbridge/RegKey.h"
#include "ovbridge/RegistryKeys.h"
#include "window/MyMainWindow.h"
#include "window/OvStyle.h"

namespace {

constexpr QSize kWindowSize(1180, 800);
constexpr int kMargin = 370;       // the caption columns beside the window
constexpr int kBottomMargin = 70;  // the caption row below it
constexpr int kCaptionPixels = 26;
constexpr int kCaptionGap = 10;  // least distance between two captions of a column
const QColor kLeaderColour(200, 30, 30);

void fail(const QString& message)
{
    std::fprintf(stderr, "ov_guide_window: %s\n", qPrintable(message));
    std::exit(1);
}

// The sample photograph as host rows (8-bit RGB at the host's row stride) and as the display
// image the editor shows before its first preview.
struct Photo {
    int width = 0;
    int height = 0;
    int rowBytes = 0;
    std::vector<uchar> rows;
    QImage display;
};

Photo loadPhoto(const QString& path)
{
    const QImage file = QImage(path).convertToFormat(QImage::Format_RGB888);
    if (file.isNull())
        fail("cannot read " + path);
    Photo photo;
    photo.width = file.width();
    photo.height = file.height();
    photo.rowBytes = int(ov::rowBytesFor(photo.width, 3));
    photo.rows.assign(std::size_t(photo.rowBytes) * photo.height + 64, 0);
    for (int y = 0; y < photo.height; ++y)
        std::copy_n(file.constScanLine(y), photo.width * 3, photo.rows.data() + std::size_t(y) * photo.rowBytes);
    photo.display = QImage(photo.width, photo.height, QImage::Format_ARGB32);
    rgb8ToQImage(photo.width, photo.height, photo.rows.data(), photo.rowBytes, photo.display.bits(),
                 int(photo.display.bytesPerLine()));
    return photo;
}

piParam parameters(const QStringList& assignments)
{
    piParam params = ov::defaultParams();
    for (const QString& assignment : assignments) {
        const qsizetype eq = assignment.indexOf('=');
        const ov::ParamDef* entry = eq > 0 ? ov::findParamByCode(assignment.left(eq).toStdString()) : nullptr;
        bool ok = false;
        const double value = assignment.mid(eq + 1).toDouble(&ok);
        if (entry == nullptr || !ok)
            fail("not a parameter assignment: " + assignment);
        if (entry->isInt())
            params.*entry->intField = int32_t(value);
        else
            params.*entry->realField = value;
    }
    return params;
}

// A private install folder holding the presets, recorded in a private registry file.
void prepareInstallFolder(const QTemporaryDir& dir, const QString& presets)
{
    QDir(dir.path()).mkpath("Presets");
    for (const QString& name : QDir(presets).entryList({"*.ovp"}, QDir::Files))
        QFile::copy(QDir(presets).filePath(name), dir.filePath("Presets/" + name));
    const QString registry = dir.filePath("registry.reg");
    auto store = std::make_shared<ov::RegFileStore>(QFile::encodeName(registry).toStdString());
    auto key = ov::RegKey::open(store, HKEY_LOCAL_MACHINE, ov::kInstallPathKey, true, true);
    if (!key || !key->setValue(ov::stringValue(ov::kDefaultValue, QDir(dir.path()).absolutePath().toStdString() + "/")))
        fail("cannot write the registry file " + registry);
    qputenv("OV_REGISTRY_FILE", QFile::encodeName(registry));
}

enum class Side { Left, Right, Below };

struct Callout {
    QString caption;
    QRect target;  // in window pixels
    Side side = Side::Left;
    QRect box;  // in figure pixels
};

// The point of the target nearest to the caption's side, moved inside the target a little so
// that the line visibly ends on it.
QPoint anchor(const Callout& c, const QPoint& origin)
{
    const QRect t = c.target.translated(origin);
    const int inset = std::min(36, std::min(t.width(), t.height()) / 4);
    switch (c.side) {
    case Side::Left:
        return QPoint(t.left() + inset, t.center().y());
    case Side::Right:
        return QPoint(t.right() - inset, t.center().y());
    case Side::Below:
        break;
    }
    return QPoint(t.center().x(), t.bottom() - inset);
}

// Where the leader line leaves the caption.
QPoint leaderStart(const Callout& c)
{
    switch (c.side) {
    case Side::Left:
        return QPoint(c.box.right() + 6, c.box.center().y());
    case Side::Right:
        return QPoint(c.box.left() - 6, c.box.center().y());
    case Side::Below:
        break;
    }
    return QPoint(c.box.center().x(), c.box.top() - 4);
}

QImage labelled(const QImage& shot, std::vector<Callout> callouts, const QFont& font)
{
    const QFontMetrics metrics(font);
    const QPoint origin(kMargin, 24);
    QImage figure(shot.width() + 2 * kMargin, origin.y() + shot.height() + kBottomMargin, QImage::Format_RGB32);
    figure.fill(Qt::white);
    QPainter painter(&figure);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.drawImage(origin, shot);
    painter.setPen(QColor(120, 120, 120));
    painter.drawRect(QRect(origin, shot.size()).adjusted(-1, -1, 0, 0));
    painter.setFont(font);

    // Each side's captions in the order of their targets from top to bottom, moved down where
    // they would overlap the one above.
    for (Side side : {Side::Left, Side::Right}) {
        const bool left = side == Side::Left;
        std::vector<Callout*> column;
        for (Callout& c : callouts)
            if (c.side == side)
                column.push_back(&c);
        std::sort(column.begin(), column.end(),
                  [](const Callout* a, const Callout* b) { return a->target.center().y() < b->target.center().y(); });
        int next = 0;
        for (Callout* c : column) {
            const QRect text = metrics.boundingRect(QRect(0, 0, kMargin - 30, 400), Qt::TextWordWrap, c->caption);
            const int top = std::max(next, origin.y() + c->target.center().y() - text.height() / 2);
            const int x = left ? 12 : figure.width() - 12 - text.width();
            c->box = QRect(x, top, text.width(), text.height());
            next = top + text.height() + kCaptionGap;
        }
    }
    // Captions below the window stand under their parts.
    for (Callout& c : callouts) {
        if (c.side != Side::Below)
            continue;
        const QSize text(metrics.horizontalAdvance(c.caption) + 6, metrics.height());
        const int x =
            std::clamp(origin.x() + c.target.center().x() - text.width() / 2, 12, figure.width() - 12 - text.width());
        c.box = QRect(x, origin.y() + shot.height() + kBottomMargin - text.height() - 12, text.width(), text.height());
    }
    for (const Callout& c : callouts) {
        painter.setPen(Qt::black);
        const Qt::Alignment align =
            c.side == Side::Left ? Qt::AlignLeft : (c.side == Side::Right ? Qt::AlignRight : Qt::AlignHCenter);
        painter.drawText(c.box, Qt::TextWordWrap | align, c.caption);
        const QPoint start = leaderStart(c);
        const QPoint end = anchor(c, origin);
        painter.setPen(QPen(kLeaderColour, 2.5));
        painter.drawLine(start, end);
        painter.setBrush(kLeaderColour);
        painter.drawEllipse(QPointF(end), 5.0, 5.0);
        painter.setBrush(Qt::NoBrush);
    }
    return figure;
}

}  // namespace

int main(int argc, char** argv)
{
    // Settings and run-time files of this run only: nothing of the user's is read or written.
    QTemporaryDir home;
    if (!home.isValid())
        fail("cannot make a temporary folder");
    QDir(home.path()).mkpath("config");
    QDir(home.path()).mkpath("runtime");
    QFile::setPermissions(home.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath("config")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home.filePath("runtime")));

    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Grabs the editor's window and names its parts.");
    parser.addHelpOption();
    const QCommandLineOption photoOption("photo", "Photograph to show.", "file");
    const QCommandLineOption outputOption("output", "PNG file to write.", "file");
    const QCommandLineOption engineOption("engine", "Engine library (as QLibrary takes it).", "path");
    const QCommandLineOption presetsOption("presets", "Folder of the presets to list.", "dir");
    const QCommandLineOption fontOption("font", "Font file; repeat for fallbacks.", "file");
    const QCommandLineOption paramOption("param", "A parameter of the preview.", "CODE=value");
    const QCommandLineOption labelOption("label", "A part to name.", "objectName=caption");
    parser.addOptions({photoOption, outputOption, engineOption, presetsOption, fontOption, paramOption, labelOption});
    parser.process(app);
    for (const QCommandLineOption& required : {photoOption, outputOption, engineOption, presetsOption, fontOption})
        if (!parser.isSet(required))
            fail("--" + required.names().first() + " is required");

    QStringList families;
    for (const QString& file : parser.values(fontOption)) {
        const int id = QFontDatabase::addApplicationFont(file);
        if (id < 0 || QFontDatabase::applicationFontFamilies(id).isEmpty())
            fail("cannot load the font " + file);
        families << QFontDatabase::applicationFontFamilies(id).first();
    }
    families.removeDuplicates();
    QFont appFont;
    appFont.setFamilies(families);
    appFont.setPointSize(9);
    QApplication::setFont(appFont);

    app.setOrganizationName("OrvelWorks");
    app.setApplicationName("orvelbrevinor3");
    QApplication::setStyle(new OvStyle);
    installTranslation(app);
    QSettings().setValue("ENABLE_AUTOUPD", 0);

    QTemporaryDir installFolder;
    prepareInstallFolder(installFolder, parser.value(presetsOption));

    // A box the window shows would wait for a click that never comes and stop the build: end
    // the run instead, saying what the box said.
    QTimer boxWatch;
    QObject::connect(&boxWatch, &QTimer::timeout, [] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            const auto* message = qobject_cast<QMessageBox*>(box);
            fail("the window showed a box: " + (message ? message->text() : box->windowTitle()));
        }
    });
    boxWatch.start(200);

    ScopedTrace trace;
    ScopedImProc binding(std::make_unique<OvImProc>(parser.value(engineOption)));
    Photo photo = loadPhoto(parser.value(photoOption));
    piParam params = parameters(parser.values(paramOption));

    QImage shot;
    std::vector<Callout> callouts;
    {
        MyMainWindow window(photo.width, photo.height, photo.display.bits(), int(photo.display.bytesPerLine()),
                            photo.rows.data(), photo.rowBytes, 1, &params);
        window.resize(kWindowSize);
        // The layout sets the window's least size when it first lays the window out. Laid out
        // here, before the window has a platform window, the window has that size from the start;
        // laid out by show, the size would be passed on to the platform window, which offscreen
        // cannot take and says so.
        window.ensurePolished();
        window.layout()->activate();
        window.show();
        QApplication::processEvents();
        window.handleResizeTimerEvent();
        if (!window.doPreProcessing(true))
            fail("the window could not start its run");
        QApplication::processEvents();
        shot = window.grab().toImage();

        for (QString label : parser.values(labelOption)) {
            std::optional<Side> side;
            if (label.size() > 2 && label[1] == ':') {
                const QChar code = label[0];
                side = code == 'L' ? Side::Left : (code == 'R' ? Side::Right : Side::Below);
                if (code != 'L' && code != 'R' && code != 'B')
                    fail("a side is L, R or B: " + label);
                label = label.mid(2);
            }
            const qsizetype eq = label.indexOf('=');
            const QString name = label.left(eq);
            auto* part = eq > 0 ? window.findChild<QWidget*>(name) : nullptr;
            if (part == nullptr || !part->isVisible())
                fail("no visible part named " + name);
            const QRect target(part->mapTo(&window, QPoint(0, 0)), part->size());
            const Side nearer = target.center().x() < window.width() / 2 ? Side::Left : Side::Right;
            callouts.push_back(Callout{label.mid(eq + 1), target, side.value_or(nearer), QRect()});
        }
    }

    QFont captionFont(appFont);
    captionFont.setPixelSize(kCaptionPixels);
    const QImage figure = labelled(shot, callouts, captionFont);
    if (!figure.save(parser.value(outputOption), "PNG"))
        fail("cannot write " + parser.value(outputOption));
    std::printf("%s: %zu parts named, %d x %d pixels\n", qPrintable(parser.value(outputOption)), callouts.size(),
                figure.width(), figure.height());
    return 0;
}
