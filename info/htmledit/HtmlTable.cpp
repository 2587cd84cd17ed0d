#include "info/htmledit/HtmlTable.h"

#include "common/RequestMainWindow.h"
#include "info/htmledit/HtmlDocument.h"
#include "info/htmledit/HtmlText.h"
#include "platform/base/Text.h"
#include "platform/controls/MessageBox.h"

#include <cstdlib>

namespace htmltable_detail {

constexpr const char* kRowSpanRefused = "Cells which span over multiple rows are NOT supported !";
constexpr const char* kRowWidthsRefused = "All rows must contain the same amount of columns!";
constexpr const char* kMultiCellRefused = "A selection spanning over multiple cells is not allowed.";
constexpr const char* kNoCellRefused = "Please set the cursor into a table cell!";
constexpr const char* kErrorCaption = "Error";

int SpanOf(const HtmlNodeRef& node, const char* name)
{
    if (!node) return 1;
    const HtmlVariant v = node->GetAttribute(name);
    const int n = v.type == HtmlVariant::Type::Int ? v.intValue : std::atoi(v.text.c_str());
    return n >= 1 ? n : 1;
}

bool IsTag(const HtmlNodeRef& node, const char* tag)
{
    return node && node->GetKind() == HtmlDomNode::Kind::Element && node->TagName() == tag;
}

std::string AttributeOr(const CHtmlEditor::cHtmlElement& e, const char* name, const char* fallback)
{
    const std::string value = e.GetAttribute(name);
    return value.empty() ? fallback : value;
}

} // namespace htmltable_detail

// --- Cell ---

bool CHtmlEditor::cHtmlTableCell::IsValid() const
{
    if (!cHtmlElement::IsValid()) return false;
    const std::string tag = m_pNode->TagName(); // not GetTagName, which asks IsValid
    return tag == "TD" || tag == "TH";
}

int CHtmlEditor::cHtmlTableCell::GetRowSpan() const { return IsValid() ? htmltable_detail::SpanOf(m_pNode, "rowspan") : 1; }

int CHtmlEditor::cHtmlTableCell::GetColSpan() const { return IsValid() ? htmltable_detail::SpanOf(m_pNode, "colspan") : 1; }

bool CHtmlEditor::cHtmlTableCell::SetColSpan(int span)
{
    return IsValid() && span >= 1 && SetAttribute("colspan", std::to_string(span));
}

void CHtmlEditor::cHtmlTableCell::SetCellBgColor(const std::string& color)
{
    if (IsValid()) SetAttribute("bgcolor", color);
}

CHtmlEditor::cHtmlTableRow CHtmlEditor::cHtmlTableCell::GetRow() const
{
    return cHtmlTableRow(FindAncestorByTag("TR").GetNode());
}

int CHtmlEditor::cHtmlTableCell::GetRowIndex() const { return GetRow().GetRowIndex(); }

int CHtmlEditor::cHtmlTableCell::GetColumnPos() const
{
    int pos = 0;
    for (cHtmlTableCell c(PreviousSiblingElement().GetNode()); c.IsValid(); c = cHtmlTableCell(c.PreviousSiblingElement().GetNode()))
        pos += c.GetColSpan();
    return pos;
}

bool CHtmlEditor::cHtmlTableCell::MergeRight()
{
    if (!IsValid()) return false;
    cHtmlTableCell next(NextSiblingElement().GetNode());
    if (!next.IsValid()) return false;
    std::string first = StripAffix(StripOuterTag(GetInnerHtml(), "P"), "&nbsp;", true);
    std::string second = StripAffix(StripOuterTag(next.GetInnerHtml(), "P"), "&nbsp;", false);
    SetParagraphContent(first + "&nbsp;" + second);
    SetColSpan(GetColSpan() + next.GetColSpan());
    next.Remove();
    GetTable().RemoveEmptyColumns();
    return true;
}

