#include "formula/editor/EditEidolon.h"

#include "controls/ControlColors.h"
#include "formula/editor/GridCtrl.h"
#include "formula/engine/Expression.h"
#include "formula/engine/GbkText.h"
#include "formula/engine/NumericValue.h"
#include "formula/manager/LibraryState.h"
#include "formula/tree/SpinEditEx.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/Screen.h"
#include "platform/ui/ScrollInfo.h"

#include <algorithm>

namespace formula {

namespace {

// One layout at a time across every wizard window: a layout that resizes the window (its
// scroll bar comes or goes) must not start another.
bool g_layingOut = false;

struct LayoutGuard {
    LayoutGuard() { g_layingOut = true; }
    ~LayoutGuard() { g_layingOut = false; }
};

// The byte length of each UTF-8 character of the text, in order.
std::vector<size_t> CharSizes(const std::string& text)
{
    std::vector<size_t> sizes;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        n = std::min(n, text.size() - i);
        sizes.push_back(n);
        i += n;
    }
    return sizes;
}

// A word of an entry of the control colour table, as a colour.
plat::Color ColourWord(int entry, int word) { return plat::Color(ControlColorWord(entry, word)); }

bool ColourEntrySet(int entry) { return ControlColorEntrySet(entry); }

plat::Font WizardFont()
{
    plat::LogFont lf;
    lf.height = 14;
    lf.faceName = "宋体";
    return plat::Font(lf);
}

} // namespace

CEditEidolon::CEditEidolon() : m_font(WizardFont()) {}

CEditEidolon::~CEditEidolon()
{
    m_runs.clear();
    m_spins.clear();
    destroy();
}

bool CEditEidolon::Create(plat::Window& parent, const plat::Rect& rect, uint32_t id, uint32_t style, uint32_t exStyle)
{
    plat::CreateParams params;
    params.className = "CEditEidolon";
    params.style = style | plat::WS_CHILD;
    params.exStyle = exStyle;
    params.rect = rect;
    params.parent = &parent;
    params.id = id;
    return create(params);
}

int CEditEidolon::onCreate()
{
    m_font = WizardFont();
    MeasureMarker();
    return 0;
}

void CEditEidolon::MeasureMarker()
{
    plat::Dc dc;
    dc.selectFont(m_font);
    const plat::Size marker = dc.getTextExtent(kWizardMarker);
    m_spinWidth = marker.cx * 3 / 2;
    m_spinHeight = marker.cy;
    m_lineHeight = dc.getTextExtent("A").cy;
}

int CEditEidolon::TextWidth(const std::string& text) const
{
    plat::Dc dc;
    dc.selectFont(m_font);
    return dc.getTextExtent(text).cx;
}

void CEditEidolon::SetFont(const plat::Font& font, bool redraw)
{
    m_font = plat::Font(font.logFont());
    MeasureMarker();
    for (auto& spin : m_spins)
        spin->SetFont(m_font);
    if (redraw && exists())
        invalidate();
}

CSpinEditEx* CEditEidolon::SpinEdit(int index) const
{
    return index >= 0 && index < SpinEditCount() ? m_spins[static_cast<size_t>(index)].get() : nullptr;
}

bool CEditEidolon::TakeRanges()
{
    bool taken = true;
    for (const auto& spin : m_spins)
        if (spin && spin->isVisible() && spin->Parameter() && !spin->Edit().TakeRange())
            taken = false;
    return taken;
}

void CEditEidolon::ClearText()
{
    m_formula = nullptr;
    m_text.clear();
}

void CEditEidolon::EnsureSpinEdits(int count)
{
    while (SpinEditCount() < count) {
        auto spin = std::make_unique<CSpinEditEx>();
        const int index = SpinEditCount();
        spin->Create(*this, plat::Rect{0, 0, m_spinWidth, m_spinHeight + 4}, static_cast<uint32_t>(index));
        spin->SetFont(m_font);
        m_spins.push_back(std::move(spin));
    }
    while (SpinEditCount() > count)
        m_spins.pop_back();
    for (auto& spin : m_spins)
        spin->show(plat::SW_HIDE);
}

