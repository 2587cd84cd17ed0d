#include "chart/drawing/DrawLText.h"

#include "chart/drawing/DrawLEdit.h"

#include "chart/figures/KtMinuteFigure.h"
#include "common/UiHelpers.h"
#include "host/KeyLookup.h"
#include "common/settings/PublicData.h"
#include "platform/base/Archive.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/paint/Cursor.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Font.h"
#include "platform/paint/PaintConstants.h"
#include "platform/ui/Window.h"
#include "platform/ui/Messages.h"
#include "host/PaneHost.h"

#include <algorithm>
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

constexpr int kTextEditMinSpaces = 18;

// Keys that open no edit: tab, escape, the navigation and editing keys, the function keys.
bool TextKeyOpensNoEdit(std::uint32_t key)
{
    return key == 9 || key == 27 || (key >= 33 && key <= 47) || (key >= 112 && key <= 135);
}

} // namespace

CDrawLText::CDrawLText(const plat::Rect& rect, CKtMinuteFigure* owner) : CDrawLine(rect, owner)
{
    m_strText = kDefaultText;
    LoadPenSettings(kTextSection);
    LoadFontSettings(kTextSection);
    RemakeFont();
}

CDrawLText::~CDrawLText()
{
    // The box's window goes now; its loss of focus must not reach a tool half gone.
    if (m_pEdit)
        m_pEdit->m_pOwner = nullptr;
    m_pEdit.reset();
}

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

bool CDrawLText::MoveHandle(int handle, int x, int y, PaneHost* view) { return MoveOneAnchor(handle, x, y, view); }

int CDrawLText::HitTest(int x, int y, PaneHost* view, int extra1, int extra2)
{
    if (x >= m_rect.left && x < m_rect.right && y >= m_rect.top && y < m_rect.bottom) {
        SetStartPoint(x, y);
        return -1;
    }
    if (extra1 && m_pEdit)
        m_pEdit->OnKillFocus();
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
    const plat::Size size = MeasureInFont(typed.empty() ? std::string(" ") : " " + typed, GetView());
    const plat::Rect r{m_rect.left, m_rect.top, m_rect.left + size.cx + kBoxPadding, m_rect.top + size.cy};
    SetRect(&r, GetView());
}

plat::Size CDrawLText::MeasureInFont(const std::string& text, PaneHost* view) const
{
    plat::Window* window = view ? view->GetViewWnd() : nullptr;
    std::unique_ptr<plat::ClientDc> client = window && window->exists() ? window->getDc() : nullptr;
    plat::Dc memory;
    plat::Dc& dc = client ? client->dc() : memory;
    plat::Font* font = TextFont();
    plat::Font old;
    if (font)
        old = dc.selectFont(*font);
    const plat::Size size = dc.getTextExtent(text);
    if (font)
        dc.selectFont(old);
    return size;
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
    if (m_pEdit && m_pEdit->exists())
        m_pEdit->setText(m_strText);
    SendSaveDrawings();
}

int CDrawLText::OnToolKey(std::uint32_t key, std::uint32_t, std::uint32_t, PaneHost* view)
{
    plat::Rect r = m_rect;
    switch (key) {
    case plat::VK_LEFT: r.offset(-m_nKeyStep, 0); break;
    case plat::VK_UP: r.offset(0, -m_nKeyStep); break;
    case plat::VK_RIGHT: r.offset(m_nKeyStep, 0); break;
    case plat::VK_DOWN: r.offset(0, m_nKeyStep); break;
    default: BeginEdit(key, view); return 1;
    }
    SetRect(&r, view);
    return 1;
}

void CDrawLText::BeginEdit(std::uint32_t key, PaneHost* view)
{
    if (TextKeyOpensNoEdit(key) || !view)
        return;
    plat::Window* window = view->GetViewWnd();
    if (!window || !window->exists())
        return;
    plat::Font* font = TextFont();
    const plat::Size space = MeasureInFont(" ", view);
    const int bytes = int(plat::toGbk(m_strText).size());
    const int width = std::max({bytes * space.cx, kTextEditMinSpaces * space.cx, m_rect.right - m_rect.left});
    plat::Rect box{m_rect.left, m_rect.top, m_rect.left + width, m_rect.top + space.cy};
    if (!m_pEdit) {
        auto edit = std::make_unique<CDrawLEdit>(this);
        if (!edit->create(plat::WS_VISIBLE | plat::ES_AUTOHSCROLL, box, *window, CDrawLEdit::kControlId, 0))
            return;
        if (font)
            edit->setFont(*font);
        m_pEdit = std::move(edit);
    }
    view->LPtoDPRect(&box);
    m_pEdit->moveWindow(box);
    m_pEdit->show(plat::SW_SHOW);
    if (key != 1)
        m_pEdit->setText(m_strText == kDefaultText ? std::string() : m_strText);
    m_pEdit->setFocus();
    m_pEdit->setSel(0, -1);
    const int end = m_pEdit->charCount();
    m_pEdit->setSel(end, end);
    // The character of this key must not start the frame's keyboard lookup.
    SetSwallowNextChar(1);
}