void CHtmlEditor::cHtmlTableCell::Split()
{
    if (!IsValid()) return;
    const int rowIndex = GetRowIndex();
    const int pos = GetColumnPos();
    const int span = GetColSpan();
    cHtmlTable table = GetTable();
    cHtmlTableCell added = GetRow().InsertColumn(pos + span);
    if (span == 1) {
        for (int r = 0;; ++r) {
            cHtmlTableRow row = table.GetRow(r);
            if (!row.IsValid()) break;
            if (r == rowIndex) continue;
            cHtmlTableCell cell = row.GetCellAtColumn(pos, true);
            if (cell.IsValid()) cell.SetColSpan(cell.GetColSpan() + 1);
        }
        return;
    }
    SetColSpan(span / 2);
    added.SetColSpan(span - span / 2);
}

// --- Row ---

bool CHtmlEditor::cHtmlTableRow::IsValid() const { return cHtmlElement::IsValid() && m_pNode->TagName() == "TR"; }

std::vector<HtmlNodeRef> CHtmlEditor::cHtmlTableRow::Cells() const
{
    std::vector<HtmlNodeRef> cells;
    if (!IsValid()) return cells;
    for (const HtmlNodeRef& n : m_pNode->ChildNodes())
        if (htmltable_detail::IsTag(n, "TD") || htmltable_detail::IsTag(n, "TH")) cells.push_back(n);
    return cells;
}

int CHtmlEditor::cHtmlTableRow::GetRowIndex() const
{
    if (!IsValid()) return -1;
    const cHtmlTable table = GetTable();
    for (int i = 0;; ++i) {
        const cHtmlTableRow row = table.GetRow(i);
        if (!row.IsValid()) return -1;
        if (row.GetNode() == m_pNode) return i;
    }
}

CHtmlEditor::cHtmlTableCell CHtmlEditor::cHtmlTableRow::GetCell(int index) const
{
    const std::vector<HtmlNodeRef> cells = Cells();
    return index >= 0 && index < int(cells.size()) ? cHtmlTableCell(cells[std::size_t(index)]) : cHtmlTableCell();
}

int CHtmlEditor::cHtmlTableRow::GetCellCount() const { return int(Cells().size()); }

CHtmlEditor::cHtmlTableCell CHtmlEditor::cHtmlTableRow::InsertCell(int index)
{
    const std::vector<HtmlNodeRef> cells = Cells();
    HtmlDom* dom = IsValid() ? m_pNode->OwnerDocument() : nullptr;
    if (!dom || index < -1 || index > int(cells.size())) return {};
    HtmlNodeRef cell = dom->CreateElement("TD");
    const HtmlNodeRef before = index >= 0 && index < int(cells.size()) ? cells[std::size_t(index)] : nullptr;
    if (!cell || !m_pNode->InsertBefore(cell, before)) return {};
    cell->SetInnerHtml(cHtmlTableCell::kNewCellContent);
    return cHtmlTableCell(cell);
}

CHtmlEditor::cHtmlTableCell CHtmlEditor::cHtmlTableRow::InsertColumn(int position)
{
    if (!IsValid()) return {};
    const int count = GetCellCount();
    int pos = 0;
    for (int i = 0; i < count; ++i) {
        cHtmlTableCell cell = GetCell(i);
        const int span = cell.GetColSpan();
        if (pos == position) return InsertCell(i);
        if (pos < position && position < pos + span) {
            cell.SetColSpan(span + 1);
            return cell;
        }
        pos += span;
    }
    return InsertCell(-1);
}

bool CHtmlEditor::cHtmlTableRow::DeleteColumn(int position)
{
    int pos = 0;
    for (cHtmlTableCell cell = GetCell(0); cell.IsValid(); cell = cHtmlTableCell(cell.NextSiblingElement().GetNode())) {
        const int span = cell.GetColSpan();
        if (span == 1 && pos == position) {
            cHtmlTable table = GetTable();
            const bool removed = cell.Remove();
            if (GetCellCount() == 0) table.Remove();
            return removed;
        }
        if (span >= 2 && pos <= position && position < pos + span) return cell.SetColSpan(span - 1);
        pos += span;
    }
    return false;
}

