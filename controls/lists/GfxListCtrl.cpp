#include "controls/lists/GfxListCtrl.h"

#include "common/AppServices.h"
#include "controls/lists/ColorManager.h"
#include "platform/base/NumberText.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/Resources.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Screen.h"
#include "platform/paint/StockObjects.h"

#include <cstdio>
#include <optional>

namespace {

constexpr plat::Color kGfxGridGrey = 0xC0C0C0;
constexpr plat::Color kGfxCategoryLine = 0x808080;
constexpr int kGfxLeadingWideWidth = 20;
constexpr int kGfxLeadingFlags = GFXC_NOSORTMARK | GFXC_FIXEDWIDTH;
constexpr int kGfxTitleChars = 159;
constexpr int kGfxMaxDecimals = 20;
// What the list sends itself so the list view measures its rows again.
constexpr std::uint32_t kGfxRemeasureFlags = 0x0216;
constexpr const char* kGfxHeightSample = "列表字体";
constexpr std::size_t kGfxFaceBytes = 32;

// The first profile font found stays for every list of the process.
std::optional<plat::LogFont>& gfxProfileFont()
{
    static std::optional<plat::LogFont> font;
    return font;
}

std::int32_t readInt32Le(const std::uint8_t* p)
{
    return std::int32_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                        std::uint32_t(p[3]) << 24);
}

void writeInt32Le(std::vector<std::uint8_t>& out, std::int32_t v)
{
    const std::uint32_t u = std::uint32_t(v);
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(u >> (8 * i)));
}

std::string trimmedText(const std::string& text)
{
    const char* blanks = " \t\r\n\v\f";
    const std::size_t b = text.find_first_not_of(blanks);
    if (b == std::string::npos)
        return {};
    return text.substr(b, text.find_last_not_of(blanks) - b + 1);
}

} // namespace

bool ReadGfxLogFont(const std::vector<std::uint8_t>& bytes, plat::LogFont& lf)
{
    static_assert(5 * 4 + 8 + kGfxFaceBytes == kGfxLogFontBytes);
    if (bytes.size() != kGfxLogFontBytes)
        return false;
    const std::uint8_t* p = bytes.data();
    lf.height = readInt32Le(p);
    lf.width = readInt32Le(p + 4);
    lf.escapement = readInt32Le(p + 8);
    lf.orientation = readInt32Le(p + 12);
    lf.weight = readInt32Le(p + 16);
    lf.italic = p[20] != 0;
    lf.underline = p[21] != 0;
    lf.strikeOut = p[22] != 0;
    lf.charSet = p[23];
    // Bytes 24-27: output and clip precision, quality, pitch and family: no use here.
    const char* face = reinterpret_cast<const char*>(p + 28);
    std::size_t n = 0;
    while (n < kGfxFaceBytes && face[n])
        ++n;
    lf.faceName = plat::fromGbk(std::string_view(face, n));
    return true;
}

std::vector<std::uint8_t> WriteGfxLogFont(const plat::LogFont& lf)
{
    std::vector<std::uint8_t> out;
    writeInt32Le(out, lf.height);
    writeInt32Le(out, lf.width);
    writeInt32Le(out, lf.escapement);
    writeInt32Le(out, lf.orientation);
    writeInt32Le(out, lf.weight);
    out.push_back(lf.italic ? 1 : 0);
    out.push_back(lf.underline ? 1 : 0);
    out.push_back(lf.strikeOut ? 1 : 0);
    out.push_back(std::uint8_t(lf.charSet));
    out.insert(out.end(), 4, 0);
    // The face keeps a terminating NUL inside its 32 bytes.
    const std::string face(plat::gbkCut(plat::toGbk(lf.faceName), kGfxFaceBytes - 1));
    out.insert(out.end(), face.begin(), face.end());
    out.resize(kGfxLogFontBytes, 0);
    return out;
}

