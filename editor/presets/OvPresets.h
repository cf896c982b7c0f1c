// The preset panel at the left of the main window: for now only the list and the links the window
// gives it; the preset files, thumbnails and buttons come later.
#pragma once

#include <QString>
#include <QWidget>

class MyMainWindow;
class OvImageData;
class QImage;
class QListWidget;

class OvPresets : public QWidget {
    Q_OBJECT

public:
    // viewImage is the window's view image, shown by the thumbnail view; not owned.
    OvPresets(QImage* viewImage, QWidget* parent);

    // Lists the presets of folder; returns how many were read.
    int loadPresets(const QString& folder, const QString& rootName);

    MyMainWindow* mainWindow = nullptr;
    OvImageData* imageData = nullptr;
    // The folder given to loadPresets.
    QString presetFolder;

public slots:
    // Computes the missing preset thumbnails, with progress in the main window when asked.
    virtual void generateThumbnails(bool withProgress);

private:
    QImage* viewImage_;
    QListWidget* presetList_;
};
