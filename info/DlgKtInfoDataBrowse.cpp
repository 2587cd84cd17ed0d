#include "info/DlgKtInfoDataBrowse.h"
#include "info/WindowHelpers.h"

#include "info/service/ZiXunUserGrade.h"

#include "chart/figures/TechAnalysisObj.h"
#include "chart/objects/KtRequest.h"
#include "common/comm/CommLibraryAbi.h"
#include "host/RequestChannel.h"
#include "host/AnswerBus.h"
#include "host/WindowSubscriptions.h"
#include "host/Messages.h"
#include "common/AppServices.h"
#include "common/DateNumbers.h"
#include "common/FolderBuilder.h"
#include "common/RecordSort.h"
#include "common/TextFormat.h"
#include "common/InfoPaths.h"
#include "common/TextUtils.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "controls/KtCJToolBar.h"
#include "controls/ToolBarXP.h"
#include "controls/grid/GridPaintSupport.h"
#include "info/DlgInfoSearch.h"
#include "info/InfoBrowser.h"
#include "info/InfoListing.h"
#include "info/InfoOperateRequest.h"
#include "info/InfoStore.h"
#include "info/InfoTextCtrl.h"
#include "info/QRMStringArray.h"
#include "info/ViewInfo.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/base/Time.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/FileDialog.h"
#include "platform/controls/ListView.h"
#include "platform/controls/Menu.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/Resources.h"
#include "platform/controls/Static.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Image.h"
#include "platform/paint/Font.h"
#include "info/InfoTreeHost.h"
#include "info/service/InfoServiceUser.h"
#include "platform/ui/Input.h"

#include <algorithm>
#include <cstddef>
#include <cstring>


namespace {

CDlgKtInfoDataBrowse* g_infoDataBrowse = nullptr;

// The one pop-up (the instance) and every panel of an info-tree page hear every answer: a
// panel that did not would list its items and never show their texts.
void BrowserHearsAnswers(CDlgKtInfoDataBrowse* browser)
{
    host::WindowSubscriptions().Hold(browser, host::Answers().Subscribe(host::AnswerBand::InfoBrowser, {}, [browser](const host::Answer& answer) {
        if ((g_infoDataBrowse != browser && !browser->IsPanel()) || !browser->exists()) return;
        browser->send(plat::registerMessage(kMsgCommData), answer.otherServer ? 1 : 0,
                      reinterpret_cast<plat::LParam>(answer.record));
    }));
}

constexpr const char* kSavedText = "成功加入资讯收藏夹!";
constexpr const char* kSaveFailedText = "加入资讯收藏夹失败!";
constexpr const char* kNoSaveRightText = "无权保存。";
constexpr const char* kClearQuestion = "是否清空所有数据?";
constexpr std::uint16_t kInfoAttachmentType = 0x507;
constexpr int kInfoAnswerLengthAt = 416;
constexpr int kInfoItemPathAt = 75;
// Posted when an item becomes selected and focused: after a listing's own choice is shown.
constexpr plat::MsgId kMsgShowChosenItem = plat::WM_USER + 0x2F4;

plat::DialogTemplate BrowseTemplate(std::uint32_t id)
{
    plat::DialogTemplate t;
    t.id = int(id);
    if (id == CDlgKtInfoDataBrowse::kPanelTemplate) {
        t.style = plat::WS_CHILD;
    } else {
        t.caption = "资讯浏览";
        t.style = plat::WS_POPUP | plat::WS_CAPTION | plat::WS_SYSMENU | plat::WS_THICKFRAME | plat::WS_MINIMIZEBOX |
                  plat::WS_MAXIMIZEBOX;
    }
    t.rect = {0, 0, 536, 390};
    return t;
}

int ProfileInt(const char* key, int fallback)
{
    AppServices* app = GetAppServices();
    return app ? app->GetProfileInt(kInfoMineSection, key, fallback) : fallback;
}

void WriteProfileInt(const char* key, int value)
{
    if (AppServices* app = GetAppServices()) app->WriteProfileInt(kInfoMineSection, key, value);
}

std::string ItemText(const InfoIndex& item) { return FormatInfoItemTitle(item); }

// The program's one list of NewsEnd content texts; every listing empties it.
std::vector<std::string> g_contentTexts;

constexpr int kListModeByteFetch = 255;
constexpr int kListModeByteContent = 254;
constexpr int kListModeNormal = 1;
constexpr int kListModeContent = -2;
constexpr int kListModeGated = 0;
constexpr const char* kUpgradeLink = "KTINFOQUICKUPDATE";
constexpr const char* kUpgradeTemplate =
    "<DIV><STRONG><a href=\"QRMHTML_Replace_Info_Href\"><font color=\"red\">QRMHTML_Replace_Info</font></a>"
    "<STRONG></DIV>";

// The lines of the upgrade text joined; the template is written to a file that cannot be read.
std::string ReadUpgradeGradeLines(const std::string& file)
{
    CQRMStringArray lines;
    // A missing file gets the template, which is then its text (the upgrade link shows at once).
    if (!ReadTextLines(lines, file, kUpgradeTemplate)) ReadTextLines(lines, file, {});
    std::string joined;
    for (const std::string& line : lines) joined += line;
    return joined;
}

constexpr int kListImageNoticeToday = 2;
constexpr int kListImageNoticeOlder = 4;
constexpr int kNoticeColumnWidth = 96;

// A listed record with its sort key.
struct InfoSortItem {
    InfoIndexRecord* record;
    char key[64];
};

std::string ContentItemText(const InfoIndex& item)
{
    const int d = item.date(), t = item.time();
    return FormatText("%04d年%02d月%02d日 %02d:%02d:%02d   %s", d / 10000, d / 100 % 100, d % 100, t / 10000,
                        t / 100 % 100, t % 100, item.title().c_str());
}

void SelectListItem(plat::ListView& list, int at)
{
    list.ensureVisible(at);
    list.setItemState(at, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
}

constexpr const char* kFavouritesGroup = kInfoFavouritesGroup;
constexpr const char* kMyInfoGroup = "我的资讯";

// The tool bar's four 16 x 16 pictures: add, save, clear, search.
plat::Image DrawToolBarStrip()
{
    constexpr int kCell = 16;
    plat::Bitmap b(4 * kCell, kCell);
    const plat::Color face = plat::rgb(192, 192, 192);
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < 4 * kCell; ++x) b.setPixel(x, y, face);
    const plat::Color ink[] = {plat::rgb(200, 40, 40), plat::rgb(40, 80, 200), plat::rgb(60, 60, 60), plat::rgb(40, 140, 40)};
    for (int i = 0; i < 4; ++i)
        for (int k = 3; k < kCell - 3; ++k) {
            const int x0 = i * kCell;
            b.setPixel(x0 + k, kCell / 2, ink[i]);
            if (i == 0) b.setPixel(x0 + kCell / 2, k, ink[i]);         // a plus
            if (i == 1) b.setPixel(x0 + k, kCell - 4, ink[i]);         // a tray
            if (i == 2) b.setPixel(x0 + k, k, ink[i]);                 // a cross
            if (i == 3) b.setPixel(x0 + k / 2 + 4, k, ink[i]);         // a stroke
        }
    return plat::Image(b);
}

void RegisterBrowserToolBar()
{
    static bool done = false;
    if (done) return;
    done = true;
    AddToolBarResource(CDlgKtInfoDataBrowse::kToolBarId, 16, 16,
                       {std::uint16_t(CDlgKtInfoDataBrowse::kCmdAddFavourite), std::uint16_t(CDlgKtInfoDataBrowse::kCmdSaveAs),
                        std::uint16_t(CDlgKtInfoDataBrowse::kCmdClear), std::uint16_t(CDlgKtInfoDataBrowse::kCmdSearch)},
                       DrawToolBarStrip);
    // The commands' prompts and tips (the short text after "\n").
    static const plat::StringResource texts[] = {
        {CDlgKtInfoDataBrowse::kCmdAddFavourite, "加入收藏夹\n加入收藏夹"},
        {CDlgKtInfoDataBrowse::kCmdSaveAs, "另存为...\n另存为"},
        {CDlgKtInfoDataBrowse::kCmdOpenInBrowser, "用浏览器打开\n浏览器"},
        {CDlgKtInfoDataBrowse::kCmdClear, "清空数据\n清空数据"},
        {CDlgKtInfoDataBrowse::kCmdSearch, "查找\n查找"},
    };
    for (const plat::StringResource& text : texts)
        if (!plat::resources::string(text.id)) plat::resources::addString(text.id, text.text);
}

}  // namespace