CHtmlEditor::cHtmlTableCell CHtmlEditor::cHtmlTableRow::GetCellAtColumn(int position, bool covering) const
{
    const int count = GetCellCount();
    int pos = 0;
    cHtmlTableCell previous;
    for (int i = 0; i < count; ++i) {
        cHtmlTableCell cell = GetCell(i);
        if (pos == position) return cell;
        if (pos > position) break;
        previous = cell;
        pos += cell.GetColSpan();
    }
    return covering ? previous : cHtmlTableCell();
}

// --- Table ---

CHtmlEditor::cHtmlTable CHtmlEditor::cHtmlElement::GetTable() const
{
    return cHtmlTable(FindAncestorByTag("TABLE").GetNode());
}

bool CHtmlEditor::cHtmlTable::IsValid() const { return cHtmlElement::IsValid() && m_pNode->TagName() == "TABLE"; }

std::vector<HtmlNodeRef> CHtmlEditor::cHtmlTable::Rows() const
{
    // The table's own rows, in its sections or directly below it (not those of inner tables).
    std::vector<HtmlNodeRef> rows;
    if (!IsValid()) return rows;
    for (const HtmlNodeRef& n : m_pNode->ChildNodes()) {
        if (htmltable_detail::IsTag(n, "TR"))
            rows.push_back(n);
        else if (htmltable_detail::IsTag(n, "THEAD") || htmltable_detail::IsTag(n, "TBODY") || htmltable_detail::IsTag(n, "TFOOT"))
            for (const HtmlNodeRef& r : n->ChildNodes())
                if (htmltable_detail::IsTag(r, "TR")) rows.push_back(r);
    }
    return rows;
}

int CHtmlEditor::cHtmlTable::GetRowCount() const { return int(Rows().size()); }

int CHtmlEditor::cHtmlTable::GetColumnCount() const
{
    const cHtmlTableRow first = GetRow(0);
    int width = 0;
    for (int i = 0, n = first.GetCellCount(); i < n; ++i) width += first.GetCell(i).GetColSpan();
    return width;
}

CHtmlEditor::cHtmlTableRow CHtmlEditor::cHtmlTable::GetRow(int index) const
{
    const std::vector<HtmlNodeRef> rows = Rows();
    return index >= 0 && index < int(rows.size()) ? cHtmlTableRow(rows[std::size_t(index)]) : cHtmlTableRow();
}

CHtmlEditor::cHtmlTableRow CHtmlEditor::cHtmlTable::InsertRow(int index, int cells)
{
    if (!IsValid()) return {};
    if (cells < 0) cells = GetColumnCount();
    const std::vector<HtmlNodeRef> rows = Rows();
    if (index < -1 || index > int(rows.size())) return {};
    HtmlDom* dom = m_pNode->OwnerDocument();
    HtmlNodeRef row = dom ? dom->CreateElement("TR") : nullptr;
    if (!row) return {};
    bool placed = false;
    if (index >= 0 && index < int(rows.size())) {
        const HtmlNodeRef& at = rows[std::size_t(index)];
        placed = at->ParentNode() && at->ParentNode()->InsertBefore(row, at);
    } else if (!rows.empty()) {
        const HtmlNodeRef& last = rows.back();
        placed = last->ParentNode() && last->ParentNode()->InsertBefore(row, last->NextSibling());
    } else {
        cHtmlElement body;
        for (const HtmlNodeRef& n : m_pNode->ChildNodes())
            if (htmltable_detail::IsTag(n, "TBODY")) {
                body = cHtmlElement(n);
                break;
            }
        if (!body.IsValid()) body = AppendNewElement("TBODY");
        placed = body.IsValid() && body.GetNode()->InsertBefore(row, nullptr);
    }
    if (!placed) return {};
    cHtmlTableRow added(row);
    for (int i = 0; i < cells; ++i) added.InsertCell(0);
    return added;
}

