#include "chart/drawing/DrawLText.h"

#include "chart/figures/KtMinuteFigure.h"
#include "common/UiHelpers.h"
#include "common/settings/PublicData.h"
#include "platform/base/Archive.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/paint/Cursor.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Font.h"
#include "platform/paint/PaintConstants.h"
#include "platform/ui/Messages.h"
#include "view/core/KtView.h"

#include <cstring>

namespace {

constexpr const char* kTextSection = "Text";
constexpr const char* kTextItemFont = "图元内文本";
constexpr int kTextFigureKind = 1;
constexpr int kTextStyleKind = 16;
constexpr int kTextTextKind = 48;
constexpr int kTextFontKind = 96;
constexpr int kTextPeriodKind = 128;

std::string TextTrim(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// The font keys of the section in UserSeting.ini, else in the main profile.
void TextLoadFont(DrawLineFont* font)
{
    std::string file = CDrawLine::UserSettingsFile();
    if (!plat::profile::hasKey(kTextSection, "FontName", file))
        file = CPublicData::MainProfilePath();
    if (!plat::profile::hasKey(kTextSection, "FontName", file))
        return;
    font->name = plat::profile::readString(kTextSection, "FontName", "", file);
    font->size = plat::profile::readInt(kTextSection, "FontSize", font->size, file);
    font->type = plat::profile::readInt(kTextSection, "FontType", font->type, file);
}

} // namespace

CDrawLText::CDrawLText(const plat::Rect& rect, CKtMinuteFigure* owner) : CDrawLine(rect, owner)
{
    m_strText = kDefaultText;
    LoadPenSettings(kTextSection);
    TextLoadFont(&m_font);
    RemakeFont();
}

CDrawLText::~CDrawLText() = default;

std::string CDrawLText::CutText(const std::string& text)
{
    return plat::fromGbk(plat::gbkCut(plat::toGbk(text), kTextBytes - 1));
}

void CDrawLText::RemakeFont()
{
    if (!m_font.name.empty())
        m_pFont = CreateFontObject(m_font.name, m_font.size, m_font.type);
}

plat::Font* CDrawLText::TextFont() const
{
    if (m_pFont)
        return m_pFont.get();
    CPublicData* data = GetPublicData();
    FontProperty* entry = data ? data->FindFontEntry(kTextItemFont) : nullptr;
    return entry ? entry->pFont.get() : nullptr;
}

void CDrawLText::Serialize(plat::Archive& ar)
{
    CDrawLine::Serialize(ar);
    if (ar.isStoring()) {
        ar.writeI32(m_nTextFlag);
        char bytes[kTextBytes] = {};
        const std::string gbk = plat::toGbk(m_strText);
        const std::string_view cut = plat::gbkCut(gbk, kTextBytes - 1);
        std::memcpy(bytes, cut.data(), cut.size());
        ar.writeBytes(bytes, kTextBytes);
        return;
    }
    if (ar.failed())
        return;
    std::int32_t flag = 0;
    char bytes[kTextBytes] = {};
    if (!ar.readI32(flag) || !ar.readBytes(bytes, kTextBytes))
        return;
    m_nTextFlag = flag;
    m_strText = plat::fromGbk(std::string_view(bytes, ::strnlen(bytes, kTextBytes)));
}

void CDrawLText::SetText(const std::string& text)
{
    m_strText = CutText(text);
    RemakeFont();
}

std::string CDrawLText::ShownText() const
{
    return " " + TextTrim(m_strText);
}

int CDrawLText::GetHandleCursor(int handle) const
{
    return (handle >= 1 && handle <= 8) || handle < 0 ? plat::IDC_SIZEALL : 0;
}

bool CDrawLText::GetMathLine(CMathBreakLine* out, int line) { return GetEdgeLine(out, line); }

bool CDrawLText::MoveHandle(int handle, int x, int y, CKtView* view) { return MoveOneAnchor(handle, x, y, view); }

int CDrawLText::HitTest(int x, int y, CKtView* view, int extra1, int extra2)
{
    if (x >= m_rect.left && x < m_rect.right && y >= m_rect.top && y < m_rect.bottom) {
        SetStartPoint(x, y);
        return -1;
    }
    return CDrawLine::HitTest(x, y, view, extra1, extra2);
}

void CDrawLText::Draw(plat::Dc* dc, const plat::Rect* clip)
{
    if (!dc || !IsShownInPeriod() || !m_pOwnerFigure)
        return;
    const plat::Rect mapped = m_pOwnerFigure->DataToRect(m_segment);
    if (mapped.left == kInvalidPixel || mapped.right == kInvalidPixel)
        return;
    m_rect = mapped;
    plat::Font* font = TextFont();
    plat::Font oldFont;
    if (font)
        oldFont = dc->selectFont(*font);
    if (m_bPreviewPending) {
        SetShortFlags(std::uint16_t(GetShortFlags() | kStatePreview));
        DrawSelected(dc);
        SetShortFlags(std::uint16_t(GetShortFlags() & ~kStatePreview));
    }
    // The box follows the text at every drawing.
    const plat::Size size = dc->getTextExtent(m_strText);
    m_rect = {mapped.left, mapped.top, mapped.left + size.cx + kBoxPadding, mapped.top + size.cy};
    m_segment.pixels = m_rect;
    const int oldMode = dc->setBkMode(plat::TRANSPARENT);
    const plat::Pen oldPen = dc->selectPen(plat::Pen(int(m_pen.style), m_pen.width, m_pen.color));
    DrawShape(dc);
    dc->selectPen(oldPen);
    if (m_pOwnerFigure->IsCurrentDrawObj(this))
        DrawTracker(dc, 1, clip);
    else
        m_bPreviewPending = 0;
    dc->setBkMode(oldMode);
    if (font)
        dc->selectFont(oldFont);
}

void CDrawLText::DrawShape(plat::Dc* dc)
{
    if (!dc)
        return;
    CMathBreakLine line;
    if (!GetMathLine(&line, 1) || line.IsEmpty())
        return;
    const plat::Color old = dc->setTextColor(m_pen.color);
    dc->textOut(line.GetSegment().left, line.GetSegment().top + 1, ShownText());
    dc->setTextColor(old);
}

void CDrawLText::CommitText(const std::string& typed)
{
    const std::string text = CutText(typed);
    if (text == m_strText)
        return;
    m_strText = text;
    plat::Dc dc;
    plat::Font* font = TextFont();
    if (font)
        dc.selectFont(*font);
    const plat::Size size = dc.getTextExtent(typed.empty() ? std::string(" ") : " " + typed);
    const plat::Rect r{m_rect.left, m_rect.top, m_rect.left + size.cx + kBoxPadding, m_rect.top + size.cy};
    SetRect(&r, GetView());
}

void CDrawLText::ApplyProperty(int, int)
{
    if (!m_pOwnerFigure || !GetView())
        return;
    std::uint8_t pen[DrawLinePen::kSize] = {};
    m_pen.CopyTo(pen, int(sizeof pen));
    std::string name = kTextSection;
    std::uint32_t style = GetStyle();
    char text[kTextBytes] = {};
    const std::string cut = CutText(m_strText);
    std::memcpy(text, cut.data(), std::min(cut.size(), std::size_t(kTextBytes - 1)));
    const DrawLineRequest records[] = {
        {kDrawLineObject, this, int(sizeof(CDrawLine))},
        {kTextFigureKind, m_pOwnerFigure, int(sizeof(CKtMinuteFigure))},
        {kDrawLineName, name.data(), int(name.size() + 1)},
        {kDrawLinePen, pen, int(sizeof pen)},
        {kTextStyleKind, &style, int(sizeof style)},
        {kTextTextKind, text, kTextBytes},
        {kTextFontKind, &m_font, int(sizeof m_font)},
        {kTextPeriodKind, m_periodFlags.data(), int(sizeof(std::int32_t) * kPeriodFlagCount)},
    };
    if (EditInView(records) == 1)
        m_pen.CopyFrom(pen, int(sizeof pen));
    RemakeFont();
    SendSaveDrawings();
}