CGfxListCtrl::CGfxListCtrl()
{
    theColorManager.LoadColors();
    m_crCategoryBk = plat::getSysColor(plat::COLOR_BTNFACE);
    m_penCategory = plat::Pen(plat::PS_SOLID, 1, kGfxCategoryLine);
    EnableColorScheme(true);
    std::optional<plat::LogFont>& cached = gfxProfileFont();
    if (!cached) {
        if (AppServices* app = GetAppServices()) {
            plat::LogFont lf;
            if (ReadGfxLogFont(app->GetProfileBinary(kGfxFontSection, kGfxFontEntry), lf))
                cached = lf;
        }
    }
    SetListFont(cached ? *cached : plat::stockFont(plat::SYSTEM_FIXED_FONT).logFont(), false);
}

CGfxListCtrl::~CGfxListCtrl()
{
    m_header.UnsubclassWindow();
    destroy();
}

void CGfxListCtrl::onDestroy()
{
    m_tip.destroy();
    ListView::onDestroy();
}

int CGfxListCtrl::onCreate()
{
    if (ListView::onCreate() == -1)
        return -1;
    setBkColor(m_crTextBk);
    setPaintEmpty(true);
    AttachHeader();
    return 0;
}

// --- set-up and rows ----------------------------------------------------------------------

void CGfxListCtrl::SetupList(std::vector<std::unique_ptr<ColParam>>& columns, const std::string& listName,
                             bool applyStyle, int rowHeight, bool wideLeadingColumn)
{
    if (columns.empty())
        return;
    CreateColumnManager();
    auto leading = std::make_unique<ColParam>();
    leading->align = 0;
    leading->width = wideLeadingColumn ? kGfxLeadingWideWidth : 0;
    leading->columnFlags = kGfxLeadingFlags;
    columns.insert(columns.begin(), std::move(leading));
    std::vector<int> ids;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const ColParam& c = *columns[i];
        m_pColumnManager->DefineColumn(int(i), c.heading.c_str(), nullptr, c.align, c.width, c.columnFlags,
                                       0, nullptr);
        ids.push_back(int(i));
    }
    m_pColumnManager->SetDisplayedColumns(int(ids.size()), ids.data());
    m_pColumnManager->listName = listName;
    if (!listName.empty())
        m_pColumnManager->LoadLayout(listName);
    columns.clear();
    ApplyColumns();
    if (applyStyle) {
        AttachHeader();
        ModifyFlags(0, GFXS_FULLROWFILL | GFXS_VERTGRID | GFXS_HORZGRID | GFXS_AUTOSORT, 0);
        SetRowHeight(rowHeight, false);
    }
}

int CGfxListCtrl::InsertItemEx(int index, std::uintptr_t itemData)
{
    if (m_pCategoryManager)
        return m_pCategoryManager->AddCategorizedItem(*this, itemData);
    plat::LvItem item;
    item.mask = plat::LVIF_TEXT | plat::LVIF_PARAM;
    item.iItem = index;
    item.lParam = itemData;
    return insertItem(item);
}

int CGfxListCtrl::PositionOfId(int columnId) const
{
    return m_pColumnManager ? m_pColumnManager->FindDisplayedColumn(columnId) : -1;
}

bool CGfxListCtrl::SetItemInt(int row, int columnId, int value)
{
    if (!m_pColumnManager)
        return false;
    return setItemText(row, PositionOfId(columnId), std::to_string(value));
}

bool CGfxListCtrl::SetItemString(int row, int columnId, const std::string& text)
{
    if (!m_pColumnManager)
        return false;
    return setItemText(row, PositionOfId(columnId), trimmedText(text));
}

bool CGfxListCtrl::SetItemDouble(int row, int columnId, float value, int decimals)
{
    if (!m_pColumnManager)
        return false;
    // A negative or huge count would make no sensible format.
    const int places = decimals < 0 ? 0 : (decimals > kGfxMaxDecimals ? kGfxMaxDecimals : decimals);
    char buffer[64];
    plat::formatC(buffer, sizeof buffer, "%.*f", places, double(value));
    return setItemText(row, PositionOfId(columnId), buffer);
}

