// main of the tests that need the editor's own application object, OVApp.
#include "app/OVApp.h"
#include "support/WidgetTestRun.h"

int main(int argc, char** argv) { return runWidgetTests<OVApp>(argc, argv); }
