#include "formula/manager/ExpTabCtrl.h"

#include "formula/manager/DlgFormulaMan.h"
#include "formula/manager/LibraryState.h"
#include "formula/screening/DlgUnionList.h"
#include "formula/tree/TreeCtrlFormula.h"
#include "platform/controls/ControlConstants.h"

namespace formula {

namespace {

constexpr uint32_t kExpTreeStyle = plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_BORDER | plat::TVS_HASBUTTONS |
                                   plat::TVS_HASLINES | plat::TVS_LINESATROOT | plat::TVS_SHOWSELALWAYS;
constexpr int kImageCurrentSel = 3;
constexpr int kImageCombined = 27;
constexpr uint8_t kItemTypeCurrentSel = 18;
constexpr uint8_t kItemTypeCombined = 17;

} // namespace

CExpTabCtrl::CExpTabCtrl() : m_tree(std::make_unique<CTreeCtrlFormula>(std::string())) {}

CExpTabCtrl::~CExpTabCtrl()
{
    m_tree->destroy();
    destroy();
}

CTreeCtrlFormula* CExpTabCtrl::GetTree() const { return exists() ? m_tree.get() : nullptr; }

bool CExpTabCtrl::SetUp()
{
    if (getItemCount() == 0)
        for (size_t i = 0; i < kExpTabs.size(); ++i)
            insertItem(static_cast<int>(i), kExpTabs[i].text);
    if (!m_tree->exists() && !m_tree->create(kExpTreeStyle, plat::Rect{0, 0, 10, 10}, *this, kIdExpTabTree))
        return false;
    m_tree->setMode(kTreeViewTab);
    return true;
}

int CExpTabCtrl::OnCreate()
{
    if (COstTabCtrl::OnCreate() == -1)
        return -1;
    return SetUp() ? 0 : -1;
}

void CExpTabCtrl::PreSubclassWindow()
{
    if (!exists() || !SetUp())
        return;
    plat::Rect first;
    const plat::Rect client = clientRect();
    const int top = getItemRect(0, &first) ? first.bottom - 1 : client.top;
    m_tree->moveWindow(plat::Rect{client.left, top, client.right, client.bottom});
}

void CExpTabCtrl::OnSize(uint32_t type, int cx, int cy)
{
    COstTabCtrl::OnSize(type, cx, cy);
    if (cx > 0 && cy > 0 && m_tree->exists())
        m_tree->moveWindow(clientRect());
}

void CExpTabCtrl::OnSelChange()
{
    CTreeCtrlFormula* tree = GetTree();
    CDlgFormulaMan* manager = Library().manager;
    const int tab = getCurSel();
    if (!tree || !tree->exists() || !manager || tab < 0 || tab >= static_cast<int>(kExpTabs.size()))
        return;
    const int kinds = tree->GetKindRoots(false);
    const bool currentSel = tree->FindRoot(kTreeCurrentSel) != 0;
    const bool combined = tree->FindRoot(kTreeCombined) != 0;
    tree->modifyExStyle(0, plat::WS_EX_CLIENTEDGE);
    tree->setImageList(CDlgFormulaMan::TreeImages());
    tree->setOwner(manager);
    tree->Clear();
    if (currentSel) {
        tree->AddSpecialRoot(kTreeCurrentSel, kImageCurrentSel, kItemTypeCurrentSel);
    }
    if (combined) {
        CDlgUnionList::LoadUnionTree(*tree, tree->AddSpecialRoot(kTreeCombined, kImageCombined, kItemTypeCombined));
    }
    for (int kind : {1, 2, 4, 8})
        if (kinds & kind)
            tree->Refresh(manager->FindTree(kind), kExpTabs[size_t(tab)].fillFlags, 0);
    if (const plat::TreeItem first = tree->getRootItem()) {
        tree->expand(first, plat::TVE_EXPAND);
        tree->selectItem(first);
    }
}

void CExpTabCtrl::onDestroy()
{
    m_tree->destroy();
    COstTabCtrl::onDestroy();
}

bool CExpTabCtrl::onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result)
{
    if (msg == plat::WM_NOTIFY && l && reinterpret_cast<const plat::NotifyHeader*>(l)->code == plat::TCN_SELCHANGE) {
        OnSelChange();
        return false; // the dialog hears of it as well
    }
    return COstTabCtrl::onReflect(msg, w, l, result);
}

} // namespace formula
