#include "dialogs/settings/TextAndFont.h"

#include "chart/drawing/DrawLinePen.h"
#include "common/UiHelpers.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/FontDialog.h"
#include "platform/paint/Font.h"

namespace {

constexpr int kFontBoldWeight = 700;

plat::DialogTemplate TextAndFontTemplate()
{
    using D = CTextAndFont;
    plat::DialogTemplate t;
    t.id = D::kTemplateId;
    t.caption = "字体";
    t.rect = {0, 0, 220, 80};
    t.style = plat::WS_CHILD;
    t.ltext("文字：", int(D::kTextLabelId), {7, 9, 30, 10});
    t.editText(D::kTextEditId, {38, 7, 175, 40}, plat::ES_READONLY);
    t.pushButton("字体", D::kFontButtonId, {163, 55, 50, 14});
    return t;
}

} // namespace

CTextAndFont::CTextAndFont() : COstPropertyPage(TextAndFontTemplate()) { bindControl(int(kTextEditId), m_edit); }

CTextAndFont::~CTextAndFont() { destroy(); }

void CTextAndFont::RemakePreviewFont()
{
    m_pPreviewFont.reset();
    if (m_pFont) m_pPreviewFont = CreateFontObject(m_pFont->name, m_pFont->size, m_pFont->type);
}

bool CTextAndFont::OnInitDialog()
{
    COstPropertyPage::OnInitDialog();
    RemakePreviewFont();
    if (m_pPreviewFont) m_edit.setFont(*m_pPreviewFont);
    m_edit.setText(m_strText);
    return true;
}

void CTextAndFont::OnFontButton()
{
    RemakePreviewFont();
    plat::LogFont lf;
    if (m_pPreviewFont) lf = m_pPreviewFont->logFont();
    plat::FontDialog dialog(&lf, plat::CF_SCREENFONTS | plat::CF_EFFECTS | plat::CF_INITTOLOGFONTSTRUCT, this);
    if (dialog.doModal() != plat::IDOK || !m_pFont) return;
    const plat::LogFont& chosen = dialog.getLogFont();
    m_pFont->name = chosen.faceName;
    m_pFont->size = -chosen.height;
    m_pFont->type = (chosen.weight == kFontBoldWeight ? kFontBold : 0) | (chosen.italic ? kFontItalic : 0) |
                    (chosen.underline ? kFontUnderline : 0);
    RemakePreviewFont();
    if (m_pPreviewFont) m_edit.setFont(*m_pPreviewFont);
}

bool CTextAndFont::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == kFontButtonId && code == plat::BN_CLICKED) {
        OnFontButton();
        return true;
    }
    return COstPropertyPage::onCommand(id, code, from);
}

bool CTextAndFont::onApply()
{
    if (m_edit.exists()) m_strText = m_edit.text();
    return COstPropertyPage::onApply();
}