std::string CGfxListCtrl::GetItemTextById(int row, int columnId) const
{
    if (!m_pColumnManager)
        return {};
    const int position = PositionOfId(columnId);
    return position < 0 ? std::string() : getItemText(row, position);
}

bool CGfxListCtrl::GetCellText(int row, int position, std::string& text) const
{
    if (row < 0 || row >= getItemCount() || position < 0 || position >= columnCount())
        return false;
    text = getItemText(row, position);
    return true;
}

bool CGfxListCtrl::SetItemImage(int row, int position, int image)
{
    if (!(m_dwFlags & GFXS_IMAGECOLUMNS))
        return false;
    return setItemText(row, position, std::to_string(image));
}

bool CGfxListCtrl::SetItemTextEx(int row, int position, std::uintptr_t itemData, const std::string& text)
{
    if (!m_pCategoryManager)
        return setItemText(row, position, text);
    // In category view every row of that item.
    bool any = false;
    for (int r = 0; r < getItemCount(); ++r)
        if (getItemData(r) == itemData && !IsCategoryRow(r))
            any = setItemText(r, position, text) || any;
    return any;
}

bool CGfxListCtrl::SetItemTextEx(int row, int position, std::uintptr_t itemData)
{
    // The owner gives such texts on demand; here the cell is left empty.
    return SetItemTextEx(row, position, itemData, std::string());
}

bool CGfxListCtrl::DeleteItemEx(int row, std::uintptr_t itemData)
{
    if (!m_pCategoryManager)
        return deleteItem(row);
    bool any = false;
    for (int r = getItemCount() - 1; r >= 0; --r)
        if (getItemData(r) == itemData && !IsCategoryRow(r))
            any = deleteItem(r) || any;
    return any;
}

void CGfxListCtrl::ResetContent()
{
    m_header.m_nSortColumn = -1;
    deleteAllItems();
}

// --- columns -------------------------------------------------------------------------------

int CGfxListCtrl::InsertColumnEx(int position, const std::string& heading, int align, int width, int columnFlags)
{
    const int at = insertColumn(position, heading, align, width);
    if (at < 0)
        return at;
    setColumnSubItem(at, at);
    AddColumnKinds(at, columnFlags);
    return at;
}

void CGfxListCtrl::AddColumnKinds(int columnId, int columnFlags)
{
    // Ids past the masks' 32 bits get no mask bits.
    const std::uint32_t bit = GfxColumnBit(columnId);
    const struct {
        int flag;
        std::uint32_t* mask;
    } kinds[] = {
        {GFXC_DROPLIST, &m_dwDropListColumns},   {GFXC_DROPDOWN, &m_dwDropDownColumns},
        {GFXC_EDIT, &m_dwEditColumns},           {GFXC_NUMERIC, &m_dwNumericColumns},
        {GFXC_CURRENCY, &m_dwCurrencyColumns},   {GFXC_SORTABLE, &m_header.m_dwAscending},
        {GFXC_IMAGE, &m_dwImageColumns},         {GFXC_NOSORTMARK, &m_header.m_dwNoSortMark},
        {GFXC_FIXEDWIDTH, &m_header.m_dwLockedWidth},
    };
    for (const auto& kind : kinds)
        if (columnFlags & kind.flag)
            *kind.mask |= bit;
}

int CGfxListCtrl::GetColumnId(int position) const { return getColumnSubItem(position); }

int CGfxListCtrl::GetColumnCount() const { return HasHeader() ? columnCount() : 0; }

void CGfxListCtrl::DeleteAllColumns()
{
    for (int i = columnCount() - 1; i >= 0; --i)
        deleteColumn(i);
}