bool CHtmlEditor::cHtmlTable::DeleteRow(int index)
{
    cHtmlTableRow row = GetRow(index);
    if (!row.IsValid() || !row.Remove()) return false;
    if (GetRowCount() > 0)
        RemoveEmptyColumns();
    else
        Remove();
    return true;
}

bool CHtmlEditor::cHtmlTable::InsertColumn(int position)
{
    bool ok = true;
    for (int i = 0;; ++i) {
        cHtmlTableRow row = GetRow(i);
        if (!row.IsValid()) break;
        if (!row.InsertColumn(position).IsValid()) ok = false;
    }
    return ok;
}

bool CHtmlEditor::cHtmlTable::DeleteColumn(int position)
{
    bool ok = true;
    for (int i = 0;; ++i) {
        cHtmlTableRow row = GetRow(i);
        if (!row.IsValid()) break;
        if (!row.DeleteColumn(position)) ok = false;
    }
    return ok;
}

CHtmlEditor::cHtmlTableCell CHtmlEditor::cHtmlTable::GetCellAt(int rowIndex, int position, bool covering) const
{
    const cHtmlTableRow row = GetRow(rowIndex);
    return row.IsValid() ? row.GetCellAtColumn(position, covering) : cHtmlTableCell();
}

void CHtmlEditor::cHtmlTable::ShowError(const std::string& text) const
{
    const std::uint32_t type = plat::MB_OK | plat::MB_ICONERROR;
    if (m_pOwnerWindow)
        plat::messageBox(m_pOwnerWindow, text, htmltable_detail::kErrorCaption, type);
    else
        plat::messageBox(plat::WindowId(GetRequestMainWindow()), text, htmltable_detail::kErrorCaption, type);
}

bool CHtmlEditor::cHtmlTable::BuildSpanMatrix(int& rows, int& width, std::vector<int>& matrix) const
{
    matrix.clear();
    rows = GetRowCount();
    width = GetColumnCount();
    if (rows == 0 || width == 0) return false;
    matrix.assign(std::size_t(rows) * std::size_t(width), 0);
    for (int r = 0; r < rows; ++r) {
        const cHtmlTableRow row = GetRow(r);
        int pos = 0;
        for (int i = 0, n = row.GetCellCount(); i < n; ++i) {
            const cHtmlTableCell cell = row.GetCell(i);
            if (cell.GetRowSpan() > 1) {
                matrix.clear();
                ShowError(htmltable_detail::kRowSpanRefused);
                return false;
            }
            const int span = cell.GetColSpan();
            if (pos < width) matrix[std::size_t(r) * std::size_t(width) + std::size_t(pos)] = span;
            pos += span;
        }
        if (pos != width) {
            matrix.clear();
            ShowError(htmltable_detail::kRowWidthsRefused);
            return false;
        }
    }
    return true;
}

void CHtmlEditor::cHtmlTable::RemoveEmptyColumns()
{
    int rows = 0;
    int width = 0;
    std::vector<int> matrix;
    if (!BuildSpanMatrix(rows, width, matrix)) return;
    for (int col = width - 1; col >= 0; --col) {
        bool starts = false;
        for (int r = 0; r < rows && !starts; ++r) starts = matrix[std::size_t(r) * std::size_t(width) + std::size_t(col)] != 0;
        if (!starts) DeleteColumn(col);
    }
}

