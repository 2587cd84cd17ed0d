#include "info/browser/KtDialogFavHis.h"

#include "common/settings/PublicData.h"
#include "formula/data/DragDataInfo.h"
#include "host/WorkspaceFrames.h"
#include "info/browser/KtIEView.h"
#include "info/web/KtHtmlManView.h"
#include "platform/base/Profile.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"

#include <unistd.h>

namespace {

constexpr plat::WParam kDragLink = 0x100B;
constexpr std::size_t kMaxCurrentDir = 256;

plat::DialogTemplate FavHisTemplate()
{
    plat::DialogTemplate t;
    t.id = CKtDialogFavHis::kTemplateId;
    t.caption = "收藏/历史";
    t.rect = {0, 0, 166, 263};
    t.fontFace = "宋体";
    t.fontPointSize = 9;
    t.style = plat::WS_POPUP | plat::WS_CAPTION | plat::WS_SYSMENU | plat::WS_THICKFRAME | plat::WS_MINIMIZEBOX;
    t.pushButton("收藏", CKtDialogFavHis::kFavoritesButtonId, {0, 0, 30, 12});
    t.pushButton("历史", CKtDialogFavHis::kHistoryButtonId, {31, 0, 30, 12});
    t.pushButton("整理收藏", CKtDialogFavHis::kOrganizeButtonId, {62, 0, 50, 12});
    // The platform's Internet options have no counterpart here.
    t.pushButton("IE设置", CKtDialogFavHis::kOptionsButtonId, {113, 0, 50, 12}, plat::WS_DISABLED);
    t.add(plat::DlgItemKind::TreeView, CKtDialogFavHis::kTreeId, "Tree1", {0, 13, 166, 250},
          plat::TVS_HASBUTTONS | plat::TVS_HASLINES | plat::TVS_LINESATROOT | plat::TVS_SHOWSELALWAYS);
    return t;
}

std::string CurrentDirectory()
{
    char buffer[kMaxCurrentDir] = {};
    return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

} // namespace

CKtDialogFavHis::CKtDialogFavHis(plat::Window* parent, COstBaseDialog** ownerSlot)
    : COstBaseDialog(FavHisTemplate(), parent), m_pOwnerPage(parent)
{
    SetOwnerSlot(ownerSlot);
    bindControl(kTreeId, m_tree);
}

CKtDialogFavHis::~CKtDialogFavHis() { destroy(); }

bool CKtDialogFavHis::onInitDialog()
{
    COstBaseDialog::onInitDialog();
    m_tree.m_mode = CKtDirTreeCtrl::kModeFilling;
    m_tree.DisplayTree(m_strFavoritesFolder, true);
    m_tree.m_mode = CKtDirTreeCtrl::kModeFavorites;
    const std::string profile = CPublicData::MainProfilePath();
    const plat::Rect r{plat::profile::readInt(kFavoriteSection, "NormalLeft", 400, profile),
                       plat::profile::readInt(kFavoriteSection, "NormalTop", 200, profile),
                       plat::profile::readInt(kFavoriteSection, "NormalRight", 650, profile),
                       plat::profile::readInt(kFavoriteSection, "NormalBottom", 500, profile)};
    moveWindow(r);
    m_tree.SetSelPath(CurrentDirectory());
    return true;
}

void CKtDialogFavHis::onSize(std::uint32_t type, int cx, int cy)
{
    COstBaseDialog::onSize(type, cx, cy);
    if (!m_tree.exists()) return;
    const int top = m_tree.rectInParent().top;
    m_tree.moveWindow(plat::Rect{0, top, std::max(0, cx - 1), std::max(top, cy)});
}

void CKtDialogFavHis::onDestroy()
{
    // The rectangle of a minimised window is not its own: the stored one stays.
    if (!isIconic()) {
        const plat::Rect r = windowRect();
        const std::string profile = CPublicData::MainProfilePath();
        plat::profile::writeInt(kFavoriteSection, "NormalLeft", r.left, profile);
        plat::profile::writeInt(kFavoriteSection, "NormalTop", r.top, profile);
        plat::profile::writeInt(kFavoriteSection, "NormalRight", r.right, profile);
        plat::profile::writeInt(kFavoriteSection, "NormalBottom", r.bottom, profile);
    }
    COstBaseDialog::onDestroy();
}

void CKtDialogFavHis::OnFavorites()
{
    m_tree.m_mode = CKtDirTreeCtrl::kModeFilling;
    m_tree.DisplayTree(m_strFavoritesFolder, true);
    m_tree.m_mode = CKtDirTreeCtrl::kModeFavorites;
}

void CKtDialogFavHis::OnHistory()
{
    m_tree.m_mode = CKtDirTreeCtrl::kModeFilling;
    m_tree.LoadHistory();
    m_tree.m_mode = CKtDirTreeCtrl::kModeHistory;
}

void CKtDialogFavHis::OnOrganize()
{
    if (auto* page = dynamic_cast<CKtHtmlManView*>(m_pOwnerPage)) page->OrganizeFavorites();
}

void CKtDialogFavHis::OnSelectionChanged()
{
    const plat::TreeItem item = m_tree.getSelectedItem();
    if (!item) return;
    if (m_tree.m_mode == CKtDirTreeCtrl::kModeFavorites) {
        const std::string path = m_tree.GetFullPath(item);
        if (m_tree.getItemData(item) != 0) {
            m_tree.expand(item, plat::TVE_EXPAND);
            m_tree.OnItemExpanded(item);
            return;
        }
        const std::string url = ReadInternetShortcutUrl(path);
        if (url.empty()) plat::messageBox(this, "不能打开！");
        else OpenAddress(url);
    } else if (m_tree.m_mode == CKtDirTreeCtrl::kModeHistory) {
        if (const OstHistoryUrl* entry = m_tree.HistoryOf(item)) OpenAddress(entry->url);
    }
}

bool CKtDialogFavHis::OpenAddress(const std::string& address)
{
    formula::DragDataInfo info;
    info.request = -1;
    info.SetText(address);
    return WorkspaceDropOnFrame(kDragLink, info);
}

bool CKtDialogFavHis::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    switch (id) {
    case kFavoritesButtonId:
        OnFavorites();
        return true;
    case kHistoryButtonId:
        OnHistory();
        return true;
    case kOrganizeButtonId:
        OnOrganize();
        return true;
    case kOptionsButtonId:
        return true;
    default:
        return COstBaseDialog::onCommand(id, code, from);
    }
}

bool CKtDialogFavHis::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    if (header && header->idFrom == std::uintptr_t(kTreeId)) {
        if (header->code == plat::TVN_SELCHANGED) {
            OnSelectionChanged();
            return true;
        }
        if (header->code == plat::TVN_ITEMEXPANDED) {
            const auto* note = reinterpret_cast<const plat::NmTreeView*>(header);
            m_tree.OnItemExpanded(note->itemNew.hItem);
            return true;
        }
    }
    return COstBaseDialog::onNotify(w, header, result);
}
