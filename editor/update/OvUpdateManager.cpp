#include "update/OvUpdateManager.h"

OvUpdateManager::OvUpdateManager(MyMainWindow* mainWindow) : QObject(nullptr), mainWindow(mainWindow) {}

void OvUpdateManager::autoUpd_Check(bool automatic) {}
