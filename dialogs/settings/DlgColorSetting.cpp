#include "dialogs/settings/DlgColorSetting.h"

#include "controls/ControlHost.h"
#include "common/settings/PublicData.h"
#include "controls/ControlColorRefresh.h"
#include "dialogs/settings/ShippedSettings.h"
#include "dialogs/settings/StyleTemplate.h"
#include "dialogs/settings/SysParamSetting.h"
#include "dialogs/settings/SystemSetProSheet.h"
#include "host/WorkspaceFrames.h"
#include "info/AskInputText.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"
#include "platform/frame/MdiFrame.h"
#include "platform/paint/Font.h"

#include <cstdio>

namespace {

// Messages of the list box and its palette (a colour chosen, the rows' records released).
constexpr plat::MsgId kMsgListNotice = 0x7E9;
constexpr plat::MsgId kMsgQuiet1 = 0x7EA;
constexpr plat::MsgId kMsgColourChosen = 0x7EC;
constexpr plat::MsgId kMsgColourChosen2 = 0x7ED;
constexpr plat::MsgId kMsgFreeItems = 0x7EE;
constexpr const char* kPromptCaption = "提示";

plat::DialogTemplate PageTemplate(std::uint32_t id)
{
    plat::DialogTemplate t;
    t.id = id;
    t.caption = id == CDlgColorSetting::kFontPageId ? "字体设置" : "风格设置";
    t.rect = {0, 0, 270, 190};
    t.style = plat::WS_CHILD;
    t.add(plat::DlgItemKind::ListBox, CDlgColorSetting::kListId, {}, {7, 7, 180, 176},
          plat::LBS_NOTIFY | plat::LBS_OWNERDRAWFIXED | plat::LBS_HASSTRINGS | plat::WS_VSCROLL | 0x00010000,
          0x00000200);
    t.ltext(id == CDlgColorSetting::kFontPageId ? "选择方案" : "风格方案", plat::IDC_STATIC, {194, 7, 70, 10});
    t.comboBox(CDlgColorSetting::kSchemeComboId, {194, 19, 70, 120}, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL);
    t.pushButton("保存方案(&S)", CDlgColorSetting::kSaveId, {194, 40, 70, 14});
    t.pushButton("删除方案(&D)", CDlgColorSetting::kDeleteId, {194, 58, 70, 14});
    t.pushButton("另存为(&A)...", CDlgColorSetting::kSaveAsId, {194, 76, 70, 14});
    t.pushButton("恢复缺省(&R)", CDlgColorSetting::kRestoreId, {194, 94, 70, 14});
    return t;
}

void RefreshFrames()
{
    GetWorkspaceFrames().RefreshAllFrames();
}

std::string Padded(const std::string& text) { return " " + text + " "; }

plat::Color BackgroundColour(CPublicData* data)
{
    for (ColorProperty* colour : data->GetColorList())
        if (colour && colour->strName == "背景") return colour->crColor;
    return plat::rgb(0, 0, 0);
}

} // namespace

CDlgColorSetting::CDlgColorSetting(std::uint32_t templateId, plat::Window* owner, int kindBits)
    : CKtPropertyPageBase(PageTemplate(templateId), owner), m_nKindBits(kindBits)
{
    bindControl(int(kListId), m_listBox);
    bindControl(int(kSchemeComboId), m_comboScheme);
}

bool CDlgColorSetting::OnInitDialog()
{
    if (plat::Window* restore = childById(kRestoreId)) restore->show(plat::SW_HIDE);
    // The list's presses and releases reach its swatch handling, also on the selected row.
    m_listBox.routeMouse(true);
    std::string colour, font, hotKey;
    if (CPublicData* data = GetPublicData()) data->GetStyleTemplates(colour, font, hotKey);
    std::string current = FontsOnly() ? font : colour;

    std::vector<std::string> names;
    ReadTemplateSectionNames(names, m_nKindBits);
    for (const std::string& name : names) m_comboScheme.addString(name);
    if (names.empty()) {
        current.clear();
    } else if (current.empty()) {
        m_comboScheme.setCurSel(0);
        current = names.front();
    } else {
        m_comboScheme.setCurSel(m_comboScheme.findString(0, current));
    }
    m_strScheme = current;
    m_strShown = ShownScheme();
    FillItemList(current, false);
    return true;
}