CSpinEditEx* CEditEidolon::BindSpin(char digit)
{
    if (digit < '1' || digit > '9' || !m_formula)
        return nullptr;
    const int index = digit - '1';
    CSpinEditEx* spin = SpinEdit(index);
    if (!spin)
        return nullptr;
    const auto params = NumericParams(*m_formula);
    spin->SetParameter(index < static_cast<int>(params.size()) ? params[static_cast<size_t>(index)].second : nullptr);
    return spin;
}

void CEditEidolon::ShowNoParameters()
{
    m_runs.clear();
    EnsureSpinEdits(0);
    m_noParams = 1;
    m_laidOut = 0;
    m_lineCount = 0;
    m_contentHeight = 0;
    UpdateScrollBar();
    invalidate();
}

void CEditEidolon::SetParamLines(const std::vector<std::string>& lines, CExpression* formula, bool focus)
{
    m_formula = formula;
    m_lines = lines;
    m_lineForm = true;
    LayOutLines(focus);
}

void CEditEidolon::LayOutLines(bool focus)
{
    const int params = m_formula ? static_cast<int>(NumericParams(*m_formula).size()) : 0;
    if (m_lines.empty() || params == 0) {
        ShowNoParameters();
        return;
    }
    LayoutGuard guard;
    m_noParams = 0;
    m_laidOut = 0;
    EnsureSpinEdits(params);
    m_runs.clear();
    size_t labelWidth = 0;
    for (const std::string& line : m_lines) {
        const size_t at = line.find(kWizardMarker);
        if (at != std::string::npos)
            labelWidth = std::max(labelWidth, ToGbk(line.substr(0, at)).size());
    }
    labelWidth += 5;

    const int gap = Gap();
    const int top = -m_scroll;
    const size_t markerLength = std::char_traits<char>::length(kWizardMarker);
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const std::string& line = m_lines[i];
        const int y = top + static_cast<int>(i) * m_lineHeight + static_cast<int>(i + 1) * gap;
        auto run = std::make_unique<DrawData>();
        const size_t at = line.find(kWizardMarker);
        if (at == std::string::npos) {
            run->before = line;
            run->beforeRect = {0, y, TextWidth(line), y + m_lineHeight};
        } else {
            const std::string label = line.substr(0, at);
            run->before = std::string(labelWidth - std::min(labelWidth, ToGbk(label).size()), ' ') + label;
            const int x = TextWidth(run->before);
            run->beforeRect = {0, y, x, y + m_lineHeight};
            const size_t digitAt = at + markerLength;
            const char digit = digitAt < line.size() ? line[digitAt] : '\0';
            run->after = digitAt < line.size() ? line.substr(digitAt + 1) : std::string();
            int afterX = x;
            if ((run->spin = BindSpin(digit))) {
                run->spin->ShowAt(x, y - m_spinHeight / 4);
                afterX += m_spinWidth;
            }
            run->afterRect = {afterX, y, afterX + TextWidth(run->after), y + m_lineHeight};
        }
        m_runs.push_back(std::move(run));
    }
    m_lineCount = static_cast<int>(m_lines.size());
    m_contentHeight = m_lineCount * m_lineHeight + (m_lineCount + 1) * gap;
    m_laidOut = 1;
    UpdateScrollBar();
    if (focus && !m_spins.empty())
        m_spins.front()->setFocus();
    invalidate();
}

void CEditEidolon::SetWizardText(const std::string& text, CExpression* formula, bool focus)
{
    m_formula = formula;
    m_lineForm = false;
    if (text != m_text) {
        std::string flat;
        for (char c : text)
            if (c != '\r' && c != '\n')
                flat += c;
        m_text = flat;
    }
    LayOutText(focus);
}

