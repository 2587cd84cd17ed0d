#include "info/dialogs/HyperParagraphProp.h"

#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/DataExchange.h"
#include "platform/controls/DialogTemplate.h"

#include <cstdio>

namespace {

constexpr const char* kParagraphStyleFormat =
    "stytle = \"margin-top: %s; margin-bottom: %s;  margin-left: %s; margin-right: %s; text-indent: %s; "
    "line-height: %s; letter-spacing: %s\" align=%d";
constexpr const char* kAlignTexts[] = {"默认", "左对齐", "右对齐", "居中对齐", "两端对齐"};
constexpr const char* kPresetTexts[] = {"多倍行距", "默认", "单倍行距", "1.5 倍行距", "2 倍行距"};
// What each preset makes of the line height; null keeps it.
constexpr const char* kPresetHeights[] = {nullptr, "", "1", "1.5", "2"};

plat::DialogTemplate ParagraphTemplate()
{
    using P = CHyperParagraphProp;
    using plat::DlgItemKind;
    plat::DialogTemplate t;
    t.id = P::kDialogId;
    t.caption = "段落属性";
    t.rect = {0, 0, 230, 150};
    t.ltext("段前", plat::IDC_STATIC, {10, 12, 40, 10});
    t.editText(P::kSpaceBeforeId, {52, 10, 55, 12});
    t.ltext("段后", plat::IDC_STATIC, {118, 12, 40, 10});
    t.editText(P::kSpaceAfterId, {162, 10, 55, 12});
    t.ltext("文本左边", plat::IDC_STATIC, {10, 32, 40, 10});
    t.editText(P::kLeftIndentId, {52, 30, 55, 12});
    t.ltext("文本右边", plat::IDC_STATIC, {118, 32, 40, 10});
    t.editText(P::kRightIndentId, {162, 30, 55, 12});
    t.ltext("对齐方式", plat::IDC_STATIC, {10, 52, 40, 10});
    t.comboBox(P::kAlignId, {52, 50, 55, 80}, plat::CBS_DROPDOWNLIST);
    t.ltext("首行缩进", plat::IDC_STATIC, {118, 52, 40, 10});
    t.editText(P::kTextIndentId, {162, 50, 55, 12});
    t.ltext("单字间距", plat::IDC_STATIC, {10, 72, 40, 10});
    t.editText(P::kLetterSpacingId, {52, 70, 55, 12});
    t.ltext("行距大小", plat::IDC_STATIC, {118, 72, 40, 10});
    t.editText(P::kLineHeightId, {162, 70, 43, 12});
    t.comboBox(P::kLinePresetId, {205, 70, 12, 80}, plat::CBS_DROPDOWNLIST);
    t.defPushButton("确定", plat::IDOK, {110, 125, 50, 14});
    t.pushButton("取消", plat::IDCANCEL, {167, 125, 50, 14});
    return t;
}

} // namespace

CHyperParagraphProp::CHyperParagraphProp(plat::Window* parent) : COstBaseDialog(ParagraphTemplate(), parent) {}

std::string CHyperParagraphProp::GetStyleText() const
{
    const int size = std::snprintf(nullptr, 0, kParagraphStyleFormat, m_strSpaceBefore.c_str(), m_strSpaceAfter.c_str(),
                                   m_strLeftIndent.c_str(), m_strRightIndent.c_str(), m_strTextIndent.c_str(),
                                   m_strLineHeight.c_str(), m_strLetterSpacing.c_str(), m_nAlign);
    std::string text(std::size_t(size > 0 ? size : 0), '\0');
    if (size > 0)
        std::snprintf(text.data(), text.size() + 1, kParagraphStyleFormat, m_strSpaceBefore.c_str(),
                      m_strSpaceAfter.c_str(), m_strLeftIndent.c_str(), m_strRightIndent.c_str(),
                      m_strTextIndent.c_str(), m_strLineHeight.c_str(), m_strLetterSpacing.c_str(), m_nAlign);
    return text;
}

bool CHyperParagraphProp::OnInitDialog()
{
    // The lists are filled before the exchange shows the fields in them.
    if (auto* align = itemAs<plat::ComboBox>(kAlignId)) {
        align->resetContent();
        for (const char* text : kAlignTexts) align->addString(text);
        align->setCurSel(m_nAlign);
    }
    if (auto* preset = itemAs<plat::ComboBox>(kLinePresetId)) {
        preset->resetContent();
        for (const char* text : kPresetTexts) preset->addString(text);
        preset->setCurSel(m_nLinePreset);
        // Its list opens as wide as the edit beside it.
        if (plat::Window* edit = item(kLineHeightId)) preset->setDroppedWidth(edit->rectInParent().width());
    }
    ShowLineHeight();
    return true;
}

void CHyperParagraphProp::doDataExchange(plat::DataExchange& dx)
{
    plat::ddxText(dx, kSpaceBeforeId, m_strSpaceBefore);
    plat::ddxText(dx, kSpaceAfterId, m_strSpaceAfter);
    plat::ddxText(dx, kLeftIndentId, m_strLeftIndent);
    plat::ddxText(dx, kRightIndentId, m_strRightIndent);
    plat::ddxCBIndex(dx, kAlignId, m_nAlign);
    plat::ddxText(dx, kTextIndentId, m_strTextIndent);
    plat::ddxText(dx, kLetterSpacingId, m_strLetterSpacing);
    plat::ddxCBIndex(dx, kLinePresetId, m_nLinePreset);
}

void CHyperParagraphProp::ShowLineHeight() { setDlgItemText(kLineHeightId, m_strLineHeight); }

void CHyperParagraphProp::OnPresetChange()
{
    updateData(true);
    if (m_nLinePreset >= 0 && m_nLinePreset < int(std::size(kPresetHeights)) && kPresetHeights[m_nLinePreset])
        m_strLineHeight = kPresetHeights[m_nLinePreset];
    ShowLineHeight();
    if (auto* preset = itemAs<plat::ComboBox>(kLinePresetId)) preset->setCurSel(-1);
    m_nLinePreset = -1;
    if (plat::Window* edit = item(kLineHeightId)) edit->setFocus();
}

void CHyperParagraphProp::OnPresetDropDown()
{
    updateData(true);
    if (auto* preset = itemAs<plat::ComboBox>(kLinePresetId)) preset->setCurSel(-1);
    m_nLinePreset = -1;
    ShowLineHeight();
    if (plat::Window* edit = item(kLineHeightId)) edit->setFocus();
}

void CHyperParagraphProp::OnPresetCloseUp()
{
    updateData(true);
    if (plat::Window* preset = item(kLinePresetId)) preset->setText(m_strLineHeight);
    ShowLineHeight();
    if (plat::Window* edit = item(kLineHeightId)) edit->setFocus();
}

void CHyperParagraphProp::OnOK()
{
    m_strLineHeight = getDlgItemText(kLineHeightId);
    COstBaseDialog::OnOK();
}

bool CHyperParagraphProp::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == std::uint32_t(kLinePresetId)) {
        if (code == plat::CBN_SELCHANGE) OnPresetChange();
        else if (code == plat::CBN_DROPDOWN) OnPresetDropDown();
        else if (code == plat::CBN_CLOSEUP) OnPresetCloseUp();
        return true;
    }
    return COstBaseDialog::onCommand(id, code, from);
}
