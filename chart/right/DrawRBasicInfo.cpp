#include "chart/DrawRBasicInfo.h"

#include "platform/base/ClassRegistry.h"
#include "host/PaneHost.h"

namespace {

plat::ClassRegistration<CKtBase, CDrawRBasicInfo> g_basicInfoRegistration("CDrawRBasicInfo");

} // namespace

bool CDrawRBasicInfo::AttachToView(PaneHost* view, bool)
{
    if (!view)
        return false;
    SetView(view);
    view->AddDrawObject(this);
    return true;
}
