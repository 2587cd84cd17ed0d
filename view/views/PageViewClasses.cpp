#include "view/views/PageViewClasses.h"

#include "platform/base/ClassRegistry.h"
#include "platform/frame/View.h"
#include "view/KtSplitViewBase.h"
#include "view/containers/ViewExternExePage.h"
#include "view/containers/ViewNewSplit.h"
#include "view/views/KtGraphicFinanceView.h"
#include "view/views/ViewCompare.h"
#include "view/views/ViewCtrl.h"
#include "view/views/ViewMenuPage.h"
#include "view/views/ViewQuickInfoIndex.h"
#include "view/views/ViewTmvSmall.h"
#include "view/views/ViewTopPage.h"
#include "view/views/ViewXKtSmall.h"

void RegisterMenuPageViewClasses()
{
    static const bool done = [] {
        plat::ClassRegistry::add<plat::View, CViewMenuPage>("CViewMenuPage");
        plat::ClassRegistry::add<plat::View, CViewTopPage>("CViewTopPage");
        plat::ClassRegistry::add<plat::View, CKtGraphicFinanceView>("CKtGraphicFinanceView");
        plat::ClassRegistry::add<plat::View, CViewCompare>("CViewCompare");
        plat::ClassRegistry::add<plat::View, CViewTLFX>("CViewTLFX");
        plat::ClassRegistry::add<plat::View, CViewLevel2Quote>("CViewLevel2Quote");
        plat::ClassRegistry::add<plat::View, CViewTmvSmall>("CViewTmvSmall");
        plat::ClassRegistry::add<plat::View, CViewXKtSmall>("CViewXKtSmall");
        plat::ClassRegistry::add<plat::View, CViewGraphAnalyse>("CViewGraphAnalyse");
        plat::ClassRegistry::add<plat::View, CViewCtrl>("CViewCtrl");
        plat::ClassRegistry::add<EmbeddedView, CViewCtrl>("CViewCtrl");  // the mini window's view
        // The further views page files name.
        plat::ClassRegistry::add<plat::View, CKtSplitViewBase>("CKtSplitViewBase");
        plat::ClassRegistry::add<plat::View, CViewQuickInfoIndex>("CViewQuickInfoIndex");
        plat::ClassRegistry::add<plat::View, CViewExternExePage>("CViewExternExePage");
        // The placeholder views of the split page and of the super-stock page.
        plat::ClassRegistry::add<plat::View, CViewNewSplit>("CViewNewSplit");
        plat::ClassRegistry::add<plat::View, CViewSuperStock>("CViewSuperStock");
        return true;
    }();
    (void)done;
}
