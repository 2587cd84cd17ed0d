#include "app/title/SelfButtonBar.h"

#include "app/title/SelfDrawSettings.h"
#include "common/settings/TitleButtonFile.h"
#include "common/RunLog.h"
#include "common/settings/PublicData.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/controls/MessageBox.h"
#include "platform/paint/Dc.h"
#include "platform/paint/DcSelect.h"

#include <algorithm>

namespace {

constexpr const char* kTitleStripFontName = "报价页面Tab标签文本";
constexpr const char* kRemoveButtonQuestion = "是否从工具条里删除?";
// Owner kinds of the top bar's panels and of the left menu panel.
constexpr int kFirstTopPanelKind = 11;
constexpr int kLastTopPanelKind = 21;
constexpr int kLeftMenuPanelKind = 100;

int StripFirstRowCount(int n) { return (n + 1) / 2; }

} // namespace

bool IsSingleRowOwnerKind(int kind) { return kind == 11 || kind == 14 || kind == 15 || kind == 18; }

const plat::Font* GetTitleStripFont()
{
    CPublicData* data = GetPublicData();
    FontProperty* entry = data ? data->FindFontEntry(kTitleStripFontName) : nullptr;
    return entry ? entry->GetFont() : nullptr;
}

plat::Window* CSelfButtonBar::GetOwnerWindow() const { return plat::Window::fromId(m_hOwnerWnd); }

void CSelfButtonBar::MeasureButton(plat::Dc* dc, const CSelfButton& button,
                                   const SelfDrawSettings* settings)
{
    if (!settings || !settings->IsAdvanced()) return;
    const int width = dc ? dc->getTextExtent(button.m_strCaption).cx + settings->nButMargin
                         : settings->nButMargin;
    m_nCellWidth = std::max(m_nCellWidth, width);
    m_nCellHeight = std::max(m_nCellHeight, settings->nHeight - 2);
    m_nSpacing = settings->nButDistance;
}

int CSelfButtonBar::Load(const std::string& section, const std::string& file,
                         const SelfDrawSettings* settings, int alignment)
{
    m_nAlignment = alignment;
    m_strFile = file;
    const std::string path = GetTitleButtonFilePath(file);
    if (!plat::fileExists(path)) return 0;
    plat::Dc measure;
    plat::FontSelect font(measure, GetTitleStripFont());
    std::unique_ptr<CSelfButton> more;
    for (const auto& fields : ReadTitleButtonLines(section, path)) {
        std::unique_ptr<CSelfButton> button = CSelfButton::CreateFromFields(fields, settings);
        if (!button) continue;
        button->m_hOwnerWnd = m_hOwnerWnd;
        MeasureButton(&measure, *button, settings);
        button->m_pOwnerStrip = this;
        if (button->m_dwFlags & kSelfMore) {
            button->LoadSubButtons(button->m_strName, file, settings, this);
            more = std::move(button);
            continue;
        }
        m_ayButtons.push_back(std::move(button));
    }
    if (more) m_ayButtons.push_back(std::move(more));
    return GetCount();
}

void CSelfButtonBar::SetArea(const plat::Rect& rect, int horizontal)
{
    m_rcArea = rect;
    if (horizontal == 1 && m_nCellHeight > 0) m_nOffset = (rect.height() - m_nCellHeight) / 2;
    else if (horizontal != 1 && m_nCellWidth > 0) m_nOffset = (rect.width() - m_nCellWidth) / 2;
}

int CSelfButtonBar::PaintWalk(plat::Dc& dc, const SelfDrawSettings* s, bool reverse, plat::Rect cell,
                              const PaintStep& step)
{
    plat::FontSelect font(dc, GetTitleStripFont());
    const int n = GetCount();
    int used = 0;
    int ordinal = 0;
    for (; ordinal < n; ++ordinal) {
        const int i = reverse ? n - 1 - ordinal : ordinal;
        CSelfButton* button = m_ayButtons[static_cast<std::size_t>(i)].get();
        if (!button) continue;
        button->Draw(dc, cell, s, i == m_nHotIndex);
        if (!step(cell, *button, used, ordinal)) break;
    }
    // Buttons left off the strip must not keep a rectangle where they were once drawn.
    for (++ordinal; ordinal < n; ++ordinal) {
        const int i = reverse ? n - 1 - ordinal : ordinal;
        if (CSelfButton* button = m_ayButtons[static_cast<std::size_t>(i)].get()) button->ClearRects();
    }
    return used;
}

