// ovbrevinor3_x64: the editor program.
#include "app/EditorMain.h"

int main(int argc, char** argv) { return runEditor(argc, argv); }