int CGfxListCtrl::MoveColumn(int& from, int& to)
{
    if (from == 0)
        return 0;
    if (to == 0)
        to = 1;
    const int n = columnCount();
    // Dropping a column on its own edges moves nothing.
    if (from < 0 || from >= n || to < 0 || to > n || to == from || to == from + 1)
        return 0;
    const int format = getColumnFormat(from);
    const int width = getColumnWidth(from);
    const std::string title(plat::utf8FirstChars(getColumnText(from), kGfxTitleChars));
    const int id = GetColumnId(from);
    const int at = insertColumn(to, title, format, width);
    if (at < 0)
        return 0;
    setColumnSubItem(at, id);
    const int old = from < at ? from : from + 1;
    for (int row = 0; row < getItemCount(); ++row)
        setItemText(row, at, getItemText(row, old));
    deleteColumn(old);
    if (m_pColumnManager)
        m_pColumnManager->SaveIfNamed(*this);
    return 1;
}

void CGfxListCtrl::SetHeaderImage(int position, int image)
{
    setColumnText(position, std::to_string(image) + "_");
}

void CGfxListCtrl::SetHeaderImageList(const plat::ImageList* images) { m_header.m_pImageList = images; }

void CGfxListCtrl::EnableHeaderDrag(bool on)
{
    m_header.m_bDragEnabled = on;
}

void CGfxListCtrl::CreateColumnManager() { m_pColumnManager = std::make_unique<CGfxColumnManager>(); }

void CGfxListCtrl::ApplyColumns()
{
    if (m_pColumnManager)
        m_pColumnManager->ApplyToList(*this);
}

void CGfxListCtrl::SyncColumnManager()
{
    if (m_pColumnManager)
        m_pColumnManager->ReadFromHeader(*this);
}

bool CGfxListCtrl::HasHeader() const
{
    // The header is part of a report list's window.
    return exists() && (style() & plat::LVS_TYPEMASK) == plat::LVS_REPORT;
}

// --- appearance ----------------------------------------------------------------------------

void CGfxListCtrl::ModifyFlags(std::uint32_t remove, std::uint32_t add, std::uint32_t swpFlags)
{
    m_dwFlags = (m_dwFlags & ~remove) | add;
    ShowStyleChange(swpFlags);
}

void CGfxListCtrl::ModifyExtStyle(std::uint32_t remove, std::uint32_t add, std::uint32_t swpFlags)
{
    setExtendedStyle((getExtendedStyle() & ~remove) | add);
    ShowStyleChange(swpFlags);
}

void CGfxListCtrl::ShowStyleChange(std::uint32_t swpFlags)
{
    if (!exists())
        return;
    if (swpFlags)
        setWindowPos(0, 0, 0, 0, 0, swpFlags | plat::SWP_NOZORDER | plat::SWP_NOMOVE | plat::SWP_NOSIZE);
    else
        invalidate();
}

void CGfxListCtrl::RemeasureRows()
{
    const plat::Rect wr = windowRect();
    plat::WindowPos pos;
    pos.hwnd = id();
    pos.cx = wr.width();
    pos.cy = wr.height();
    pos.flags = kGfxRemeasureFlags;
    send(plat::WM_WINDOWPOSCHANGED, 0, reinterpret_cast<plat::LParam>(&pos));
}

void CGfxListCtrl::SetRowHeight(int height, bool categoryRows)
{
    if (exists()) {
        // With a window the font decides the height.
        plat::Dc measure;
        measure.selectFont(m_fontNormal);
        height = measure.getTextExtent(kGfxHeightSample).cy + 8;
    }
    if (categoryRows)
        m_nCategoryRowHeight = height;
    else
        m_nRowHeight = height;
    if (exists())
        RemeasureRows();
}

void CGfxListCtrl::SetListFont(const plat::LogFont& lf, bool recalcHeight)
{
    m_fontNormal = plat::Font(lf);
    plat::LogFont bold = lf;
    bold.weight = plat::FW_BOLD;
    m_fontBold = plat::Font(bold);
    plat::LogFont underline = lf;
    underline.weight = 0;
    underline.underline = true;
    m_fontUnderline = plat::Font(underline);
    plat::LogFont italic = lf;
    italic.weight = 0;
    italic.italic = true;
    m_fontItalic = plat::Font(italic);
    m_bHasFont = true;
    if (recalcHeight && exists())
        SetRowHeight(0, false);
}

