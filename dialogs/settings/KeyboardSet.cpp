#include "dialogs/settings/KeyboardSet.h"

#include "common/FolderBuilder.h"
#include "common/settings/PublicData.h"
#include "dialogs/settings/KeySet.h"
#include "dialogs/settings/StyleApply.h"
#include "info/AskInputText.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/Resources.h"
#include "platform/paint/Bitmap.h"
#include "dialogs/settings/KeyTables.h"

#include <algorithm>

namespace {

plat::DialogTemplate KeyboardTemplate()
{
    using D = CKeyboardSet;
    plat::DialogTemplate t;
    t.id = D::kTemplateId;
    t.caption = "自定义键盘";
    t.rect = {0, 0, 270, 190};
    t.style = plat::WS_CHILD;
    t.ltext("当前使用的：", -1, {7, 9, 50, 10});
    t.comboBox(D::kNameComboId, {58, 7, 90, 120}, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL);
    t.pushButton("保存(&S)", D::kSaveId, {152, 6, 36, 14});
    t.pushButton("删除(&D)", D::kDeleteId, {190, 6, 36, 14});
    t.pushButton("另存为(&V)...", D::kSaveAsId, {228, 6, 38, 14});
    t.ltext("键列表：", 10181, {7, 26, 50, 10});
    t.add(plat::DlgItemKind::ListView, int(D::kListId), {}, {7, 38, 256, 128}, plat::LVS_REPORT | 0x00010000,
          0x00000200);
    t.pushButton("设置...", D::kEditId, {213, 170, 50, 14});
    return t;
}

std::string CurrentKeyboardName()
{
    std::string colour, font, hotKey;
    if (CPublicData* data = GetPublicData()) data->GetStyleTemplates(colour, font, hotKey);
    return hotKey;
}

void SetCurrentKeyboardName(const std::string& name)
{
    if (CPublicData* data = GetPublicData()) data->SaveStyleTemplates("", "", name);
}

// Icon 10157: a small key cap, drawn as the program has no picture files.
plat::Image DrawKeyIcon()
{
    plat::Bitmap bitmap(16, 16);
    bitmap.fill(plat::rgb(255, 255, 255));
    const plat::Color edge = plat::rgb(64, 64, 64);
    for (int i = 2; i < 14; ++i) {
        bitmap.setPixel(i, 3, edge);
        bitmap.setPixel(i, 12, edge);
    }
    for (int y = 3; y < 13; ++y) {
        bitmap.setPixel(2, y, edge);
        bitmap.setPixel(13, y, edge);
    }
    for (int x = 5; x < 11; ++x) bitmap.setPixel(x, 8, plat::rgb(0, 0, 160));
    return plat::Image(bitmap);
}

plat::Image KeyIcon()
{
    if (!plat::resources::contains(plat::ResourceKind::Icon, CKeyboardSet::kKeyIconId))
        plat::resources::addIcon(CKeyboardSet::kKeyIconId, DrawKeyIcon);
    const std::optional<plat::Icon> icon = plat::resources::icon(CKeyboardSet::kKeyIconId);
    return icon ? icon->image() : DrawKeyIcon();
}

} // namespace

void LoadCurrentKeyboard(const std::string&) { LoadHotKeyTemplate(0); }

CKeyboardSet::CKeyboardSet(plat::Window* owner) : CKtPropertyPageBase(KeyboardTemplate(), owner)
{
    bindControl(int(kNameComboId), m_comboNames);
    bindControl(int(kListId), m_listKeys);
}

CKeyboardSet::~CKeyboardSet() { destroy(); }

bool CKeyboardSet::OnInitDialog()
{
    CKtPropertyPageBase::OnInitDialog();
    plat::Rect client = m_listKeys.clientRect();
    const int w = client.width() - 20;
    m_listKeys.insertColumn(0, "页面名称", plat::LVCFMT_LEFT, int(w * 0.4));
    m_listKeys.insertColumn(1, "快键", plat::LVCFMT_LEFT, int(w * 0.3));
    m_listKeys.insertColumn(2, "键盘精灵", plat::LVCFMT_LEFT, int(w * 0.3));
    m_listKeys.setExtendedStyle(m_listKeys.getExtendedStyle() | plat::LVS_EX_FULLROWSELECT);
    FillKeyList(&m_listKeys);
    if (m_images.create(16, 16)) {
        m_images.add(KeyIcon());
        m_listKeys.setImageList(&m_images, plat::LVSIL_SMALL);
        m_listKeys.setImageList(&m_images, plat::LVSIL_NORMAL);
    }

    const std::string current = CurrentKeyboardName();
    const std::string folder = GetUserDataPath(kFolderKeyboard);
    for (const plat::DirEntry& file : plat::listDir(folder)) {
        if (file.isDir || file.name == "." || file.name == "..") continue;
        const std::string& name = file.name;
        const int row = m_comboNames.addString(name);
        if (!current.empty() && plat::equalsNoCase(name, current)) m_comboNames.setCurSel(row);
    }
    return true;
}

