#include "info/ClientApp.h"

#include "platform/web/Browser.h"

bool ClientApp::Initialise() { return plat::Browser::initBeforeApp(); }
