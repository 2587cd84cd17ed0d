#include "view/pagefile/OstDlgNewPage.h"

#include "common/instruments/PinyinTable.h"
#include "host/WorkspaceOpening.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/DataExchange.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/Resources.h"
#include "view/PageFrame.h"
#include "view/core/PageInfo.h"
#include "view/core/PageRegistry.h"

#include "common/settings/IniFile.h"

#include <cstdio>
#include <cstring>

namespace {

using plat::DlgItemKind;

constexpr const char* kNewPageCaption = "新建页面";
constexpr const char* kNewPageWarnCaption = "提示";
constexpr const char* kForbiddenPageChars = "\\/:*\"<>|";
constexpr int kHotKeyLimit = 6;
constexpr int kListExtraHeight = 300;
constexpr int kShortDialogHeight = 148;
constexpr std::uint32_t kIconNewPage = 10157;
constexpr std::uint32_t kIconSaveAs = 10112;
constexpr std::uint32_t kIconOpen = 10113;
constexpr int kPinyinBufferSize = 16;

plat::DialogTemplate NewPageTemplate()
{
    plat::DialogTemplate t;
    t.id = COstDlgNewPage::kDialogId;
    t.caption = kNewPageCaption;
    t.rect = {0, 0, 241, 175};
    t.fontFace = "MS Shell Dlg";
    t.fontPointSize = 8;
    t.add(DlgItemKind::Static, COstDlgNewPage::kModeIcon, "", {7, 7, 20, 20}, plat::SS_ICON);
    t.ltext("名称：", plat::IDC_STATIC, {34, 9, 46, 8});
    t.comboBox(COstDlgNewPage::kPageNameEdit, {82, 7, 100, 12}, plat::CBS_SIMPLE);
    t.ltext("键盘精灵：", 10271, {34, 27, 46, 8});
    t.editText(COstDlgNewPage::kHotKeyEdit, {82, 25, 100, 12});
    t.ltext("描述：", 10270, {34, 45, 46, 8});
    t.editText(COstDlgNewPage::kDescEdit, {82, 43, 100, 12});
    t.defPushButton("确定", plat::IDOK, {188, 7, 46, 14});
    t.pushButton("取消", plat::IDCANCEL, {188, 25, 46, 14});
    t.pushButton("删除", COstDlgNewPage::kDeleteButton, {188, 43, 46, 14}, 0);
    t.groupBox("其他选项：", plat::IDC_STATIC, {7, 90, 227, 78});
    t.checkBox("页面关闭时，不自动保存。", COstDlgNewPage::kNoOverwriteCheck, {16, 104, 200, 10});
    t.checkBox("不允拆分窗口大小拖动。", COstDlgNewPage::kFixedSplitCheck, {16, 120, 200, 10});
    t.ltext("报价分类名：", 10369, {16, 138, 50, 8});
    t.editText(COstDlgNewPage::kTabNameEdit, {68, 136, 100, 12});
    return t;
}

plat::DialogTemplate LoadNewPageTemplate()
{
    RegisterNewPageDialog();
    return plat::resources::dialog(COstDlgNewPage::kDialogId).value_or(NewPageTemplate());
}

bool NewPageSameName(const std::string& a, const std::string& b)
{
    return plat::toLowerAscii(a) == plat::toLowerAscii(b);
}

bool HasForbiddenPageChar(const std::string& name)
{
    return name.find_first_of(kForbiddenPageChars) != std::string::npos;
}

} // namespace

void RegisterNewPageDialog()
{
    if (!plat::resources::contains(plat::ResourceKind::Dialog, COstDlgNewPage::kDialogId))
        plat::resources::addDialog(NewPageTemplate());
}

COstDlgNewPage::COstDlgNewPage(plat::Window* parent) : COstBaseDialog(LoadNewPageTemplate(), parent) {}

COstDlgNewPage::~COstDlgNewPage() { destroy(); }

void COstDlgNewPage::doDataExchange(plat::DataExchange& dx)
{
    plat::ddxText(dx, kHotKeyEdit, m_info.m_strHotKey);
    plat::ddxText(dx, kDescEdit, m_info.m_strDesc);
    if (m_nMode == kModeNew || m_nMode == kModeAttributes) {
        int noOverwrite = m_info.m_bNoOverwrite, fixed = m_info.m_bFixedSplit;
        plat::ddxCheck(dx, kNoOverwriteCheck, noOverwrite);
        plat::ddxCheck(dx, kFixedSplitCheck, fixed);
        m_info.m_bNoOverwrite = noOverwrite;
        m_info.m_bFixedSplit = fixed;
        plat::ddxText(dx, kTabNameEdit, m_info.m_strTabName);
    }
}