std::string CDlgColorSetting::ShownScheme() const
{
    const int selected = m_comboScheme.getCurSel();
    return selected >= 0 ? m_comboScheme.getLBText(selected) : std::string();
}

void CDlgColorSetting::FillItemList(const std::string& name, bool refresh)
{
    if (!m_listBox.exists()) return;
    if (!name.empty()) {
        ApplyStyleTemplate(name, m_nKindBits);
        if (refresh) RefreshFrames();
        FillItemList({}, refresh);
        return;
    }
    CPublicData* data = GetPublicData();
    if (!data) return;
    m_listBox.resetContent();
    m_listBox.FreeItemData();
    auto add = [this](std::uint8_t kind, std::uint8_t sub, int id, std::uint32_t value, std::string text) {
        CKtListBox::ListData record;
        record.byType = kind;
        record.bySubType = sub;
        record.dwId = std::uint32_t(std::uint16_t(id));
        record.dwValue = value;
        record.strText = std::move(text);
        m_listBox.InsertItemWithData(m_listBox.getCount(), record);
    };
    if (m_nKindBits & kTemplateColours)
        for (ColorProperty* colour : data->GetColorList())
            if (colour) add(CKtListBox::kKindColour, 0, colour->nId, colour->crColor, Padded(colour->strName));
    if (m_nKindBits & kTemplateFonts) {
        const plat::Color background = BackgroundColour(data);
        for (FontProperty* font : data->GetFontList()) {
            if (!font || !font->pFont) continue;
            const plat::LogFont& lf = font->pFont->logFont();
            add(CKtListBox::kKindFont, 0, font->nId, background,
                " " + font->strName + " ( " + lf.faceName + "," + std::to_string(lf.height) + ". ) ");
        }
    }
    if (m_nKindBits & kTemplateOptions)
        for (OstSettingProperty* option : data->GetSettingList())
            if (option && option->nKind != OstSettingProperty::kValue)
                add(CKtListBox::kKindOption, option->nKind, option->nId, std::uint32_t(option->nKey),
                    Padded(option->strName));
    if (m_listBox.getCount() > 0) m_listBox.setCurSel(0);
}

void CDlgColorSetting::RecordCurrentScheme(const std::string& name)
{
    CPublicData* data = GetPublicData();
    if (!data) return;
    if (FontsOnly())
        data->SaveStyleTemplates({}, name, {});
    else
        data->SaveStyleTemplates(name, {}, {});
}

void CDlgColorSetting::OnSchemeChange()
{
    if (!m_listBox.exists() || m_comboScheme.getCurSel() < 0) return;
    const std::string previous = m_strShown;
    const std::string next = ShownScheme();
    m_strShown = next;
    // Unsaved edits stay with the scheme they were made in.
    if (previous != next) SaveStyleTemplate(previous, &m_listBox, 1);
    if (next.empty()) return;
    for (std::uint32_t id : {kRestoreId, kSaveId, kDeleteId})
        if (plat::Window* button = childById(id)) button->enable(true);
    ApplyStyleTemplate(next, m_nKindBits);
    RefreshFrames();
    m_strScheme = next;
    RecordCurrentScheme(next);
    FillItemList({}, true);
}

void CDlgColorSetting::OnSaveScheme()
{
    const std::string name = ShownScheme();
    if (name.empty()) {
        OnSaveSchemeAs();
        return;
    }
    SaveStyleTemplate(name, &m_listBox, 1);
}