void CEditEidolon::LayOutText(bool focus)
{
    const int params = m_formula ? static_cast<int>(NumericParams(*m_formula).size()) : 0;
    if (m_text.empty() || params == 0) {
        ShowNoParameters();
        return;
    }
    LayoutGuard guard;
    m_noParams = 0;
    EnsureSpinEdits(params);
    // The scroll bar that the first pass shows narrows the window: flow once more then.
    for (int pass = 0; pass < 2; ++pass) {
        const int width = clientRect().right;
        FlowText();
        UpdateScrollBar();
        if (clientRect().right == width)
            break;
    }
    if (focus && !m_spins.empty())
        m_spins.front()->setFocus();
    invalidate();
}

void CEditEidolon::FlowText()
{
    m_laidOut = 0;
    m_runs.clear();
    for (auto& spin : m_spins)
        spin->show(plat::SW_HIDE);
    const int right = std::max(1, clientRect().right - 2 * plat::getSystemMetrics(plat::SM_CXHSCROLL));
    const int gap = Gap();
    int x = 0;
    int y = gap - m_scroll;
    int lines = 1;
    auto newLine = [&] {
        x = 0;
        y += m_lineHeight + gap;
        ++lines;
    };
    // Places a piece of text from x on, moving what does not fit to new lines.
    auto flow = [&](std::string piece) {
        while (!piece.empty()) {
            const int width = TextWidth(piece);
            if (x + width <= right) {
                auto run = std::make_unique<DrawData>();
                run->before = piece;
                run->beforeRect = {x, y, x + width, y + m_lineHeight};
                m_runs.push_back(std::move(run));
                x += width;
                return;
            }
            // Estimate from the average character width, then shrink until it fits.
            const std::vector<size_t> sizes = CharSizes(piece);
            const int average = std::max(1, width / static_cast<int>(sizes.size()));
            size_t count = std::min(sizes.size(), static_cast<size_t>(std::max(0, (right - x) / average)));
            auto bytesOf = [&](size_t n) {
                size_t b = 0;
                for (size_t k = 0; k < n; ++k)
                    b += sizes[k];
                return b;
            };
            while (count > 0 && x + TextWidth(piece.substr(0, bytesOf(count))) > right)
                --count;
            if (count == 0 && x == 0)
                count = 1; // a character wider than the window still takes a line
            if (count > 0) {
                const size_t bytes = bytesOf(count);
                auto run = std::make_unique<DrawData>();
                run->before = piece.substr(0, bytes);
                run->beforeRect = {x, y, x + TextWidth(run->before), y + m_lineHeight};
                m_runs.push_back(std::move(run));
                piece.erase(0, bytes);
            }
            newLine();
        }
    };

    const size_t markerLength = std::char_traits<char>::length(kWizardMarker);
    size_t from = 0;
    for (size_t at = m_text.find(kWizardMarker); at != std::string::npos; at = m_text.find(kWizardMarker, from)) {
        flow(m_text.substr(from, at - from));
        const size_t digitAt = at + markerLength;
        const char digit = digitAt < m_text.size() ? m_text[digitAt] : '\0';
        from = std::min(m_text.size(), digitAt + 1);
        if (CSpinEditEx* spin = BindSpin(digit)) {
            if (x > 0 && x + m_spinWidth > right)
                newLine();
            auto run = std::make_unique<DrawData>();
            run->beforeRect = {x, y, x, y + m_lineHeight};
            run->spin = spin;
            spin->ShowAt(x, y - m_spinHeight / 4);
            x += m_spinWidth;
            run->afterRect = {x, y, x, y + m_lineHeight};
            m_runs.push_back(std::move(run));
        }
    }
    flow(m_text.substr(from));

    m_lineCount = lines;
    m_contentHeight = m_lineCount * m_lineHeight + (m_lineCount + 1) * gap;
    m_laidOut = 1;
}

void CEditEidolon::LayOutAgain(bool focus)
{
    if (m_lineForm)
        LayOutLines(focus);
    else
        LayOutText(focus);
}

void CEditEidolon::UpdateScrollBar()
{
    const int height = clientRect().bottom;
    if (m_contentHeight + m_lineHeight > height && m_contentHeight > 0) {
        plat::ScrollInfo info;
        info.mask = plat::SIF_RANGE | plat::SIF_PAGE | plat::SIF_POS;
        info.nMin = 0;
        info.nMax = m_contentHeight;
        info.nPage = static_cast<unsigned>(std::max(0, height));
        info.nPos = m_scroll;
        showScrollBar(plat::SB_VERT, true);
        setScrollInfo(plat::SB_VERT, info);
    } else {
        m_scroll = 0;
        showScrollBar(plat::SB_VERT, false);
    }
}

