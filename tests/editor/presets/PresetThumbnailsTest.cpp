// The preset thumbnails: the reduction factor and the reduced source, the packing into host rows,
// which presets are computed when, progress, an engine failure, and a run on the real engine.
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>

#include "engine/OvImProc.h"
#include "image/MyImageData.h"
#include "image/ThumbnailSource.h"
#include "presets/PresetThumb.h"
#include "support/Artifacts.h"
#include "support/PresetPanelFixture.h"
#include "support/RealEngineBinding.h"
#include "support/ScopedTranslation.h"

namespace {

using PresetThumbnails = PresetPanelFixture;

// One image size with the reduction factor and the reduced size expected for it.
struct FactorCase {
    QSize image;
    int factor;
    QSize reduced;
};

TEST_F(PresetThumbnails, ReduceTheSourceByTheFactorAndNeverToNothing)
{
    writeUserPreset("Only");
    const FactorCase cases[] = {
        {{1920, 1080}, 4, {480, 270}}, {{959, 500}, 1, {959, 500}}, {{400, 300}, 1, {400, 300}},
        {{1, 5000}, 13, {1, 384}},     {{5000, 1}, 10, {500, 1}},
    };
    for (const FactorCase& entry : cases) {
        SCOPED_TRACE(QString("%1 x %2").arg(entry.image.width()).arg(entry.image.height()).toStdString());
        // Resetting per case makes call 0 the run of this case.
        engine.state().reset();
        TestImage image(entry.image.width(), entry.image.height());
        auto made = makePanel(image);

        panel->generateThumbnails(false);

        ASSERT_EQ(engineRuns(), 1u);
        const PSFilterJob& job = engine.state().filterCalls[0].job;
        EXPECT_EQ(job.dec, entry.factor);
        EXPECT_EQ(QSize(job.width, job.height), entry.reduced);
        // The source rows are laid out as thumbnailRowBytes gives for the reduced width with pixel
        // type 1, and the run started with false carries no progress callback.
        EXPECT_EQ(job.srcRowBytes, ov::thumbnailRowBytes(entry.reduced.width(), 1));
        EXPECT_EQ(job.progress, nullptr);
        EXPECT_EQ(engine.state().filterCalls[0].result, 1);
        const QPixmap& thumbnail = item("Only")->thumbnail;
        ASSERT_FALSE(thumbnail.isNull());
        // The thumbnail fits 240x180 keeping its aspect ratio, so it reaches at least one of the
        // two bounds.
        EXPECT_TRUE(thumbnail.width() <= 240 && thumbnail.height() <= 180);
        EXPECT_TRUE(thumbnail.width() == 240 || thumbnail.height() == 180);
    }
}

TEST_F(PresetThumbnails, PackTheReducedSourceIntoHostRowsOfTheSourcesPixelType)
{
    writeUserPreset("Only");
    for (int pixelType : {1, 3}) {
        SCOPED_TRACE(pixelType);
        engine.state().reset();
        // A white image 101 pixels wide.
        TestImage image(101, 60, pixelType);
        // Every display byte is 0xFF, so both pixel types hold pure white.
        std::memset(image.displayBits(), 0xFF, std::size_t(image.displayRowBytes()) * 60);
        auto made = makePanel(image);

        panel->generateThumbnails(false);

        ASSERT_EQ(engineRuns(), 1u);
        const PSFilterJob& job = engine.state().filterCalls[0].job;
        EXPECT_EQ(job.type, pixelType);
        // For 101 pixels, 304 bytes is one more than 101 x 3 for type 1, and 606 is exactly 101 x
        // 6 for type 3; the destination uses the same row length.
        EXPECT_EQ(job.srcRowBytes, pixelType == 3 ? 606 : 304);
        EXPECT_EQ(job.dstRowBytes, job.srcRowBytes);
        // The fake engine inverts: 255 - 255 = 0 for 8 bits; 32768 - 32640 = 128, shown as 1, for
        // 16 bits, where white is packed as 255 x 128.
        const QImage thumbnail = item("Only")->thumbnail.toImage();
        const int expected = pixelType == 3 ? 1 : 0;
        EXPECT_EQ(thumbnail.pixel(thumbnail.width() / 2, thumbnail.height() / 2), qRgb(expected, expected, expected));
    }
}

TEST_F(PresetThumbnails, AreMadeOnlyWhileTheViewIsOnAndOnlyForPresetsWithoutOne)
{
    // With the view off, a call only marks the thumbnails dirty: no engine run and no preProcDone
    // signal.
    settingsHome.settings()->setValue("THUMBVIEW_ON", false);
    writeUserPreset("One");
    writeUserPreset("Two");
    TestImage image(120, 90);
    auto made = makePanel(image);
    QSignalSpy done(panel, &OvPresets::preProcDone);

    panel->generateThumbnails(true);
    EXPECT_EQ(engineRuns(), 0u);
    EXPECT_TRUE(panel->thumbnailsDirty);
    EXPECT_EQ(done.count(), 0);

    panel->thumbViewOn = true;
    panel->generateThumbnails(true);
    // Turning the view on computes both presets, clears the dirty flag, signals once and sets each
    // tooltip to the description.
    EXPECT_EQ(engineRuns(), 2u);
    EXPECT_FALSE(panel->thumbnailsDirty);
    EXPECT_EQ(done.count(), 1);
    EXPECT_EQ(item("One")->toolTip(), item("One")->description);

    // A second call does nothing.
    panel->generateThumbnails(true);
    EXPECT_EQ(engineRuns(), 2u);
    EXPECT_EQ(done.count(), 1);

    // After an import only the new preset is computed, hidden rows included.
    QTemporaryDir outside;
    writePreset(outside.filePath("New.ovp"), preset("New"));
    panel->presetList->setRowHidden(rowOf("Two"), true);
    prompter->files.push_back(outside.filePath("New.ovp"));
    panel->doImportPreset();
    // Only the imported preset is computed, at the full 120x90 since this image is not reduced,
    // even though a row is hidden.
    EXPECT_EQ(engineRuns(), 3u);
    EXPECT_EQ(QSize(engine.state().filterCalls.back().job.width, engine.state().filterCalls.back().job.height),
              QSize(120, 90));
    EXPECT_FALSE(item("New")->thumbnail.isNull());
}

TEST_F(PresetThumbnails, ReportProgressFromTheFirstMissingThumbnailToTheEnd)
{
    writeUserPreset("A");
    writeUserPreset("B");
    writeUserPreset("C");
    TestImage image(120, 90);
    auto window = makeWindow(image);
    // A already has a thumbnail, so only two engine runs happen and A's pixmap is kept.
    item("A")->thumbnail = QPixmap(4, 3);
    std::vector<std::pair<int, int>> progress;
    // The window's bar starts a run at the first call and ends it at count of count.
    auto* bar = window->findChild<QProgressBar*>("progressBar");
    ASSERT_NE(bar, nullptr);
    QObject::connect(bar, &QProgressBar::valueChanged,
                     [&](int value) { progress.emplace_back(value, bar->maximum()); });
    QSignalSpy done(panel, &OvPresets::preProcDone);

    panel->generateThumbnails(true);

    EXPECT_EQ(engineRuns(), 2u);
    // Three steps of three are recorded though only two presets are computed.
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
    EXPECT_EQ(done.count(), 1);
    EXPECT_EQ(item("A")->thumbnail.size(), QSize(4, 3));
}

TEST_F(PresetThumbnails, ShowTheReducedSourceWhenTheEngineFailsAndGoOn)
{
    writeUserPreset("One");
    writeUserPreset("Two");
    // A negative filter result makes every run fail.
    engine.state().filterResult = -1;
    TestImage image(120, 90);
    auto made = makePanel(image);

    panel->generateThumbnails(false);

    EXPECT_EQ(engineRuns(), 2u);
    // The expected fallback is the unreduced source scaled to fit 240x180 with smooth scaling, the
    // same for both presets, and the failure shows no notice and leaves nothing dirty.
    const QImage source = imageData->makeScaledSrc(1)->convertToFormat(QImage::Format_ARGB32);
    const QImage expected =
        QPixmap::fromImage(source).scaled(240, 180, Qt::KeepAspectRatio, Qt::SmoothTransformation).toImage();
    for (const char* name : {"One", "Two"}) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(item(name)->thumbnail.isNull());
        EXPECT_EQ(item(name)->thumbnail.toImage(), expected);
    }
    EXPECT_TRUE(prompter->informed.isEmpty());
    EXPECT_FALSE(panel->thumbnailsDirty);
}