CDlgKtInfoDataBrowse::CDlgKtInfoDataBrowse()
    : COstBaseDialog(BrowseTemplate(kPopupTemplate), nullptr)
{
    if (!g_infoDataBrowse) g_infoDataBrowse = this;
    BrowserHearsAnswers(this);
}

CDlgKtInfoDataBrowse::CDlgKtInfoDataBrowse(plat::Window* parent, CDlgKtInfoDataBrowse** slot, const InfoIndex* select,
                                           std::uint32_t templateId, bool listShown)
    : COstBaseDialog(BrowseTemplate(templateId), parent)
    , m_pSelectTarget(select)
    , m_nTemplateId(templateId)
    , m_bListShown(listShown)
    , m_ppSlot(slot)
{
    if (!IsPanel() && !g_infoDataBrowse) g_infoDataBrowse = this;
    if (m_ppSlot) *m_ppSlot = this;
    BrowserHearsAnswers(this);
    // The panel lives inside its page; the other kinds are windows of their own.
    if (IsPanel() && parent)
        createAsChild(*parent, parent->clientRect());
    else
        Create(parent);
}

CDlgKtInfoDataBrowse::~CDlgKtInfoDataBrowse()
{
    if (g_infoDataBrowse == this) g_infoDataBrowse = nullptr;
    if (m_ppSlot && *m_ppSlot == this) *m_ppSlot = nullptr;
    destroy();
}

CDlgKtInfoDataBrowse* CDlgKtInfoDataBrowse::GetInstance() { return g_infoDataBrowse; }


// ----- initialisation, layout, geometry -----

bool CDlgKtInfoDataBrowse::onInitDialog()
{
    COstBaseDialog::onInitDialog();
    LoadInfoMineGeometry();
    m_bFirstLayout = true;
    if (!IsPanel())
        moveWindow(plat::Rect {m_geometry.position.x, m_geometry.position.y,
                               m_geometry.position.x + m_geometry.window.cx, m_geometry.position.y + m_geometry.window.cy});
    RebuildInfoStarTable();

    auto list = std::make_unique<plat::ListView>();
    if (!list->create(plat::WS_CHILD | plat::WS_VISIBLE | plat::LVS_REPORT | plat::LVS_SHOWSELALWAYS |
                          (IsPanel() ? plat::LVS_SINGLESEL : 0u),
                      plat::Rect {0, 0, 100, 100}, *this, kListId))
        return false;
    list->insertColumn(0, "标题", plat::LVCFMT_LEFT, 400);
    const plat::Color back = gridpaint::NamedColour(kInfoBackColourName, plat::rgb(0, 0, 0));
    list->setBkColor(back);
    list->setTextBkColor(back);
    list->setTextColor(gridpaint::NamedColour(kInfoTextColourName, plat::rgb(212, 212, 127)));
    m_pList = std::move(list);

    auto title = std::make_unique<plat::Static>();
    if (!title->create("标题", plat::WS_CHILD | plat::WS_VISIBLE | plat::SS_LEFT, plat::Rect {0, 0, 10, 10}, *this, kTitleId))
        return false;
    m_pTitle = std::move(title);

    RegisterBrowserToolBar();
    auto bar = std::make_unique<CToolBarXP>();
    if (bar->createCtrl(*this, plat::Rect {0, 0, kToolStripWidth, 24}, kToolBarId, plat::TBSTYLE_FLAT) &&
        bar->LoadToolBarXP(kToolBarId))
        m_pToolBar = std::move(bar);

    auto page = std::make_unique<CViewInfo>();
    if (!page->createChild(*this, plat::Rect {}, kPageId, plat::WS_CHILD | plat::WS_VISIBLE)) return false;
    page->SetOpenKind(0);
    m_pPage = std::move(page);
    RecalcLayout();
    return false;
}

int CDlgKtInfoDataBrowse::TitleHeight() const
{
    plat::Dc dc;
    if (m_pList) dc.selectFont(m_pList->font());
    return dc.getTextExtent("A").cy + 6;
}