bool CGfxListCtrl::GetListFont(plat::LogFont* lf) const
{
    if (!m_bHasFont || !lf)
        return false;
    *lf = m_fontNormal.logFont();
    return true;
}

void CGfxListCtrl::EnableColorScheme(bool on)
{
    m_bUseScheme = on;
    if (on) {
        m_crText = theColorManager.m_crListText;
        m_crTextBk = theColorManager.m_crListTextBk;
        m_crBk = theColorManager.m_crListBk;
        m_crSelBk = theColorManager.m_crListSelBk;
        m_penGrid = plat::Pen(plat::PS_SOLID, 1, theColorManager.m_crListLine);
    } else {
        m_crText = plat::getSysColor(plat::COLOR_WINDOWTEXT);
        m_crTextBk = plat::getSysColor(plat::COLOR_WINDOW);
        m_crBk = plat::getSysColor(plat::COLOR_WINDOW);
        m_crSelBk = plat::getSysColor(plat::COLOR_HIGHLIGHT);
        m_penGrid = plat::Pen(plat::PS_SOLID, 1, kGfxGridGrey);
    }
    if (exists()) {
        setBkColor(m_crTextBk);
        invalidate();
    }
}

void CGfxListCtrl::OnSchemeChanged()
{
    if (m_bUseScheme)
        EnableColorScheme(true);
}

void CGfxListCtrl::SetEmptyText(const std::string& text)
{
    if (getItemCount() > 0)
        return;
    const bool same = plat::equalsNoCase(text, m_strEmptyText);
    m_strEmptyText = text;
    if (!same && exists())
        invalidate();
}

bool CGfxListCtrl::SetBkImage(std::uint32_t resourceId)
{
    if (resourceId == std::uint32_t(-1)) {
        UseBkImage(std::nullopt);
        return true;
    }
    return UseBkImage(plat::resources::bitmap(resourceId));
}

bool CGfxListCtrl::SetBkImage(const std::string& name) { return UseBkImage(plat::resources::bitmap(name)); }

bool CGfxListCtrl::UseBkImage(const std::optional<plat::Image>& image)
{
    m_bkBitmap = plat::Bitmap();
    m_tileImages = plat::ImageList();
    const bool loaded = image && !image->bitmap().isNull();
    if (loaded) {
        m_bkBitmap = image->bitmap().clone();
        m_nTileWidth = m_bkBitmap.width();
        m_nTileHeight = m_bkBitmap.height();
        m_tileImages.create(m_nTileWidth, m_nTileHeight);
        m_tileImages.add(*image);
    }
    if (exists())
        invalidate();
    return loaded;
}

// --- selection -----------------------------------------------------------------------------