bool COstDlgNewPage::onInitDialog()
{
    COstBaseDialog::onInitDialog();
    if (!m_strCaption.empty()) setText(m_strCaption);

    // The name box is made again with the styles of the mode.
    plat::Window* old = item(kPageNameEdit);
    plat::Rect rc = old ? old->windowRect() : plat::Rect{};
    if (old) {
        rc = screenToClient(old->windowRect());
        old->show(plat::SW_HIDE);
        old->destroy();
    }
    std::uint32_t style = plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_VSCROLL | plat::CBS_UPPERCASE | plat::CBS_SORT |
        plat::CBS_AUTOHSCROLL | plat::WS_TABSTOP;
    switch (m_nMode) {
    case kModeNew:
    case kModeSaveAs:
    case kModeAttributes: style |= plat::CBS_SIMPLE; break;
    case kModeOpen: style |= plat::CBS_DROPDOWNLIST; break;
    default: style |= plat::CBS_DROPDOWN; break;
    }
    if (m_nMode != kModeNew && m_nMode != kModeSaveAs && m_nMode != kModeAttributes) rc.bottom += kListExtraHeight;
    m_cbName = std::make_unique<plat::ComboBox>();
    m_cbName->create(style, rc, *this, kPageNameEdit);
    m_cbName->setFont(dialogFont());

    // The mode's icon.
    std::uint32_t iconId = 0;
    if (m_nMode == kModeNew || m_nMode == kModeAttributes) iconId = kIconNewPage;
    else if (m_nMode == kModeSaveAs) iconId = kIconSaveAs;
    else if (m_nMode == kModeOpen) iconId = kIconOpen;
    if (auto* icon = itemAs<plat::Static>(kModeIcon); icon && iconId)
        if (std::optional<plat::Icon> image = plat::resources::icon(iconId)) icon->setImage(image->image());

    // Only the name, lookup and description rows and the buttons stay in view.
    if (m_nMode != kModeSaveAs && m_nMode != kModeAttributes) {
        const plat::Rect wr = windowRect();
        setWindowPos(0, 0, 0, wr.width(), kShortDialogHeight, plat::SWP_NOMOVE | plat::SWP_NOZORDER);
    }

    // The template shows every control: Delete stays hidden until the list has a page.
    if (plat::Window* del = item(kDeleteButton)) del->show(plat::SW_HIDE);
    if (m_nMode == kModeAttributes) {
        m_cbName->setText(m_info.m_strName);
        m_strOldName = m_info.m_strName;
    } else if (m_nMode == kModeNew) {
        m_cbName->setText(m_info.m_strName);
    } else if (m_nMode == kModeOpen) {
        for (int id : {kHotKeyEdit, kDescEdit})
            if (plat::Window* edit = item(id)) edit->send(plat::EM_SETREADONLY, 1, 0);
        std::vector<std::string> sections;
        CKtPageInfoSetting& pages = GetPageInfoSetting();
        std::string current;
        if (PageFrame* frame = CurrentPageFrame()) current = frame->GetPageRecord().m_strName;
        IniGetKeyNames(nullptr, sections, pages.GetFileName());
        for (const std::string& name : sections) {
            PageInfo info;
            if (!pages.ReadPageInfo(name, &info) || !info.m_bShowInMainMenu) continue;
            if (!current.empty() && NewPageSameName(name, current)) continue;
            m_cbName->addString(name);
        }
        if (m_cbName->getCount() == 0) {
            if (plat::Window* ok = item(plat::IDOK)) ok->enable(false);
        } else {
            m_cbName->setCurSel(0);
            ShowSelected();
            if (plat::Window* del = item(kDeleteButton)) del->show(plat::SW_SHOW);
        }
    }

    m_cbName->setFocus();
    m_cbName->setEditSel(0, -1);
    if (auto* hotKey = itemAs<plat::Edit>(kHotKeyEdit)) hotKey->setLimitText(kHotKeyLimit);
    return false;
}

bool COstDlgNewPage::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == std::uint32_t(kPageNameEdit)) {
        if (code == plat::CBN_SELCHANGE) OnSelChangeName();
        else if (code == plat::CBN_EDITCHANGE) OnEditChangeName();
        return true;
    }
    if (id == std::uint32_t(kDeleteButton) && code == plat::BN_CLICKED) {
        OnDeletePage();
        return true;
    }
    return COstBaseDialog::onCommand(id, code, from);
}