void CDlgKtInfoDataBrowse::RecalcLayout()
{
    if (!m_pList || !m_pTitle || !m_pPage || !exists()) return;
    const plat::Rect client = clientRect();
    const int w = client.width(), h = client.height();
    const int t = TitleHeight();
    if (!m_bListShown) m_pList->show(plat::SW_HIDE);
    m_pPage->show(plat::SW_SHOW);
    int listHeight = m_pList->windowRect().height();
    if (m_bFirstLayout) {
        listHeight = m_geometry.list.cy;
        m_bFirstLayout = false;
    }
    if (listHeight <= 0) listHeight = ProfileInt("sizeTopCtrlCY", 100);
    if (m_bListShown) {
        m_pList->moveWindow(plat::Rect {0, 0, w, listHeight});
        m_pList->show(plat::SW_SHOW);
    } else {
        listHeight = 0;
    }
    const int strip = t + 3;
    m_pTitle->moveWindow(plat::Rect {0, listHeight, std::max(0, w - kToolStripWidth), listHeight + strip});
    if (m_pToolBar) m_pToolBar->moveWindow(plat::Rect {std::max(0, w - kToolStripWidth), listHeight, w, listHeight + strip});
    m_pPage->moveWindow(plat::Rect {0, listHeight + strip, w, std::max(listHeight + strip, h)});
    if (m_bListShown) {
        // Column 0 takes what the other columns leave.
        m_pList->setColumnWidth(0, std::max(0, w - 30));
    }
    m_pTitle->show(plat::SW_SHOW);
    m_pTitle->invalidate();
}

void CDlgKtInfoDataBrowse::onSize(std::uint32_t type, int cx, int cy)
{
    COstBaseDialog::onSize(type, cx, cy);
    RecalcLayout();
}

void CDlgKtInfoDataBrowse::LoadInfoMineGeometry()
{
    m_geometry.position = {ProfileInt("PosInfoMineTopLeftX", 135), ProfileInt("PosInfoMineTopLeftY", 24)};
    m_geometry.window = {ProfileInt("sizeInfoMineCX", 500), ProfileInt("sizeInfoMineCY", 528)};
    m_geometry.list = {ProfileInt("sizeTopCtrlCX", 500), ProfileInt("sizeTopCtrlCY", 100)};
    m_geometry.page = {ProfileInt("sizeBottomCtrlCX", 500), ProfileInt("sizeBottomCtrlCY", 398)};
}

void CDlgKtInfoDataBrowse::SaveInfoMineGeometry()
{
    if (!exists() || !m_pList || !m_pPage) return;
    const plat::Rect own = windowRect();
    const plat::Rect list = m_pList->windowRect();
    const plat::Rect page = m_pPage->windowRect();
    WriteProfileInt("PosInfoMineTopLeftX", own.left);
    WriteProfileInt("PosInfoMineTopLeftY", own.top);
    WriteProfileInt("sizeInfoMineCX", own.width());
    WriteProfileInt("sizeInfoMineCY", own.height());
    WriteProfileInt("sizeTopCtrlCX", list.width());
    WriteProfileInt("sizeTopCtrlCY", list.height());
    WriteProfileInt("sizeBottomCtrlCX", page.width());
    WriteProfileInt("sizeBottomCtrlCY", page.height());
}

void CDlgKtInfoDataBrowse::onDestroy()
{
    if (m_bListShown && !IsPanel()) SaveInfoMineGeometry();
    // A window that is gone is no longer the one pop-up.
    if (g_infoDataBrowse == this) g_infoDataBrowse = nullptr;
    COstBaseDialog::onDestroy();
}

void CDlgKtInfoDataBrowse::onCancel()
{
    // The panel stays with its page; the pop-up goes.
    if (IsPanel()) return;
    if (g_infoDataBrowse == this) g_infoDataBrowse = nullptr;
    if (m_ppSlot && *m_ppSlot == this) *m_ppSlot = nullptr;
    destroy();
}

// ----- listing -----