std::string CHtmlEditor::cHtmlTable::GetBgColor() const { return GetAttribute("bgcolor"); }
bool CHtmlEditor::cHtmlTable::SetBgColor(const std::string& value) { return IsValid() && SetAttribute("bgcolor", value); }
std::string CHtmlEditor::cHtmlTable::GetCellSpacing() const { return htmltable_detail::AttributeOr(*this, "cellspacing", "2"); }
bool CHtmlEditor::cHtmlTable::SetCellSpacing(const std::string& value) { return IsValid() && SetAttribute("cellspacing", value); }
std::string CHtmlEditor::cHtmlTable::GetCellPadding() const { return htmltable_detail::AttributeOr(*this, "cellpadding", "1"); }
bool CHtmlEditor::cHtmlTable::SetCellPadding(const std::string& value) { return IsValid() && SetAttribute("cellpadding", value); }
std::string CHtmlEditor::cHtmlTable::GetBorder() const { return htmltable_detail::AttributeOr(*this, "border", "0"); }
bool CHtmlEditor::cHtmlTable::SetBorder(const std::string& value) { return IsValid() && SetAttribute("border", value); }
std::string CHtmlEditor::cHtmlTable::GetBorderColor() const { return plat::toUpperAscii(GetAttribute("bordercolor")); }
bool CHtmlEditor::cHtmlTable::SetBorderColor(const std::string& value) { return IsValid() && SetAttribute("bordercolor", value); }

namespace htmltable_detail {
constexpr const char* kRulesWords[] = {"all", "rows", "cols", "none"};
} // namespace htmltable_detail

int CHtmlEditor::cHtmlTable::GetRules() const
{
    const std::string value = GetAttribute("rules");
    for (int i = 0; i < 4; ++i)
        if (plat::equalsNoCase(value, htmltable_detail::kRulesWords[i])) return i;
    return kRulesAll;
}

bool CHtmlEditor::cHtmlTable::SetRules(int rules)
{
    if (!IsValid() || rules < 0 || rules > 3) return false;
    return SetAttribute("rules", htmltable_detail::kRulesWords[rules]);
}

// --- The document's table commands ---

bool CHtmlEditor::cHtmlDocument::InsertTable(unsigned rows, unsigned columns)
{
    if (rows == 0 || columns == 0) return false;
    std::string html = "<TABLE border=1 cellpadding=3>";
    for (unsigned r = 0; r < rows; ++r) {
        html += "<TR>";
        for (unsigned c = 0; c < columns; ++c) html += std::string("<TD>") + cHtmlTableCell::kNewCellContent + "</TD>";
        html += "</TR>";
    }
    html += "</TABLE>";
    return InsertHtml(html);
}

CHtmlEditor::cHtmlTableCell CHtmlEditor::cHtmlDocument::GetCurrentCell()
{
    const cHtmlElement element = GetSelectedElement(true);
    const std::string tag = element.GetTagName();
    const std::uint32_t type = plat::MB_OK | plat::MB_ICONERROR;
    if (tag == "TR" || tag == "TBODY" || tag == "TABLE") {
        plat::messageBox(MessageOwner(), htmltable_detail::kMultiCellRefused, htmltable_detail::kErrorCaption, type);
        return {};
    }
    const cHtmlElement cell = element.FindAncestorByTag("TD");
    if (!cell.IsValid()) {
        plat::messageBox(MessageOwner(), htmltable_detail::kNoCellRefused, htmltable_detail::kErrorCaption, type);
        return {};
    }
    return cHtmlTableCell(cell.GetNode());
}

void CHtmlEditor::cHtmlDocument::InsertColumn(bool after)
{
    const cHtmlTableCell cell = GetCurrentCell();
    if (!cell.IsValid()) return;
    const int pos = cell.GetColumnPos() + (after ? cell.GetColSpan() : 0);
    cell.GetTable().InsertColumn(pos);
}

void CHtmlEditor::cHtmlDocument::InsertRow(bool after)
{
    const cHtmlTableCell cell = GetCurrentCell();
    if (!cell.IsValid()) return;
    cell.GetTable().InsertRow(cell.GetRowIndex() + (after ? 1 : 0), -1);
}
