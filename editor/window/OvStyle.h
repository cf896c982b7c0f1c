// The editor's look: Qt's "Windows" style with a dark palette (buttons and windows (50, 50, 50),
// base and light (88, 88, 88), highlight (66, 128, 255)).
#pragma once

#include <QProxyStyle>

class OvStyle : public QProxyStyle {
    Q_OBJECT

public:
    OvStyle();

    using QProxyStyle::polish;
    void polish(QPalette& palette) override;
};