void COstDlgNewPage::ShowSelected()
{
    const int sel = m_cbName ? m_cbName->getCurSel() : plat::CB_ERR;
    if (sel < 0) return;
    PageInfo info;
    if (GetPageInfoSetting().ReadPageInfo(m_cbName->getLBText(sel), &info) != 1) return;
    setDlgItemText(kHotKeyEdit, info.m_strHotKey);
    setDlgItemText(kDescEdit, info.m_strDesc);
}

void COstDlgNewPage::OnSelChangeName() { ShowSelected(); }

void COstDlgNewPage::OnEditChangeName()
{
    const std::string name = m_cbName ? m_cbName->text() : std::string{};
    if (name.empty()) {
        setDlgItemText(kHotKeyEdit, {});
        return;
    }
    char abbrev[kPinyinBufferSize] = {};
    BuildPinyinAbbrev(plat::toGbk(name), abbrev, kPinyinBufferSize);
    std::string text(abbrev, strnlen(abbrev, kPinyinBufferSize));
    if (text.size() > std::size_t(kHotKeyLimit)) text.resize(kHotKeyLimit);
    setDlgItemText(kHotKeyEdit, text);
}

void COstDlgNewPage::Warn(const std::string& text, plat::Window* focus)
{
    plat::messageBox(this, text, kNewPageWarnCaption, plat::MB_OK | plat::MB_ICONWARNING);
    if (focus) focus->setFocus();
}

void COstDlgNewPage::onOK()
{
    updateData(true);
    m_info.m_strName = m_cbName ? m_cbName->text() : getDlgItemText(kPageNameEdit);
    if (m_nMode == kModeOpen) return COstBaseDialog::onOK();
    const std::string& name = m_info.m_strName;
    if (name.empty()) return Warn("页面名称不能为空，请输入。", m_cbName.get());
    if (HasForbiddenPageChar(name))
        return Warn(std::string("页面名称不能包含下列任何字符之一:") + "\r" + kForbiddenPageChars, m_cbName.get());
    if (m_info.m_strHotKey.empty()) return Warn("键盘精灵不能为空，请输入。", item(kHotKeyEdit));
    std::string list;
    if (IsSystemPageName(name, &list)) {
        const std::string text = "\r\n1、抱歉！\" " + name + " \"是系统页面名称，请换一个名称。\r\n\r\n2、" + list;
        return Warn(text, m_cbName.get());
    }
    if (m_nMode == kModeAttributes) {
        PageInfo existing;
        if (!NewPageSameName(name, m_strOldName) && GetPageInfoSetting().ReadPageInfo(name, &existing)) {
            char text[512];
            std::snprintf(text, sizeof text, "页面 [%s] 已经存在,请换个名称。", name.c_str());
            plat::messageBox(this, text, {}, plat::MB_OK);
            if (m_cbName) m_cbName->setFocus();
            return;
        }
        return COstBaseDialog::onOK();
    }
    if (GetWorkspaceOpening().IsPageOpen(name)) return Warn("该页面已经打开,无法产生", m_cbName.get());
    COstBaseDialog::onOK();
}

void COstDlgNewPage::OnDeletePage()
{
    if (!m_cbName) return;
    const int sel = m_cbName->getCurSel();
    if (sel < 0) return;
    const std::string name = m_cbName->getLBText(sel);
    if (!IsPageClosed(name)) return Warn("当前页面不能删除!", nullptr);
    const std::string question = "您确定删除页面\" " + name + " \"吗？";
    if (plat::messageBox(this, question, kNewPageWarnCaption, plat::MB_YESNO | plat::MB_DEFBUTTON2) != plat::IDYES)
        return;
    PageInfo info;
    const int found = GetPageInfoSetting().ReadPageInfo(name, &info);
    if (info.m_bNoOverwrite) return Warn("系统页面，不能删除!", nullptr);
    if (found == 1) {
        PageHotKeyItem item;
        item.m_strKey = info.m_strHotKey;
        item.m_strPage = name;
        SendPageHotKey(&item, 1);
    }
    if (!GetPageInfoSetting().DeletePage(name)) return;
    m_cbName->deleteString(sel);
    if (m_cbName->getCount() == 0) {
        m_cbName->invalidate();
        if (plat::Window* del = this->item(kDeleteButton)) del->enable(false);
        if (plat::Window* ok = this->item(plat::IDOK)) ok->enable(false);
        setDlgItemText(kHotKeyEdit, {});
        setDlgItemText(kDescEdit, {});
        return;
    }
    m_cbName->setCurSel(0);
    ShowSelected();
}

void COstDlgNewPage::describeModal(plat::ModalRequest& req) const
{
    req.className = "COstDlgNewPage";
    req.templateId = kDialogId;
    req.caption = m_strCaption.empty() ? kNewPageCaption : m_strCaption;
}
