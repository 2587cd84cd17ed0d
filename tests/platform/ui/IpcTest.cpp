#include "UiTestUtil.h"
int uitest::runIpcPeer(int, char**) { return 1; }
std::string uitest::selfPath() { return {}; }
