#include "view/pages/ViewSearch.h"

#include "platform/base/ClassRegistry.h"

void RegisterSearchPageClasses()
{
    plat::ClassRegistry::add<plat::View, CViewSearch>("CViewSearch");
    plat::ClassRegistry::add<plat::View, CViewSearchIndex>("CViewSearchIndex");
    plat::ClassRegistry::add<plat::View, CViewSearchContent>("CViewSearchContent");
}