void CDlgKtInfoDataBrowse::AddListItem(const std::string& text, int image, std::unique_ptr<InfoIndexRecord> record,
                                       bool selected)
{
    const int at = m_pList->insertItem(-1, text, image);
    if (at < 0) return;
    m_pList->setItemData(at, reinterpret_cast<std::uintptr_t>(record.get()));
    if (selected) {
        m_pList->ensureVisible(at);
        m_pList->setItemState(at, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
    }
    m_listed.push_back(std::move(record));
}

void CDlgKtInfoDataBrowse::ClearListing()
{
    m_contentIndex.clear();
    m_recordPositions.clear();
    if (m_pList) m_pList->deleteAllItems();
    m_listed.clear();
    g_contentTexts.clear();
}

void CDlgKtInfoDataBrowse::ShowContentListing(const std::string& text)
{
    ClearListing();
    m_nListMode = kListModeContent;
    for (NewsEndItem& item : SplitNewsEndText(text)) {
        auto record = std::make_unique<InfoIndexRecord>();
        record->item.setDate(item.date);
        record->item.setSecondKey(item.time);
        record->item.setTitle(item.title);
        const InfoIndexRecord* kept = record.get();
        m_contentIndex[kept] = g_contentTexts.size();
        g_contentTexts.push_back(std::move(item.content));
        AddListItem(ContentItemText(kept->item), kListImageIndexRecord, std::move(record), false);
    }
    if (m_pList->getItemCount() > 0) {
        SelectListItem(*m_pList, 0);
        ShowItem(0);
    }
}

void CDlgKtInfoDataBrowse::SetNoticeColumns(bool notice)
{
    while (m_pList->columnCount() > (notice ? 3 : 1)) m_pList->deleteColumn(m_pList->columnCount() - 1);
    if (notice) {
        if (m_pList->columnCount() < 2) m_pList->insertColumn(1, "作者", plat::LVCFMT_LEFT, kNoticeColumnWidth);
        if (m_pList->columnCount() < 3) m_pList->insertColumn(2, "来源", plat::LVCFMT_LEFT, kNoticeColumnWidth);
    }
    m_sortDirections.resize(std::size_t(m_pList->columnCount()), 0);
    if (notice) m_pList->modifyStyle(plat::LVS_NOCOLUMNHEADER, 0);
    else m_pList->modifyStyle(0, plat::LVS_NOCOLUMNHEADER);
}

void CDlgKtInfoDataBrowse::ShowInfoItems(const std::string& keyPattern, const InfoIndex* select,
                                         const StockUserInfo* stock, const std::vector<InfoDateGroup>* groups,
                                         std::vector<InfoIndex*>* items, const std::string& caption,
                                         const std::string& section, const std::string& key,
                                         const std::string& iniFile, const std::vector<InfoIndexRecord>* favourites,
                                         int listMode)
{
    if (!m_pList) return;
    if (listMode == kListModeByteFetch) {
        // One fetch at a time; its text comes back as a content listing.
        StartInfoFetch(keyPattern, id());
        return;
    }
    if (listMode == kListModeByteContent) {
        ShowContentListing(key);
        return;
    }
    // The info tree lists its column again on every refresh: an unchanged newest item keeps the list.
    if (plat::equalsNoCase(iniFile, "InfoTree.ini") && section == m_strSection && key == m_strKey) {
        if (!items || items->empty()) return;
        const InfoIndexRecord* first = GetItemRecord(0);
        if (first && items->back() && first->item.titleBytes() == items->back()->titleBytes()) return;
    }
    if (m_pPage) m_pPage->ShowText({}, 0, nullptr);
    if (m_pTitle) m_pTitle->setText({});
    ClearListing();
    m_nListMode = kListModeNormal;
    if (listMode != 0) m_pList->setFocus();
    if (listMode == 2) return;

    const bool notice = !favourites && items && !items->empty() && (*items)[0] &&
                        (*items)[0]->kind() == kInfoKindServerNotice;
    m_strKeyPattern = keyPattern;
    m_strSection = section;
    m_strKey = key;
    m_strIniFile = iniFile;
    if (select) m_pSelectTarget = select;
    SetNoticeColumns(notice);
    m_pStock = stock ? FindStockByCodeInfo(&stock->key, false) : nullptr;
    if (!caption.empty()) setText(caption);
    else if (m_pStock) setText(m_pStock->GetName() + "-信息地雷");

    // Favourites can be cleared, and the recent favourites not added to again.
    if (m_pToolBar) {
        m_pToolBar->enableButton(kCmdAddFavourite, !(favourites && section.find(kFavouritesFileName) != std::string::npos));
        m_pToolBar->enableButton(kCmdClear, favourites != nullptr);
    }
    std::vector<ListedInfoRecord> entries = CollectInfoListing(groups, items, favourites);
    if (!favourites && items) {
        // Index records go through the sort; the position the opening list asked for is a
        // position in the records as given (in their listing order).
        const InfoIndex* pending = PendingInfoSelectIndex >= 0 && PendingInfoSelectIndex < int(items->size())
                                       ? (*items)[std::size_t(PendingInfoSelectIndex)]
                                       : nullptr;
        PendingInfoSelectIndex = -1;
        const InfoIndexRecord* target = nullptr;
        m_recordPositions.clear();
        m_bProgrammaticSelection = 0;
        m_bStarColumn = false;
        bool firstNotice = true;
        for (ListedInfoRecord& entry : entries) {
            // The level system keeps the notices of other levels out of the list.
            const InfoIndex& item = entry.copy->item;
            if (IsInfoLevelSystemOn() && item.kind() == kInfoKindServerNotice) {
                if (firstNotice && item.requiredLevel() != -1) m_bStarColumn = true;
                firstNotice = false;
                if (item.requiredLevel() != -1 && !(item.levelFlag() == 1 && IsUserInfoLevel(item.requiredLevel())))
                    continue;
            }
            const auto at = std::find(items->begin(), items->end(), static_cast<const InfoIndex*>(entry.source));
            if (at != items->end()) m_recordPositions[entry.copy.get()] = int(at - items->begin());
            if ((pending && entry.source == pending) || (!pending && m_pSelectTarget && entry.source == m_pSelectTarget))
                target = entry.copy.get();
            m_listed.push_back(std::move(entry.copy));
        }
        m_pSelectTarget = nullptr;
        m_pSortTarget = target;
        if (m_bStarColumn && GetInfoServiceUser().m_nStarSwitch && m_pList->columnCount() == 3) {
            m_pList->insertColumn(3, "星级", plat::LVCFMT_LEFT, kNoticeColumnWidth);
            m_sortDirections.resize(std::size_t(m_pList->columnCount()), 0);
        }
        std::fill(m_sortDirections.begin(), m_sortDirections.end(), 0);
        SortAndFillList(0, 1, false);
        RecalcLayout();
        return;
    }

    int selectedAt = -1;
    for (ListedInfoRecord& entry : entries) {
        // A day's record is found by its title too (its caller may hand over a copy).
        const bool hit = selectedAt < 0 && m_pSelectTarget && (entry.source == m_pSelectTarget ||
                                             (groups && entry.copy->item.titleBytes() == m_pSelectTarget->titleBytes()));
        if (hit) selectedAt = m_pList->getItemCount();
        const std::string text = ItemText(entry.copy->item);
        AddListItem(text, entry.image, std::move(entry.copy), hit);
    }
    m_pSelectTarget = nullptr;
    PendingInfoSelectIndex = -1;
    if (selectedAt < 0 && m_pList->getItemCount() > 0) {
        selectedAt = 0;
        SelectListItem(*m_pList, 0);
    }
    RecalcLayout();
    if (selectedAt >= 0) ShowItem(selectedAt);
}

int CDlgKtInfoDataBrowse::NoticeImage(const InfoIndex& item, int today) const
{
    const int seen = m_seen.count(FormatInfoItemTitle(item)) ? 1 : 0;
    return (item.date() >= today ? kListImageNoticeToday : kListImageNoticeOlder) + seen;
}

void CDlgKtInfoDataBrowse::SortAndFillList(int column, int direction, bool selectFirst)
{
    if (!m_pList || column < 0 || m_listed.empty()) return;
    const InfoIndexRecord* again = m_pSortTarget;
    m_pSortTarget = nullptr;
    if (!again) again = GetItemRecord(m_pList->getSelectionMark());
    if (selectFirst) again = nullptr;

    std::vector<InfoSortItem> sorted(m_listed.size());
    for (std::size_t i = 0; i < m_listed.size(); ++i) {
        const InfoIndex& item = m_listed[i]->item;
        const std::string key = column == 1   ? item.author()
                                : column == 2 ? item.sourceName()
                                : column == 3 ? GetStarText(item.flags())
                                              : FormatInfoItemTitle(item);
        sorted[i].record = m_listed[i].get();
        std::memcpy(sorted[i].key, key.data(), std::min(key.size(), sizeof sorted[i].key - 1));
    }
    RecordSortSpec spec;
    spec.pData = sorted.data();
    spec.nRecordSize = std::int16_t(sizeof(InfoSortItem));
    spec.nKeyOffset = std::int16_t(offsetof(InfoSortItem, key));
    spec.nKeyType = std::int16_t(sizeof sorted[0].key);
    spec.nFirst = 0;
    spec.nLast = std::int32_t(sorted.size()) - 1;
    if (direction == 1) SortRecordsDescending(&spec);
    else SortRecordsAscending(&spec);

    // A favourite record stays one (its text is asked for through its own source).
    std::map<const InfoIndexRecord*, int> images;
    for (int i = 0; i < m_pList->getItemCount(); ++i) images[GetItemRecord(i)] = GetItemImage(i);
    std::vector<std::unique_ptr<InfoIndexRecord>> owned = std::move(m_listed);
    m_listed.clear();
    m_pList->deleteAllItems();
    const bool notice = owned.front()->item.kind() == kInfoKindServerNotice;
    const int today = TimeToDateNumber(plat::nowUtc());
    if (notice) {
        m_seen.clear();
        LoadSeenList(m_seen, owned.front()->item.columnId(), {});
    }
    int selectedAt = -1;
    for (const InfoSortItem& s : sorted) {
        auto it = std::find_if(owned.begin(), owned.end(), [&](const auto& r) { return r.get() == s.record; });
        if (it == owned.end()) continue;
        std::unique_ptr<InfoIndexRecord> record = std::move(*it);
        const InfoIndex& item = record->item;
        const auto listed = images.find(record.get());
        const bool favourite = listed != images.end() && listed->second == kListImageFavouriteRecord;
        const int image = notice ? NoticeImage(item, today) : favourite ? kListImageFavouriteRecord : kListImageIndexRecord;
        const int at = m_pList->getItemCount();
        if (record.get() == again) selectedAt = at;
        if (notice) {
            AddListItem(FormatInfoItemTitle(item), image, std::move(record), false);
            m_pList->setItemText(at, 1, item.author());
            m_pList->setItemText(at, 2, item.sourceName());
            if (m_bStarColumn && GetInfoServiceUser().m_nStarSwitch && m_pList->columnCount() > 3)
                m_pList->setItemText(at, 3, GetStarText(item.flags()));
        } else {
            AddListItem(FormatInfoItemTitle(item), image, std::move(record), false);
        }
    }
    m_pList->setFocus();
    if (m_pList->getItemCount() == 0) return;
    // A record chosen by the program is no click of the user's.
    if (selectedAt >= 0) m_bProgrammaticSelection = 1;
    if (selectedAt < 0) selectedAt = 0;
    SelectListItem(*m_pList, selectedAt);
    ShowItem(selectedAt);
}

void CDlgKtInfoDataBrowse::OnColumnClick(int column)
{
    if (m_sortDirections.empty()) return;
    column = std::clamp(column, 0, int(m_sortDirections.size()) - 1);
    const std::uint8_t direction = m_sortDirections[std::size_t(column)];
    SortAndFillList(column, direction, false);
    for (std::size_t i = 0; i < m_sortDirections.size(); ++i)
        m_sortDirections[i] = i == std::size_t(column) ? std::uint8_t(direction ? 0 : 1) : 0;
}

std::string CDlgKtInfoDataBrowse::ShowUpgradeTip(int flag)
{
    if (!m_pPage) return {};
    if (flag == 0) {
        if (m_pPage->GetHtmlMode() == 1 || !m_pPage->GetShownText().empty()) m_pPage->ShowText({}, 0, nullptr);
        RecalcLayout();
        return {};
    }
    const std::string lines = ReadUpgradeGradeLines(GetUserDataPath(kFolderSetting) + "Send_UpdateGrade.ini");
    std::string page = "对不起，目前您没有权限查看该信息。\r\n可以通过提升会员等级获得相应权限。\r\n"
                       "<DIV>  </DIV>\r\n<DIV>  </DIV>\r\n<DIV>  </DIV>";
    page += lines.empty() ? "<DIV>QRMHTML_Replace_Name_List</DIV>" : lines;
    page = ReplaceAllText(page, "QRMHTML_Replace_Info_Href", FormatText("&%s&,%i", kUpgradeLink, -1));
    page = ReplaceAllText(page, "QRMHTML_Replace_Info", "马上升级");
    // Through the page's own HTML file, which its browser opens in the restricted profile.
    m_pPage->ShowText(page, 1, nullptr);
    RecalcLayout();
    return m_pPage->GetHtmlMode() == 1 ? m_pPage->GetBrowserAddress() : std::string();
}

const std::vector<std::string>& CDlgKtInfoDataBrowse::GetContentTexts() { return g_contentTexts; }

void CDlgKtInfoDataBrowse::MarkSeen(int index, const InfoIndex& item)
{
    const std::string key = FormatInfoItemTitle(item);
    if (m_seen.count(key)) return;
    if (AddToSeenList(key, item.columnId(), {}) != 1) return;
    m_seen[key] = item.columnId();
    const int today = TimeToDateNumber(plat::nowUtc());
    plat::LvItem lv;
    lv.mask = plat::LVIF_IMAGE;
    lv.iItem = index;
    lv.iImage = (item.date() < today ? kListImageNoticeOlder : kListImageNoticeToday) + 1;
    m_pList->setItem(lv);
}

const InfoIndexRecord* CDlgKtInfoDataBrowse::GetItemRecord(int index) const
{
    if (!m_pList || index < 0 || index >= m_pList->getItemCount()) return nullptr;
    return reinterpret_cast<const InfoIndexRecord*>(m_pList->getItemData(index));
}

int CDlgKtInfoDataBrowse::GetItemImage(int index) const
{
    if (!m_pList || index < 0 || index >= m_pList->getItemCount()) return -1;
    plat::LvItem item;
    item.mask = plat::LVIF_IMAGE;
    item.iItem = index;
    return m_pList->getItem(item) ? item.iImage : -1;
}

bool CDlgKtInfoDataBrowse::ShowItem(int index)
{
    const InfoIndexRecord* record = GetItemRecord(index);
    if (!record || !m_pPage) return false;
    bool asked = false;
    ShowListRecord(record, &asked);
    return asked;
}

int CDlgKtInfoDataBrowse::IndexOfRecord(const InfoIndexRecord* record) const
{
    if (!m_pList || !record) return -1;
    for (int i = 0; i < m_pList->getItemCount(); ++i)
        if (GetItemRecord(i) == record) return i;
    return -1;
}

plat::LParam CDlgKtInfoDataBrowse::OnListNotify(plat::WParam w, plat::LParam l)
{
    if (w == kListClick) return 0;  // the panel's owner page is the info-tree page's
    if (w == kPanelTemplate) return plat::LParam(m_nTemplateId);
    if (m_nListMode == kListModeGated && m_bListShown) {
        ShowUpgradeTip(1);
        return 0;
    }
    if (w == kListAttachment) {
        DownloadAttachment(int(l));
        return 0;
    }
    bool asked = false;
    return ShowListRecord(reinterpret_cast<const InfoIndexRecord*>(l), &asked);
}

int CDlgKtInfoDataBrowse::ShowListRecord(const InfoIndexRecord* record, bool* asked)
{
    if (!m_pPage) return 0;
    m_pShownRecord = record;
    if (m_nListMode == kListModeContent) {
        const auto at = m_contentIndex.find(record);
        if (at == m_contentIndex.end() || at->second >= g_contentTexts.size()) return 1;
        if (m_pTitle) m_pTitle->setText(record->item.title());
        m_pPage->EnsureTextCtrl();
        m_pPage->ShowText(g_contentTexts[at->second], -1, nullptr);
        *asked = true;
        return 1;
    }
    if (m_nListMode == kListModeGated && m_bListShown) {
        ShowUpgradeTip(1);
        *asked = true;
        return 0;
    }
    ShowUpgradeTip(0);
    const int index = IndexOfRecord(record);
    const int image = GetItemImage(index);
    if (!record || image < 0) {
        m_pPage->ShowText({}, 0, nullptr);
        SetCurrentNotice(0, nullptr);
        return 0;
    }
    const bool favourite = image == kListImageFavouriteRecord;
    CodeInfo code = m_pStock ? m_pStock->key : CodeInfo {};
    std::string pattern = m_strKeyPattern, section = m_strSection, key = m_strKey, ini = m_strIniFile;
    SetCurrentNotice(0, nullptr);
    if (favourite) {
        code = CodeInfo::fromBytes(record->code.data());
        ParseInfoSourceEntry(record->source, pattern, section, key, ini);
    } else {
        if (IsServerNotice(record->item)) SetCurrentNotice(GetAttachmentCount(record->item), &record->item);
        const bool fromIndex = m_recordPositions.count(record) != 0;
        if (InfoClickJournalSwitch() && fromIndex) {
            if (!m_bProgrammaticSelection) {
                CSpZXClickJourSet journal;
                journal.m_nNoticeNumber = record->item.noticeNumber();
                journal.m_strDate = std::to_string(record->item.date());
                journal.m_nColumnId = record->item.columnId();
                journal.m_strTitle = record->item.title();
                journal.Send();
            }
            m_bProgrammaticSelection = 0;
        }
    }
    if (!favourite && record->item.kind() == kInfoKindServerNotice) MarkSeen(index, record->item);
    if (m_pTitle) {
        m_pTitle->setText("  " + record->item.title());
        m_pTitle->invalidate();
    }
    CodeInfo mapped = code;
    ToExchangeIndexCode(&code, &mapped);
    const std::uint8_t serial = NextRequestSerial(0);
    m_requestSerial.Asked(serial);
    auto request = LoadLocalInfoData(&mapped, serial, kInfoTextRequestType, pattern, std::int32_t(id()),
                                     &record->item, section, key, ini);
    if (request && !request->empty()) *asked = RequestSendPacket(request->data(), int(request->size()), 1, 1) > 0;
    return 0;
}

int CDlgKtInfoDataBrowse::OnCommData(const CommEventRecord* record)
{
    if (!record || record->word4 != 4 || !record->data || record->total < kInfoRequestSize) return 0;
    const std::uint8_t* p = record->data;
    std::int32_t owner = 0;
    std::memcpy(&owner, p + kRequestOwnerAt, 4);
    if (plat::WindowId(owner) != id()) {
        // The page's own requests.
        return m_pPage ? m_pPage->OnAcceptData(record) : 0;
    }
    // Matched by the window's last request, not by the newest serial drawn.
    if (!m_requestSerial.Answers(p[kRequestSerialAt])) return 0;
    std::uint16_t type = 0;
    std::int32_t length = 0;
    std::memcpy(&type, p, 2);
    std::memcpy(&length, p + kInfoAnswerLengthAt, 4);
    // The length word must stay within the bytes received.
    if (length < 0 || std::int64_t(kInfoRequestSize) + length > record->total) return 0;
    const std::uint8_t* data = p + kInfoRequestSize;
    if (type == kInfoAttachmentType) {
        if (m_nCurrentAttachment >= 0 && m_nCurrentAttachment < int(m_attachments.size()))
            OpenAttachmentData(data, std::size_t(length),
                               plat::extensionOf(m_attachments[std::size_t(m_nCurrentAttachment)].name));
        return 1;
    }
    if (type != kInfoTextRequestType || !m_pPage) return 0;
    const std::string text = ParseNoticeContent(m_pCurrentNotice.get(), data, std::size_t(length), &m_attachments);
    int shown = -1;
    for (int i = m_pList->getNextItem(-1, plat::LVNI_SELECTED); i >= 0; i = m_pList->getNextItem(i, plat::LVNI_SELECTED))
        if (m_pList->getItemState(i, plat::LVIS_FOCUSED)) {
            shown = i;
            break;
        }
    const InfoIndexRecord* item = GetItemRecord(shown);
    if (!item) return 0;
    if (IsServerNotice(item->item)) {
        static int counter = 0;
        const std::string file = GetUserDataPath(kFolderHtml) + std::to_string(counter++) +
                                 (IsWebArchiveNotice(item->item) ? ".mht" : ".htm");
        // A notice that cannot be written is not shown.
        if (!plat::writeFileAtomic(file, text)) return 1;
        m_strNoticeFile = file;
        m_pPage->OpenLocalPage(file);
        return 1;
    }
    m_pPage->EnsureTextCtrl();
    m_pPage->ShowText(text, -1, nullptr);
    return 1;
}

int CDlgKtInfoDataBrowse::OnClickUrl(const std::string* link)
{
    if (!link) return 1;
    const std::string upper = plat::toUpperAscii(*link);
    const auto secondPart = [&](const char* marker, int* value) {
        const std::size_t at = upper.find(marker);
        std::vector<std::string> parts;
        SplitStringToArray(upper.substr(at), "&", parts);
        if (parts.size() < 2) return false;
        *value = std::atoi(parts[1].c_str());
        return true;
    };
    int value = 0;
    if (upper.find("KTINFOATTATCH") != std::string::npos) {
        if (!secondPart("KTINFOATTATCH", &value)) return 0;
        DownloadAttachment(value);
        return 1;
    }
    if (upper.find(kUpgradeLink) != std::string::npos) {
        OnUpgradeGrade();
        return 1;
    }
    if (upper.find("KTINFORESERVATION") != std::string::npos) {
        if (!secondPart("KTINFORESERVATION", &value)) return 0;
        CDlgQVZiXunInfo dialog(nullptr);
        dialog.m_nMode = 2;
        dialog.m_nColumnId = value;
        dialog.DoModal();
        return 1;
    }
    return 1;
}

void CDlgKtInfoDataBrowse::OnUpgradeGrade()
{
    CZiXunUserGrade wizard(nullptr);
    wizard.ShowModal();
}

void CDlgKtInfoDataBrowse::SetCurrentNotice(int count, const InfoIndex* record)
{
    m_pCurrentNotice = count != 0 && record ? std::make_unique<InfoIndex>(*record) : nullptr;
    m_attachments.clear();
    RecalcLayout();
}

namespace {
// The attachment dialog this browser opened last; it frees itself when closed.
plat::WindowId g_downloadWindow = 0;
}  // namespace

CDlgDownloadAttachFile* CDlgKtInfoDataBrowse::GetDownloadWindow() const
{
    return dynamic_cast<CDlgDownloadAttachFile*>(plat::Window::fromId(g_downloadWindow));
}

int CDlgKtInfoDataBrowse::DownloadAttachment(int n)
{
    m_nCurrentAttachment = n;
    if (!m_pCurrentNotice) return 0;
    InfoIndex copy = *m_pCurrentNotice;
    // The folder part of the content path, without its last component.
    std::string path = copy.filePath();
    const std::size_t slash = path.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::memset(copy.bytes.data() + kInfoItemPathAt, 0, kInfoItemPathBytes);
    int i = 0;
    if (copy.noticeNumber() != 0) {
        i = n > 0 ? n - 1 : 0;
        if (i >= int(m_attachments.size())) return 0;
        std::string digits = FormatText("%d%3d", copy.noticeNumber(), i + 1);
        std::replace(digits.begin(), digits.end(), ' ', '0');
        if (digits.size() > 79) digits.resize(79);
        copy.setFilePath(digits);
    } else {
        i = n;
        if (i < 0 || i >= GetAttachmentCount(*m_pCurrentNotice) || i >= int(m_attachments.size())) return 0;
        std::string slotPath = folder + std::to_string(m_attachments[std::size_t(i)].id);
        if (slotPath.size() > 79) slotPath.resize(79);
        copy.setFilePath(slotPath);
    }
    copy.setOffset(0);
    copy.setLength(0);
    const std::string name = m_attachments[std::size_t(i)].name;
    const CodeInfo code = m_pStock ? m_pStock->key : CodeInfo {};
    auto request = LoadLocalInfoData(&code, NextRequestSerial(0), kInfoAttachmentType, m_strKeyPattern,
                                     std::int32_t(0), &copy, m_strSection, m_strKey, m_strIniFile);
    if (!request || request->empty()) return 0;
    // One download dialog at a time: the opener ends the one before.
    CDlgDownloadAttachFile* window = CDlgDownloadAttachFile::OpenAttachment(name, std::move(*request));
    g_downloadWindow = window ? window->id() : 0;
    return window ? 1 : 0;
}

bool CDlgKtInfoDataBrowse::onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result)
{
    if (header && header->idFrom == kListId && header->code == plat::NM_DBLCLK && m_pList) {
        ShowItem(m_pList->getSelectionMark());
        return true;
    }
    if (header && header->idFrom == kListId && header->code == plat::LVN_ITEMCHANGED) {
        const auto* change = reinterpret_cast<const plat::NmListView*>(header);
        constexpr std::uint32_t chosen = plat::LVIS_SELECTED | plat::LVIS_FOCUSED;
        if ((change->uNewState & chosen) == chosen && (change->uOldState & chosen) != chosen)
            post(kMsgShowChosenItem, plat::WParam(change->iItem), 0);
        return false;
    }
    if (header && header->idFrom == kListId && header->code == plat::LVN_COLUMNCLICK) {
        OnColumnClick(reinterpret_cast<const plat::NmListView*>(header)->iSubItem);
        if (result) *result = 1;
        return true;
    }
    return COstBaseDialog::onNotify(w, header, result);
}