void CGfxListCtrl::SelectAndShow(int row)
{
    setFocus();
    setItemState(row, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
    ensureVisible(row);
}

void CGfxListCtrl::SelectFirstItem()
{
    if (getItemCount() > 0)
        SelectAndShow(0);
}

void CGfxListCtrl::SelectLastItem()
{
    if (getItemCount() > 0)
        SelectAndShow(getItemCount() - 1);
}

void CGfxListCtrl::SelectNextItem()
{
    if (CanSelectNext())
        SelectAndShow(getNextItem(-1, plat::LVNI_SELECTED) + 1);
}

void CGfxListCtrl::SelectPrevItem()
{
    if (CanSelectPrev())
        SelectAndShow(getNextItem(-1, plat::LVNI_SELECTED) - 1);
}

bool CGfxListCtrl::CanSelectPrev() const
{
    return getItemCount() > 0 && getNextItem(-1, plat::LVNI_SELECTED) > 0;
}

bool CGfxListCtrl::CanSelectNext() const
{
    const int first = getNextItem(-1, plat::LVNI_SELECTED);
    return getItemCount() > 0 && first >= 0 && first < getItemCount() - 1;
}

void CGfxListCtrl::AttachHeader()
{
    if (m_header.IsBound() || !HasHeader())
        return;
    m_header.SubclassWindow(*this);
    setHeaderOwnerDraw(true);
    // Columns are dragged by the header itself; a drop moves the column and keeps the layout.
    m_header.InstallHeaderHooks();
    m_header.SetDragHandler([this](int& from, int& to) { return MoveColumn(from, to); }, this);
    if (!m_tip.exists() && m_tip.Create(*this, m_fontNormal))
        m_tip.Hide();
    modifyStyle(0, plat::WS_CLIPSIBLINGS | plat::WS_CLIPCHILDREN);
}

// --- the owner -----------------------------------------------------------------------------

plat::LParam CGfxListCtrl::RequestCellInfo(LXHDREX* info)
{
    plat::Window* owner = parent();
    if (!owner || !owner->exists() || !info)
        return 0;
    return owner->send(GFXM_CELLINFO, 0, reinterpret_cast<plat::LParam>(info));
}

const plat::Font& CGfxListCtrl::FontOfAnswer(const LXHDREX& info) const
{
    if ((info.flags & LXHDREX_FONT) && info.font)
        return *info.font;
    if (info.flags & LXHDREX_BOLD)
        return m_fontBold;
    if (info.flags & LXHDREX_ITALIC)
        return m_fontItalic;
    if (info.flags & LXHDREX_UNDERLINE)
        return m_fontUnderline;
    return m_fontNormal;
}

plat::LParam CGfxListCtrl::ApplyCellInfo(LXHDREX* info, plat::Dc& dc)
{
    info->flags = 0;
    const plat::LParam answer = RequestCellInfo(info);
    if (!answer)
        return 0;
    dc.selectFont(FontOfAnswer(*info));
    if (info->flags & LXHDREX_TEXTCOLOR)
        dc.setTextColor(info->color);
    return answer;
}

// --- messages ------------------------------------------------------------------------------

bool CGfxListCtrl::onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result)
{
    if (msg == plat::WM_DRAWITEM && l) {
        const auto* dis = reinterpret_cast<const plat::DrawItemStruct*>(l);
        if (dis->ctlType == plat::ODT_LISTVIEW && dis->dc) {
            if (m_pCategoryManager)
                DrawItemAlternate(*dis);
            else
                DrawItem(*dis);
            *result = 1;
            return true;
        }
        if (dis->ctlType == plat::ODT_HEADER && dis->dc && m_header.IsBound()) {
            m_header.DrawItem(*dis);
            *result = 1;
            return true;
        }
    }
    if (msg == plat::WM_MEASUREITEM && l) {
        auto* mis = reinterpret_cast<plat::MeasureItemStruct*>(l);
        if (mis->ctlType == plat::ODT_LISTVIEW) {
            MeasureItem(*mis);
            *result = 1;
            return true;
        }
    }
    if (msg == plat::WM_NOTIFY && l && OnOwnNotify(*reinterpret_cast<plat::NotifyHeader*>(l), result))
        return true;
    return ListView::onReflect(msg, w, l, result);
}

void CGfxListCtrl::MeasureItem(plat::MeasureItemStruct& mis) const
{
    mis.itemHeight = m_pCategoryManager ? m_nCategoryRowHeight : m_nRowHeight;
}

plat::LParam CGfxListCtrl::windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    // The standard colour messages are recorded before the list view takes them.
    switch (msg) {
    case plat::LVM_SETTEXTCOLOR: m_crText = plat::Color(l); break;
    case plat::LVM_SETTEXTBKCOLOR: m_crTextBk = plat::Color(l); break;
    case plat::LVM_SETBKCOLOR: m_crBk = plat::Color(l); break;
    case GFXM_EDITNAV:
        return l ? OnEditNavigate(int(w), *reinterpret_cast<const GfxEditNavCell*>(l)) : 0;
    default: break;
    }
    return ListView::windowProc(msg, w, l);
}