TEST_F(PresetThumbnails, HoverShowsAThumbnailInTheView)
{
    writeUserPreset("One");
    TestImage image(120, 90);
    auto made = makePanel(image);
    const QImage first = panel->presetThumb->label()->pixmap().toImage();
    // Before any thumbnail exists the view shows a 240x181 picture, and hovering an item without a
    // thumbnail leaves it.
    EXPECT_EQ(first.size(), QSize(240, 181));

    panel->doPresetEntered(item("One"));
    EXPECT_EQ(panel->presetThumb->label()->pixmap().toImage(), first);

    panel->generateThumbnails(false);
    panel->doPresetEntered(item("One"));
    // Once computed, hovering shows the item's own thumbnail and marks the item with a gray
    // background.
    EXPECT_EQ(panel->presetThumb->label()->pixmap().toImage(), item("One")->thumbnail.toImage());
    EXPECT_EQ(item("One")->background().color(), QColor(150, 150, 150));
}

// The real engine on small images: a preset of the defaults and a strong flattening give
// different thumbnails; the predefined presets on the bundled photo make the panel's screenshot.
class RealEngineThumbnails : public OnRealEngine<PresetPanelFixture> {};

TEST_F(RealEngineThumbnails, DefaultsAndAStrongFlatteningDiffer)
{
    writeUserPreset("Defaults", ov::defaultParams().BVSZ);
    // BVSZ 1.0 against the default value is expected to change the result for both pixel types.
    writeUserPreset("Flat", 1.0);
    for (int pixelType : {1, 3}) {
        SCOPED_TRACE(pixelType);
        TestImage image(64, 48, pixelType);
        auto made = makePanel(image);

        panel->generateThumbnails(false);

        const QImage plain = item("Defaults")->thumbnail.toImage();
        const QImage flat = item("Flat")->thumbnail.toImage();
        EXPECT_EQ(plain.size(), QSize(240, 180));
        EXPECT_EQ(flat.size(), QSize(240, 180));
        EXPECT_NE(plain, flat);
        // An engine failure would leave the source itself.
        const QImage source = QPixmap::fromImage(imageData->makeScaledSrc(1)->convertToFormat(QImage::Format_ARGB32))
                                  .scaled(240, 180, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                  .toImage();
        // A failed run would fall back to the scaled source, so the flattened thumbnail must
        // differ from it too.
        EXPECT_NE(flat, source);
    }
}

TEST_F(RealEngineThumbnails, PredefinedPresetsOnThePhotoMakeTheScreenshot)
{
    const ScopedTranslation translation;  // the panel as the editor shows it in the test's locale
    copyPredefinedPresets();
    TestImage image = TestImage::samplePhoto();
    ASSERT_GT(image.width(), 0);
    auto made = makePanel(image);
    // The bundled predefined presets give at least six rows, each of which must get a thumbnail.
    ASSERT_GE(panel->presetList->count(), 6);

    panel->generateThumbnails(false);

    for (int row = 0; row < panel->presetList->count(); ++row)
        EXPECT_FALSE(panel->presetAt(row)->thumbnail.isNull()) << row;
    // Row 2 is both current and hovered, so the screenshot shows its thumbnail in the view.
    panel->presetList->setCurrentRow(2);
    panel->doPresetEntered(panel->presetList->item(2));
    panel->resize(260, 620);
    panel->show();
    QApplication::processEvents();
    saveScreenshot(*panel, "preset_panel");
}

}  // namespace