plat::LParam CDlgKtInfoDataBrowse::windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == plat::WM_USER + 10) return OnListNotify(w, l);
    if (msg == plat::registerMessage(kMsgHtmlClickUrl)) return OnClickUrl(reinterpret_cast<const std::string*>(l));
    if (msg == plat::registerMessage(kMsgCommData)) return OnCommData(reinterpret_cast<const CommEventRecord*>(l));
    if (msg == kMsgShowChosenItem) {
        const int index = int(w);
        if (m_pList && m_pList->getItemState(index, plat::LVIS_SELECTED | plat::LVIS_FOCUSED) ==
                           (plat::LVIS_SELECTED | plat::LVIS_FOCUSED) &&
            GetItemRecord(index) != m_pShownRecord)
            ShowItem(index);
        return 0;
    }
    if (msg == kMsgInfoListingFetched) {
        if (std::unique_ptr<std::string> text = takePayload<std::string>())
            ShowInfoItems({}, nullptr, nullptr, nullptr, nullptr, {}, {}, *text, {}, nullptr, kListModeByteContent);
        return 0;
    }
    return COstBaseDialog::windowProc(msg, w, l);
}

bool CDlgKtInfoDataBrowse::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id >= kCmdAddFavourite && id <= kCmdSearch) return OnToolbarCommand(id) != 0;
    if (id == kCmdUpgradeGrade) {
        OnUpgradeGrade();
        return true;
    }
    return COstBaseDialog::onCommand(id, code, from);
}