void CKeyboardSet::RefillList()
{
    m_listKeys.deleteAllItems();
    FillKeyList(&m_listKeys);
}

void CKeyboardSet::OnSelChangeName()
{
    const int sel = m_comboNames.getCurSel();
    const std::string name = sel >= 0 ? m_comboNames.getLBText(sel) : std::string();
    if (name.empty()) return;
    SetCurrentKeyboardName(name);
    // The rows point at the entries the load replaces.
    m_listKeys.deleteAllItems();
    LoadOrSaveKeyTemplate(name, kKeyTableLoad);
    FillKeyList(&m_listKeys);
}

std::string CKeyboardSet::AskNewName()
{
    std::vector<std::string> names;
    for (int i = 0; i < m_comboNames.getCount(); ++i) names.push_back(m_comboNames.getLBText(i));
    // Names that can't be plain file names are refused like names in use.
    for (;;) {
        const std::string name = AskInputText("请输入名称...", "键盘名称：", "", &names);
        if (name.empty() || !KeyTemplatePath(name).empty()) return name;
        plat::messageBox(this, "该命名已经存在，请重新输入", "错误", plat::MB_OK | plat::MB_ICONINFORMATION);
    }
}

void CKeyboardSet::SaveAs(const std::string& name)
{
    SetCurrentKeyboardName(name);
    // A key rebound or cleared must not fire its old action: bind from the rows alone.
    ClearKeyMaps();
    ApplyKeyList(&m_listKeys);
    LoadOrSaveKeyTemplate(name, kKeyTableSave);
}

void CKeyboardSet::OnSave()
{
    const int sel = m_comboNames.getCurSel();
    std::string name = sel >= 0 ? m_comboNames.getLBText(sel) : std::string();
    if (name.empty()) {
        name = AskNewName();
        if (name.empty()) return;
        const int row = m_comboNames.addString(name);
        if (row < 0) return;
        m_comboNames.setCurSel(row);
    }
    SaveAs(name);
}

void CKeyboardSet::OnSaveAs()
{
    const std::string name = AskNewName();
    if (name.empty()) return;
    const int row = m_comboNames.addString(name);
    if (row < 0) return;
    m_comboNames.setCurSel(row);
    SaveAs(name);
}

void CKeyboardSet::OnDelete()
{
    const int sel = m_comboNames.getCurSel();
    const std::string name = sel >= 0 ? m_comboNames.getLBText(sel) : std::string();
    if (name.empty()) return;
    m_comboNames.deleteString(sel);
    const std::string path = KeyTemplatePath(name);
    if (!path.empty()) plat::removeFile(path);
}

void CKeyboardSet::OnEditKey()
{
    const int row = m_listKeys.getSelectionMark();
    auto* entry = row >= 0 ? reinterpret_cast<KeyPageInfo*>(m_listKeys.getItemData(row)) : nullptr;
    if (!entry) return;
    CKeySet dialog(this);
    dialog.m_pEntry = entry;
    dialog.m_strPageName = entry->pageName;
    if (dialog.DoModal() != plat::IDOK) return;
    m_listKeys.setItemText(row, 1, KeyText(*entry));
    m_listKeys.setItemText(row, 2, entry->spiritText);
}

void CKeyboardSet::OnOK() { OnSave(); }

bool CKeyboardSet::onApply()
{
    OnOK();
    return true;
}

bool CKeyboardSet::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    if (!header || header->idFrom != kListId) return CKtPropertyPageBase::onNotify(w, header, result);
    if (header->code == plat::NM_DBLCLK) OnEditKey();
    if (result) *result = 0;
    return true;
}

bool CKeyboardSet::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    switch (id) {
    case kNameComboId:
        if (code == plat::CBN_SELCHANGE) OnSelChangeName();
        return true;
    case kSaveId: OnSave(); return true;
    case kSaveAsId: OnSaveAs(); return true;
    case kDeleteId: OnDelete(); return true;
    case kEditId: OnEditKey(); return true;
    default: break;
    }
    return CKtPropertyPageBase::onCommand(id, code, from);
}