int CSelfButtonBar::PaintRightToLeft(plat::Dc& dc, int left, int top, int right, int, const SelfDrawSettings* s)
{
    const plat::Rect cell{right - m_nCellWidth, top + m_nOffset, right, top + m_nCellHeight};
    return PaintWalk(dc, s, true, cell, [&](plat::Rect& c, const CSelfButton& b, int& used, int) {
        const int w = std::max(m_nCellWidth, b.m_rect.width());
        used += w + m_nOffset;
        c.offset(-w - m_nSpacing, 0);
        return c.left >= left;
    });
}

int CSelfButtonBar::PaintLeftToRight(plat::Dc& dc, int left, int top, int right, int, const SelfDrawSettings* s)
{
    const plat::Rect cell{left, top + m_nOffset, left + m_nCellWidth, top + m_nCellHeight};
    return PaintWalk(dc, s, false, cell, [&](plat::Rect& c, const CSelfButton& b, int& used, int) {
        const int w = std::max(m_nCellWidth, b.m_rect.width());
        used += w + m_nOffset;
        c.offset(w + m_nSpacing, 0);
        return c.right < right;
    });
}

int CSelfButtonBar::PaintTopDown(plat::Dc& dc, int left, int top, int right, int bottom, const SelfDrawSettings* s)
{
    const plat::Rect cell{left + m_nOffset, top, right, top + m_nCellHeight};
    return PaintWalk(dc, s, false, cell, [&](plat::Rect& c, const CSelfButton&, int& used, int) {
        used += m_nCellHeight + m_nSpacing;
        c.offset(0, m_nCellHeight + m_nSpacing);
        return c.bottom < bottom;
    });
}

int CSelfButtonBar::PaintBottomUp(plat::Dc& dc, int left, int top, int right, int bottom, const SelfDrawSettings* s)
{
    const plat::Rect cell{left + m_nOffset, bottom - m_nCellHeight, right, bottom};
    return PaintWalk(dc, s, true, cell, [&](plat::Rect& c, const CSelfButton&, int& used, int) {
        used += m_nCellHeight + m_nSpacing;
        c.offset(0, -m_nCellHeight - m_nSpacing);
        return c.top >= top;
    });
}

int CSelfButtonBar::PaintTopDownVariable(plat::Dc& dc, int left, int top, int, int bottom,
                                         const SelfDrawSettings* s)
{
    const plat::Rect cell{left, top, left + m_nCellWidth, top + m_nCellHeight};
    return PaintWalk(dc, s, false, cell, [&](plat::Rect& c, const CSelfButton& b, int& used, int) {
        const int h = std::max(m_nCellHeight, b.m_rect.height());
        used += h + m_nOffset;
        c.offset(0, h + m_nSpacing);
        return c.bottom < bottom;
    });
}

int CSelfButtonBar::PaintRows(plat::Dc& dc, int left, int top, int right, int, const SelfDrawSettings* s)
{
    const plat::Rect first{left, top, left + m_nCellWidth, top + m_nCellHeight};
    const bool oneRow = IsSingleRowOwnerKind(m_nOwnerKind);
    const int firstRow = StripFirstRowCount(GetCount());
    return PaintWalk(dc, s, false, first, [&](plat::Rect& c, const CSelfButton& b, int& used, int ordinal) {
        const int w = std::max(m_nCellWidth, b.m_rect.width());
        used += w + m_nOffset;
        if (!oneRow && ordinal == firstRow - 1)
        {
            c = first;
            c.offset(0, std::max(m_nCellHeight, b.m_rect.height()) + m_nSpacing);
        }
        else
            c.offset(w + m_nSpacing, 0);
        return c.right < right;
    });
}

plat::Rect CSelfButtonBar::GetExtent() const
{
    if (m_nOwnerKind == kLeftMenuPanelKind) {
        int h = 0;
        for (const auto& b : m_ayButtons)
            if (b) h += std::max(m_nCellHeight, b->m_bmpImage.height()) + m_nSpacing;
        return plat::Rect{0, 0, 0, h};
    }
    if (m_nOwnerKind >= kFirstTopPanelKind && m_nOwnerKind <= kLastTopPanelKind) {
        const int count = IsSingleRowOwnerKind(m_nOwnerKind) ? GetCount() : StripFirstRowCount(GetCount());
        int w = 0;
        for (int i = 0; i < count; ++i)
            if (const CSelfButton* b = GetAt(i)) w += std::max(m_nCellWidth, b->m_bmpImage.width()) + m_nSpacing;
        return plat::Rect{0, 0, w, 0};
    }
    if (m_ayButtons.empty()) return {};
    return m_ayButtons.front()->m_rect.united(m_ayButtons.back()->m_rect);
}

