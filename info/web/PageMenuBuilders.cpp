#include "info/web/PageMenuBuilders.h"

int ShowLayoutMenu(CSelfMenuManager*, int, int, const std::string&) { return 0; }
int ShowCommandMenu(CSelfMenuManager*, int, int, const std::string&) { return 0; }
int ShowPeriodMenu(CSelfMenuManager*, int, int, const std::string&) { return 0; }
