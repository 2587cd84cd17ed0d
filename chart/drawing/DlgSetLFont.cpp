#include "chart/drawing/DlgSetLFont.h"

#include "chart/drawing/DrawLine.h"
#include "common/UiHelpers.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/FontDialog.h"
#include "platform/paint/Font.h"

namespace {

constexpr const char* kLFontSection = "Text";
constexpr int kLFontBoldWeight = 700;

} // namespace

CDlgSetLFont::CDlgSetLFont(PaneHost* view, CDrawLine* line) : CDrawLinePage(kTemplateId, "文字", view, line)
{
    plat::DialogTemplate tpl = dialogTemplate();
    tpl.editText(kTextEditId, {8, 8, 200, 80}, plat::ES_MULTILINE | plat::ES_AUTOVSCROLL);
    tpl.pushButton("文本设置", kFontButtonId, {8, 96, 60, 14});
    setTemplate(std::move(tpl));
    bindControl(kTextEditId, m_edit);
    if (line)
        m_font = line->m_font;
}

CDlgSetLFont::~CDlgSetLFont() = default;

void CDlgSetLFont::RemakeFont()
{
    const DrawLineFont& f = Record();
    m_pShownFont = CreateFontObject(f.name, f.size, f.type);
    if (!m_edit.exists())
        return;
    // The text is shown as the tool will draw it: in its font and the pen's colour.
    if (m_pShownFont)
        m_edit.setFont(*m_pShownFont);
    m_edit.setTextColor(m_pen.color);
}

bool CDlgSetLFont::onInitDialog()
{
    CDrawLinePage::onInitDialog();
    setModified(true);
    m_pShownFont.reset();
    m_edit.setText(m_strText);
    RemakeFont();
    return true;
}

void CDlgSetLFont::TakeFont(const std::string& face, int height, int weight, bool italic, bool underline,
                            std::uint32_t color)
{
    DrawLineFont& f = Record();
    f.name = face;
    f.size = -height;
    f.type = 0;
    if (weight == kLFontBoldWeight)
        f.type += kFontBold;
    if (italic)
        f.type += kFontItalic;
    if (underline)
        f.type += kFontUnderline;
    m_pen.color = color;
    RemakeFont();
}

void CDlgSetLFont::ChooseFont()
{
    setModified(true);
    RemakeFont();
    plat::LogFont lf;
    if (m_pShownFont)
        lf = m_pShownFont->logFont();
    plat::FontDialog dialog(&lf, plat::CF_SCREENFONTS | plat::CF_EFFECTS | plat::CF_INITTOLOGFONTSTRUCT, this);
    dialog.setColor(m_pen.color);
    if (dialog.doModal() != plat::IDOK)
        return;
    const plat::LogFont& chosen = dialog.getLogFont();
    TakeFont(chosen.faceName, chosen.height, chosen.weight, chosen.italic, chosen.underline, dialog.getColor());
}

bool CDlgSetLFont::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == std::uint32_t(kFontButtonId)) {
        ChooseFont();
        return true;
    }
    if (id == std::uint32_t(kTextEditId)) {
        if (code == plat::EN_CHANGE)
            setModified(true);
        return true;
    }
    return CDrawLinePage::onCommand(id, code, from);
}

bool CDlgSetLFont::onApply()
{
    if (m_edit.exists())
        m_strText = m_edit.text();
    if (m_pView && m_pLine) {
        if (m_pPenTarget)
            *m_pPenTarget = m_pen;
        m_pLine->m_font = Record();
        m_pLine->SetText(m_strText);
        m_pLine->NotifyChanged();
        const std::string file = CDrawLine::UserSettingsFile();
        m_pLine->SaveFontSettings(kLFontSection, file);
        m_pLine->SaveDefaultsAs(kLFontSection, file);
        if (!m_pLine->m_pOwnerFigure)
            return true;
    }
    return CDrawLinePage::onApply();
}
