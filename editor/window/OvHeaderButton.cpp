/*
 * Turns a header button's arrow down when checked, right otherwise.
 */
#include "window/OvHeaderButton.h"

void OvHeaderButton::doClicked(bool checked) { setArrowType(checked ? Qt::DownArrow : Qt::RightArrow); }