CSelfButton* CSelfButtonBar::HitTest(int x, int y)
{
    const plat::Point p{x, y};
    if (!m_rcArea.contains(p)) return nullptr;
    const bool reverse = m_nAlignment == 1 || m_nAlignment == 3;
    const int n = GetCount();
    for (int k = 0; k < n; ++k) {
        const int i = reverse ? n - 1 - k : k;
        CSelfButton* b = GetAt(i);
        if (b && b->m_nId > 0 && !b->m_rect.isEmpty() && b->m_rect.contains(p)) {
            m_nHotIndex = i;
            return b;
        }
    }
    return nullptr;
}

int CSelfButtonBar::TrackHover(int& changed, int x, int y, plat::Window* window)
{
    if (m_rcArea.contains(plat::Point{x, y})) {
        for (const auto& b : m_ayButtons)
            if (b && b->m_nId > 0 && !b->m_rect.isEmpty()) b->OnMouseOver(x, y, window);
        return 0;
    }
    for (const auto& b : m_ayButtons) {
        if (b && b->IsHot()) {
            b->m_dwFlags &= ~kSelfHot;
            changed = 1;
            break;
        }
    }
    return 0;
}

int CSelfButtonBar::ClearHover()
{
    for (const auto& b : m_ayButtons)
        if (b && b->m_nId > 0 && !b->m_rect.isEmpty()) b->m_dwFlags &= ~kSelfHot;
    return 1;
}

CSelfButton* CSelfButtonBar::FindButton(const CSelfButton& button, int* index)
{
    for (int i = 0; i < GetCount(); ++i) {
        CSelfButton* b = GetAt(i);
        if (b && b->m_strName == button.m_strName) {
            if (index) *index = i;
            return b;
        }
    }
    return nullptr;
}

int CSelfButtonBar::AddButton(const CSelfButton& button)
{
    if (FindButton(button)) return 0;
    if (!button.CanWriteConfigLine()) {
        WriteRunLog("标题按钮含有逗号,未加入: " + button.m_strName);
        return 0;
    }
    auto copy = std::make_unique<CSelfButton>();
    copy->CopyFrom(button);
    copy->m_hOwnerWnd = m_hOwnerWnd;
    const auto at = m_ayButtons.empty() ? m_ayButtons.end() : m_ayButtons.end() - 1;
    m_ayButtons.insert(at, std::move(copy));
    plat::Dc measure;
    plat::FontSelect font(measure, GetTitleStripFont());
    const SelfDrawSettings& settings = GetSelfDrawSettings();
    for (const auto& b : m_ayButtons) {
        if (!b) continue;
        b->m_pOwnerStrip = this;
        MeasureButton(&measure, *b, &settings);
    }
    SaveRight();
    return 0;
}

int CSelfButtonBar::RemoveButton(const CSelfButton& button)
{
    int index = -1;
    if (!FindButton(button, &index)) return 0;
    const int answer = plat::messageBox(GetOwnerWindow(), kRemoveButtonQuestion, {},
                                        plat::MB_YESNO | plat::MB_ICONQUESTION | plat::MB_DEFBUTTON2);
    if (answer != plat::IDYES) return 0;
    m_ayButtons.erase(m_ayButtons.begin() + index);
    SaveRight();
    return 0;
}

int CSelfButtonBar::SaveRight()
{
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& b : m_ayButtons) {
        if (!b) continue;
        // A "," in a text would read back as other fields: such a button is left out.
        if (!b->CanWriteConfigLine()) {
            WriteRunLog("标题按钮含有逗号,未保存: " + b->m_strName);
            continue;
        }
        entries.emplace_back(std::to_string(entries.size() + 1), b->ToConfigLine());
    }
    const std::string file = m_strFile.empty() ? std::string(kTitleButtonFileName) : m_strFile;
    plat::profile::replaceSection(kRightStripSection, entries, GetTitleButtonFilePath(file));
    return 1;
}

void CSelfButtonBar::RemoveAll()
{
    while (!m_ayButtons.empty()) m_ayButtons.pop_back();
}