// ----- commands -----

int CDlgKtInfoDataBrowse::OnToolbarCommand(std::uint32_t id)
{
    if (!m_pList) return 0;
    const int mark = m_pList->getSelectionMark();
    if (id == kCmdSearch) {
        ShowInfoSearchDialog(this);
        return 1;
    }
    if (id == kCmdOpenInBrowser) return 1;  // the browser button stays off
    if (!GetItemRecord(mark)) return 1;
    switch (id) {
    case kCmdAddFavourite: {
        for (int i = m_pList->getNextItem(-1, plat::LVNI_SELECTED); i >= 0; i = m_pList->getNextItem(i, plat::LVNI_SELECTED))
            AddItemToFavourites(i);
        return 1;
    }
    case kCmdSaveAs:
        if (IsPanel()) ShowMessage(kNoSaveRightText);
        else SaveItemAs(mark);
        return 1;
    case kCmdClear:
        ClearFavourites(ChooseClearAction());
        return 1;
    default:
        return 0;
    }
}

bool CDlgKtInfoDataBrowse::AddItemToFavourites(int index)
{
    const InfoIndexRecord* record = GetItemRecord(index);
    if (!record) return false;
    CodeInfo code;
    std::string pattern = m_strKeyPattern, section = m_strSection, key = m_strKey, ini = m_strIniFile;
    if (GetItemImage(index) == kListImageFavouriteRecord) {
        code = CodeInfo::fromBytes(record->code.data());
        ParseInfoSourceEntry(record->source, pattern, section, key, ini);
    } else if (m_pStock) {
        code = m_pStock->key;
    }
    const std::string file = GetInfoDataSubDir("") + kFavouritesFileName;
    // Written now or there already counts as kept; a file that cannot be written is said so.
    const bool kept = AppendInfoIndexEntry(&record->item, &code, pattern, section, key, ini, file) ||
                      InfoIndexContains(record->item, file);
    ShowMessage(kept ? kSavedText : kSaveFailedText);
    if (kept) AnnounceInfoTreeFile(id(), kFavouritesGroup, file, 0);
    return kept;
}