void CDlgColorSetting::OnSaveSchemeAs()
{
    const bool fonts = FontsOnly();
    for (;;) {
        const std::string name = AskInputText("方案另存为", fonts ? "字体方案名称：" : "色彩方案名称：", "", nullptr);
        if (name.empty()) return;
        bool exists = false;
        for (int i = 0; i < m_comboScheme.getCount() && !exists; ++i)
            exists = plat::equalsNoCase(m_comboScheme.getLBText(i), name);
        if (!exists) {
            const int index = m_comboScheme.addString(name);
            m_comboScheme.setCurSel(index);
            m_strShown = name;
            SaveStyleTemplate(name, &m_listBox, 1);
            return;
        }
        const std::string question = "命名为：\"" + name + "\"的摸板已经存在，重新输入新的名字吗？";
        if (plat::messageBox(this, question, kPromptCaption, plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES)
            return;
    }
}

void CDlgColorSetting::OnDeleteScheme()
{
    const int selected = m_comboScheme.getCurSel();
    const std::string name = ShownScheme();
    if (selected < 0 || name.empty()) return;
    const std::string question = "您确定删除命名为：\"" + name + "\"的摸板吗？";
    if (plat::messageBox(this, question, kPromptCaption, plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES)
        return;
    const int fileKind = (m_nKindBits & kTemplateColours) ? kTemplateColours : kTemplateFonts;
    plat::profile::deleteSection(name, GetTemplateFilePath(fileKind));
    m_comboScheme.deleteString(selected);
    // The scheme now shown is not applied: the colours stay as they are.
    m_comboScheme.setCurSel(m_comboScheme.getCount() > 0 ? 0 : -1);
    m_strShown = ShownScheme();
}

void CDlgColorSetting::RestoreDefaults()
{
    RestoreDefaultSettings(m_nKindBits & (kTemplateColours | kTemplateFonts));
    FillItemList({}, true);
    if (auto* sheet = dynamic_cast<CSystemSetProSheet*>(this->sheet()))
        for (std::uint32_t id : {CSysParamSetting::kBasicPageId, CSysParamSetting::kAdvancedPageId})
            if (plat::PropertyPage* page = sheet->FindPageById(id); page && page->exists())
                page->post(plat::WM_COMMAND, CSysParamSetting::kReloadCommand, 0);
    RefreshFrames();
}

void CDlgColorSetting::OnOK()
{
    if (!m_listBox.exists()) return;
    // What the user changed is kept whatever scheme is shown: without one, in the scheme last
    // applied or the shipped one, which then shows in the list.
    std::string name = ShownScheme();
    if (name.empty()) {
        name = !m_strScheme.empty() ? m_strScheme : FontsOnly() ? kShippedFontScheme : kShippedColourScheme;
        if (m_comboScheme.exists() && m_comboScheme.findStringExact(-1, name) < 0) m_comboScheme.addString(name);
        m_comboScheme.setCurSel(m_comboScheme.findStringExact(-1, name));
        m_strShown = m_strScheme = name;
    }
    SaveStyleTemplate(name, &m_listBox, 1);
    if (m_listBox.exists()) m_listBox.send(kMsgFreeItems, 0, 0);
    UpdateControlColors();
    if (plat::MdiFrame* main = HostMainFrame()) main->invalidate();
    RefreshFrames();
}

void CDlgColorSetting::OnCancel()
{
    if (!m_listBox.exists()) return;
    if (!m_comboScheme.exists() || m_strScheme.empty()) {
        RestoreDefaults();
        return;
    }
    if (ApplyStyleTemplate(m_strScheme, m_nKindBits) == -1)
        RestoreDefaults();
    else
        RefreshFrames();
    RecordCurrentScheme(m_strScheme);
}

bool CDlgColorSetting::onApply()
{
    OnOK();
    return true;
}

void CDlgColorSetting::onReset() { OnCancel(); }

bool CDlgColorSetting::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    switch (id) {
    case kSaveId: OnSaveScheme(); return true;
    case kSaveAsId: OnSaveSchemeAs(); return true;
    case kDeleteId: OnDeleteScheme(); return true;
    case kRestoreId: RestoreDefaults(); return true;
    case kSchemeComboId:
        if (code == plat::CBN_SELCHANGE) {
            OnSchemeChange();
            return true;
        }
        break;
    default: break;
    }
    return CKtPropertyPageBase::onCommand(id, code, from);
}

plat::LParam CDlgColorSetting::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    switch (msg) {
    case kMsgColourChosen:
    case kMsgColourChosen2:
        m_listBox.SetSelectedItemColor(plat::Color(w));
        return 1;
    case kMsgListNotice: return 1;
    case kMsgQuiet1:
    case kMsgFreeItems: return 0;
    default: return CKtPropertyPageBase::onMessage(msg, w, l);
    }
}
