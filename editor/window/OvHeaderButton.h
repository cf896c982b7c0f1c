// The header button of a collapsible group of the parameter panel: checked while the group is
// open, with its arrow pointing down then and right otherwise.
#pragma once

#include <QToolButton>

class OvHeaderButton : public QToolButton {
    Q_OBJECT

public:
    using QToolButton::QToolButton;

public slots:
    void doClicked(bool checked);
};