bool CDlgKtInfoDataBrowse::SaveItemAs(int index)
{
    const InfoIndexRecord* record = GetItemRecord(index);
    if (!record || !m_pPage) return false;
    std::string proposed = record->item.title();
    BuildSafeFilePath(proposed);
    const std::string chosen = AskSavePath(proposed);
    if (chosen.empty()) return false;
    std::string text;
    int html = 0;
    m_pPage->GetText(&text, &html);
    const std::string path = chosen + (html == 1 ? ".htm" : ".txt");
    if (plat::writeFileAtomic(path, text)) return true;
    ShowMessage("保存文件失败!");
    return false;
}

void CDlgKtInfoDataBrowse::ClearFavourites(int choice)
{
    if (!m_pList) return;
    if (choice == 1) {
        if (m_pList->getSelectedCount() <= 0) return;
        std::vector<const InfoIndexRecord*> kept;
        std::vector<int> removed;
        for (int i = 0; i < m_pList->getItemCount(); ++i) {
            if (m_pList->getItemState(i, plat::LVIS_SELECTED)) removed.push_back(i);
            else if (const InfoIndexRecord* r = GetItemRecord(i)) kept.push_back(r);
        }
        // The file keeps its old records when the new ones cannot be written.
        if (!WriteInfoIndexRecords(m_strSection, kept)) {
            ShowMessage("删除失败!");
            return;
        }
        for (auto it = removed.rbegin(); it != removed.rend(); ++it) m_pList->deleteItem(*it);
        if (m_pPage) m_pPage->ShowText({}, 0, nullptr);
        if (m_pTitle) m_pTitle->setText({});
        if (m_pList->getItemCount() > 0)
            m_pList->setItemState(0, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
        return;
    }
    if (choice != 2 || !AskYesNo(kClearQuestion, kInfoPromptCaption)) return;
    OperateOnInfoTree({kMyInfoGroup, text(), kInfoTreeItemRemove, {}, 0, 0});
    ClearInfoIndex(m_strSection, true);
    m_pList->deleteAllItems();
    m_listed.clear();
    if (m_pPage) m_pPage->ShowText({}, 0, nullptr);
    if (m_pTitle) m_pTitle->setText({});
}

int CDlgKtInfoDataBrowse::ChooseClearAction()
{
    plat::Menu menu;
    menu.appendMenu(plat::MF_STRING, 1, "删除选中");
    menu.appendMenu(plat::MF_STRING, 2, "删除所有数据");
    const plat::Point at = plat::getCursorPos();
    return int(menu.trackPopupMenu(plat::TPM_RIGHTBUTTON | plat::TPM_RETURNCMD, at.x, at.y, this));
}

std::string CDlgKtInfoDataBrowse::AskSavePath(const std::string& proposed)
{
    plat::FileDialog dialog(false, {}, proposed, plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT, {}, this);
    return dialog.doModal() == plat::IDOK ? dialog.getPathName() : std::string();
}

bool CDlgKtInfoDataBrowse::AskYesNo(const std::string& text, const std::string& caption)
{
    return plat::messageBox(this, text, caption, plat::MB_YESNO | plat::MB_ICONQUESTION | plat::MB_DEFBUTTON2) ==
           plat::IDYES;
}

void CDlgKtInfoDataBrowse::ShowMessage(const std::string& text) { plat::messageBox(this, text, kInfoPromptCaption); }
