// main of the editor's widget tests, with a plain QApplication.
#include <QApplication>

#include "support/WidgetTestRun.h"

int main(int argc, char** argv) { return runWidgetTests<QApplication>(argc, argv); }