void CEditEidolon::OnVScroll(int code)
{
    const int height = clientRect().bottom;
    const int last = std::max(0, m_contentHeight - height);
    int pos = m_scroll;
    switch (code) {
    case plat::SB_LINEUP:
        pos -= m_lineHeight;
        if (pos < m_lineHeight)
            pos = 0;
        break;
    case plat::SB_LINEDOWN:
        pos += m_lineHeight;
        if (pos > last - m_lineHeight)
            pos = last;
        break;
    case plat::SB_PAGEUP: pos -= height; break;
    case plat::SB_PAGEDOWN: pos += height; break;
    case plat::SB_THUMBTRACK:
    case plat::SB_THUMBPOSITION: {
        plat::ScrollInfo info;
        info.mask = plat::SIF_TRACKPOS;
        getScrollInfo(plat::SB_VERT, &info);
        pos = info.nTrackPos;
        break;
    }
    default: return;
    }
    pos = std::clamp(pos, 0, last);
    if (pos == m_scroll) {
        setScrollPos(plat::SB_VERT, pos);
        return;
    }
    m_scroll = pos;
    setScrollPos(plat::SB_VERT, pos);
    LayOutAgain(true);
    invalidate();
}

void CEditEidolon::onSize(uint32_t type, int cx, int cy)
{
    if (m_formula && !g_layingOut)
        LayOutAgain(true);
}

void CEditEidolon::onPaint(plat::Dc& dc)
{
    const plat::Rect client = clientRect();
    const bool set = ColourEntrySet(1);
    dc.fillSolidRect(client, set ? ColourWord(1, 0) : plat::getSysColor(plat::COLOR_BTNFACE));
    dc.setBkMode(plat::TRANSPARENT);
    dc.setTextColor(set ? ColourWord(1, 1) : plat::getSysColor(plat::COLOR_WINDOWTEXT));
    dc.selectFont(m_font);
    if (m_laidOut) {
        for (const auto& run : m_runs) {
            plat::Rect before = run->beforeRect, after = run->afterRect;
            if (!run->before.empty())
                dc.drawText(run->before, before, plat::DT_SINGLELINE | plat::DT_NOPREFIX);
            if (!run->after.empty())
                dc.drawText(run->after, after, plat::DT_SINGLELINE | plat::DT_NOPREFIX);
        }
    }
    if (m_noParams) {
        plat::Rect r = client;
        dc.drawText(kNoParameters, r, plat::DT_SINGLELINE | plat::DT_CENTER | plat::DT_VCENTER);
    }
}

bool CEditEidolon::preTranslateMessage(plat::Msg& msg)
{
    if (msg.message == plat::WM_KEYDOWN && (msg.wParam == plat::VK_TAB || msg.wParam == plat::VK_RETURN) &&
        !m_spins.empty()) {
        const plat::WindowId focus = plat::Window::focus();
        int next = 0;
        for (int i = 0; i < SpinEditCount(); ++i) {
            CSpinEditEx* spin = m_spins[static_cast<size_t>(i)].get();
            if (spin->isVisible() && (spin->id() == focus || spin->Edit().id() == focus)) {
                next = (i + 1) % SpinEditCount();
                break;
            }
        }
        m_spins[static_cast<size_t>(next)]->setFocus();
        return true;
    }
    return plat::Window::preTranslateMessage(msg);
}

plat::LParam CEditEidolon::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == plat::registerMessage(kMsgCompileUpdateData)) {
        if (plat::Window* p = parent())
            return p->send(msg, w, l);
        return 0;
    }
    if (msg == plat::WM_VSCROLL && l == 0) {
        OnVScroll(static_cast<int>(plat::loWord(w)));
        return 0;
    }
    return plat::Window::onMessage(msg, w, l);
}

} // namespace formula
