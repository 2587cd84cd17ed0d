// The composite stock page (left quote list, centre chart, right panel in one splitter row)
// and the layout of a page's content after size changes.
#include "view/ViewCutPage.h"

#include "chart/CutRMainManager.h"
#include "chart/objects/KtDrawObj.h"
#include "common/FolderBuilder.h"
#include "common/settings/IniFile.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "view/pages/GridTableTreeDisplay.h"
#include "view/KtSplitViewBase.h"
#include "view/TableBaseWnd.h"
#include "view/ViewRight.h"
#include "view/core/ST_SplitterWnd.h"
#include "view/views/ViewQuote.h"

#include <algorithm>
#include <cstring>

std::unique_ptr<CGridTableTreeDisplay> CViewCutPage::MakeCompositeList()
{
    return std::make_unique<CGridTableTreeDisplay>();
}

void CViewCutPage::onInitialUpdate()
{
    SetScrollSizes(0, 0, 1);
    if (m_split.Get() || !IsEmbeddedView()) return;
    const int kind = GetViewKind(nullptr);
    if (kind != kViewKindStockTech && kind != kViewKindStockTrend) return;
    if (!dynamic_cast<CKtSplitViewBase*>(parent())) return;
    m_composite.Build();
}

void CViewCutPage::RecalcPageLayout(plat::Rect rect, int flag)
{
    if (CKtDrawObj* pane = GetCurrentPane()) {
        if (rect.isEmpty()) GetViewRect(&rect);
        pane->SetRect(&rect, this);
    } else if (HasHostedTable()) {
        if (rect.isEmpty()) GetViewRect(&rect);
        LPtoDPRect(&rect);
        const plat::Rect now = m_pHostedTable->clientRect();
        if (now.width() != rect.width() || now.height() != rect.height()) {
            m_pHostedTable->moveWindow(rect, false);
            m_pHostedTable->RecalcLayout();
        }
    }
    if (auto* left = dynamic_cast<CKtView*>(m_composite.Left())) left->RecalcPageLayout(plat::Rect{}, -1);
    LayoutTopBar();
}
