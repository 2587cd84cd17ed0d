#include "chart/DrawRBasicInfo.h"

#include "platform/base/ClassRegistry.h"
#include "view/core/KtView.h"

namespace {

plat::ClassRegistration<CKtBase, CDrawRBasicInfo> g_basicInfoRegistration("CDrawRBasicInfo");

} // namespace

bool CDrawRBasicInfo::AttachToView(CKtView* view, bool)
{
    if (!view)
        return false;
    SetView(view);
    view->AddDrawObject(this);
    return true;
}
