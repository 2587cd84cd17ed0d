#include "view/pages/ViewInfoIndex.h"

#include "chart/figures/TechAnalysisObj.h"
#include "chart/objects/KtRequest.h"
#include "common/InfoPaths.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "controls/OstListCtrlBase.h"
#include "controls/grid/GridPaintSupport.h"
#include "host/CommandIds.h"
#include "host/RequestChannel.h"
#include "host/WorkspaceActivation.h"
#include "host/WorkspaceFrames.h"
#include "info/InfoBrowser.h"
#include "info/InfoListing.h"
#include "info/InfoOperateRequest.h"
#include "info/InfoStore.h"
#include "info/InfoTextCtrl.h"
#include "info/ViewInfo.h"
#include "platform/base/Archive.h"
#include "platform/base/ClassRegistry.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Font.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/Screen.h"

#include <cstring>

namespace {

constexpr const char* kListColumnTitle = "标题列表";
constexpr const char* kHeaderFontName = "图元内文本";
constexpr const char* kPromptCaption = "提示";
constexpr const char* kSavedText = "成功加入资讯收藏夹!";
constexpr const char* kSaveFailedText = "加入资讯收藏夹失败!";
constexpr const char* kDeleteQuestion = "是否删除这些数据?";
constexpr const char* kDeleteFailedText = "删除失败!";
constexpr const char* kSearchGroup = "我的检索";
constexpr std::uint32_t kListStyles = plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_BORDER | plat::WS_TABSTOP |
                                      plat::LVS_REPORT | plat::LVS_SHOWSELALWAYS | plat::LVS_OWNERDRAWFIXED |
                                      plat::LVS_ALIGNLEFT | plat::LVS_NOCOLUMNHEADER | plat::LVS_NOSORTHEADER;
constexpr plat::Color kPageBack = plat::rgb(48, 48, 48);
constexpr plat::Color kTitleColour = plat::rgb(192, 192, 192);
constexpr int kAskForTexts = 1;
constexpr int kAskOnDelete = 3;

plat::MsgId InfoOperateMessage() { return plat::registerMessage(kMsgInfoModuleOperate); }

bool IsListModeChar(int c) { return c == 'Y' || c == 'N' || c == 'y' || c == 'n'; }

}  // namespace

CViewInfoIndex::CViewInfoIndex() = default;

CViewInfoIndex::~CViewInfoIndex() { destroy(); }

// ----- the list -----

void CViewInfoIndex::onInitialUpdate()
{
    CViewCutPage::onInitialUpdate();
    m_bLaidOut = true;
    if (m_pList && m_pList->exists()) return;
    auto list = std::make_unique<COstListCtrlBase>();
    if (!list->create(kListStyles, plat::Rect {0, 0, 10, 10}, *this, kListId)) return;
    list->SetListType(kListType);
    m_pList = std::move(list);
    ApplyListLook(true);
    m_pList->show(plat::SW_SHOW);
}

void CViewInfoIndex::ApplyListLook(bool showHeader)
{
    if (!m_pList || !m_pList->exists()) return;
    const plat::Color back = gridpaint::NamedColour(kInfoBackColourName, plat::rgb(0, 0, 0));
    m_pList->setBkColor(back);
    m_pList->setTextBkColor(back);
    m_pList->setTextColor(gridpaint::NamedColour(kInfoTextColourName, plat::rgb(212, 212, 127)));
    if (const plat::Font* font = gridpaint::NamedFont(kInfoFontName)) m_pList->setFont(*font);
    if (showHeader) m_pList->modifyStyle(plat::LVS_NOCOLUMNHEADER, 0);
    else m_pList->modifyStyle(0, plat::LVS_NOCOLUMNHEADER);
}

int CViewInfoIndex::RefreshPage(int code, int arg)
{
    CViewCutPage::RefreshPage(code, arg);
    ApplyListLook(false);
    return 1;
}

void CViewInfoIndex::RecalcPageLayout(plat::Rect rect, int flag)
{
    if (!m_bLaidOut) return;
    if (rect.isEmpty()) {
        rect = clientRect();
        CalcLayoutRect(&rect);
    }
    SetViewRect(rect);
    m_rcTitle = plat::Rect {rect.left, rect.top, rect.right, rect.top + kTitleHeight};
    CViewCutPage::RecalcPageLayout(rect, flag);
    if (!m_pList || !m_pList->exists()) return;
    // The list's own scroll bar lies past the page's right edge.
    const plat::Rect listRect {rect.left, m_rcTitle.bottom,
                               rect.right + plat::getSystemMetrics(plat::SM_CXVSCROLL) + 2, rect.bottom};
    m_pList->moveWindow(listRect, false);
    if (m_pList->columnCount() > 0) m_pList->setColumnWidth(0, listRect.width() - 20);
    if (!m_pList->isVisible()) {
        m_pList->show(plat::SW_SHOW);
        invalidate();
    }
}

void CViewInfoIndex::onDraw(plat::Dc& dc)
{
    plat::Rect view = clientRect();
    CalcLayoutRect(&view);
    dc.fillSolidRect(view, kPageBack);
    if (!m_pStock) return;
    const plat::Font* font = gridpaint::NamedFont(kHeaderFontName);
    const plat::Font old = font ? dc.selectFont(*font) : dc.font();
    dc.setTextColor(kTitleColour);
    dc.setBkMode(plat::TRANSPARENT);
    plat::Rect title = m_rcTitle.isEmpty() ? plat::Rect {view.left, view.top, view.right, view.top + kTitleHeight}
                                           : m_rcTitle;
    const std::string text = m_strTitle + " [" + m_pStock->GetName() + "]";
    dc.drawText(text, title, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
    dc.selectFont(old);
}

const InfoIndexRecord* CViewInfoIndex::GetItemRecord(int index) const
{
    if (!m_pList || index < 0 || index >= m_pList->getItemCount()) return nullptr;
    return reinterpret_cast<const InfoIndexRecord*>(m_pList->getItemData(index));
}

int CViewInfoIndex::GetItemImage(int index) const
{
    if (!m_pList) return -1;
    plat::LvItem item;
    item.mask = plat::LVIF_IMAGE;
    item.iItem = index;
    return m_pList->getItem(item) ? item.iImage : -1;
}

std::vector<int> CViewInfoIndex::SelectedItems() const
{
    std::vector<int> out;
    if (!m_pList) return out;
    for (int i = 0; i < m_pList->getItemCount(); ++i)
        if (m_pList->getItemState(i, plat::LVIS_SELECTED)) out.push_back(i);
    return out;
}

void CViewInfoIndex::ShowInfoItems(const std::string& keyPattern, const void* select, const StockUserInfo* stock,
                                   const std::vector<InfoDateGroup>* groups, std::vector<InfoIndex*>* items,
                                   const std::string& caption, const std::string& section, const std::string& key,
                                   const std::string& iniFile, const std::vector<InfoIndexRecord>* favourites,
                                   int listMode)
{
    if (IsListModeChar(listMode)) m_cListMode = char(listMode);
    if (!m_pList || !m_pList->exists()) return;
    m_pList->deleteAllItems();
    m_strKeyPattern = keyPattern;
    m_pPending = select;
    m_strSection = section;
    m_strKey = key;
    m_strIniFile = iniFile;
    if (m_pList->columnCount() == 0)
        m_pList->insertColumn(0, kListColumnTitle, plat::LVCFMT_LEFT, clientRect().width() - 30);
    const bool anyGroup = groups && !groups->empty();
    const bool anyItem = items && !items->empty();
    const bool anyFavourite = favourites && !favourites->empty();
    if (!anyGroup && !anyItem && !anyFavourite) return;
    std::string title = caption;
    if (title.empty() && m_pStock) title = m_pStock->GetName() + "-信息地雷";
    setText(title);
    m_listed.clear();
    bool selected = false;
    for (ListedInfoRecord& entry : CollectInfoListing(groups, items, favourites)) {
        const InfoIndex& item = entry.copy->item;
        const int at = m_pList->insertItem(m_pList->getItemCount(), InfoListingText(entry.date, item.time(), item.title()),
                                           entry.image);
        // An item that cannot be inserted ends the listing.
        if (at < 0) break;
        m_pList->setItemData(at, reinterpret_cast<std::uintptr_t>(entry.copy.get()));
        if (select && entry.source == select && !selected) {
            selected = true;
            m_pList->ensureVisible(at);
            m_pList->setItemState(at, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
        }
        m_listed.push_back(std::move(entry.copy));
    }
    if (!selected && m_pList->getItemCount() > 0) {
        m_pList->ensureVisible(0);
        m_pList->setItemState(0, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
    }
}

// ----- the instrument, the request and the answer -----

StockUserInfo* CViewInfoIndex::EnsureInstrument()
{
    if (!m_pStock) m_pStock = std::make_unique<StockUserInfo>();
    return m_pStock.get();
}

int CViewInfoIndex::ShowStock(const StockUserInfo* stock, std::uint32_t, std::intptr_t, std::intptr_t)
{
    StockUserInfo* own = EnsureInstrument();
    if (stock) {
        own->CopyFrom(stock);
        m_currentCode.market = stock->key.market;
        std::memcpy(m_currentCode.code, stock->key.code, sizeof m_currentCode.code);
    }
    invalidate();
    return 1;
}

std::uint8_t* CViewInfoIndex::BuildRequest(StockUserInfo**, std::uint8_t serial, int* outLength, int, int,
                                           std::vector<std::uint8_t*>*, std::vector<std::uint16_t>*)
{
    if (outLength) *outLength = 0;
    if (!m_pStock) {
        if (!WorkspaceHasFrame()) return nullptr;
        CodeInfo code;
        code.market = m_currentCode.market;
        std::memcpy(code.code, m_currentCode.code, sizeof code.code);
        const StockUserInfo* found = FindStockByCodeInfo(&code, false);
        if (!found) return nullptr;
        ShowStock(found, 1, 0, 0);
        // A size change makes the page lay itself out.
        const plat::Rect rc = rectInParent();
        moveWindow(plat::Rect {rc.left, rc.top, rc.left + 100, rc.top + 100});
        moveWindow(rc);
    }
    auto request = LoadLocalInfoData(&m_pStock->key, serial, kInfoIndexRequestType, kInfoMineKeyPattern,
                                     std::int32_t(id()), nullptr, "", "", kInfoPathFile);
    if (!request || request->empty()) return nullptr;
    m_lastRequest = std::move(*request);
    if (outLength) *outLength = int(m_lastRequest.size());
    return m_lastRequest.data();
}

int CViewInfoIndex::OnAcceptData(int, const CommEventRecord* record)
{
    if (!record || record->word4 != 4 || !record->data) return -2;
    const std::uint8_t* p = record->data;
    if (record->total < kRequestOwnerAt + 4) return -1;
    std::int32_t owner = 0;
    std::memcpy(&owner, p + kRequestOwnerAt, 4);
    if (plat::WindowId(owner) != id() || !IsCurrentReply(p, record->total)) return -1;
    std::uint16_t type = 0;
    std::memcpy(&type, p, 2);
    if (type != 0x501 && type != kInfoIndexRequestType) return 0;
    if (!m_pStock) return -1;
    auto groups = std::make_unique<std::vector<InfoDateGroup>>();
    // The answer names its instrument after the request's head.
    CodeInfo answered = CodeInfo::fromBytes(p + kRequestCodeAt);
    CodeInfo mine = m_pStock->key;
    ToExchangeIndexCode(&m_pStock->key, &mine);
    if (!(answered == mine || answered == m_pStock->key) ||
        !GetInfoFilePath(m_nInfoKind, record, nullptr, groups.get(), false))
        return -1;
    m_pInfoMines = std::move(groups);
    ShowInfoItems(kInfoMineKeyPattern, nullptr, m_pStock.get(), m_pInfoMines.get(), nullptr, {}, {}, {}, kInfoPathFile,
                  nullptr, '-');
    return -1;
}

int CViewInfoIndex::CreateViewObjects(const formula::FormulaParamInfo*, int, int, int, int)
{
    onInitialUpdate();
    return 0;
}

void CViewInfoIndex::SerializeSubView(plat::Archive& ar)
{
    if (ar.isStoring()) {
        ar.writeString(m_strTitle);
        ar.writeI32(m_nInfoKind);
        m_currentCode.Serialize(ar, 1);
        return;
    }
    // A truncated archive leaves the page as it was.
    std::string title;
    std::int32_t kind = 0;
    if (!ar.readString(title) || !ar.readI32(kind)) return;
    formula::FormulaParamInfo record = m_currentCode;
    if (!record.Serialize(ar, 1)) return;
    m_strTitle = title;
    m_nInfoKind = kind;
    m_currentCode = record;
}

// ----- showing an item -----

CViewInfo* CViewInfoIndex::AskInfoPage(int n)
{
    if (!WorkspaceHasFrame()) return nullptr;
    InfoOperateRequest request;
    request.flag = 8;
    request.operation = kInfoOperateFindInfoPage;
    request.count = n;
    request.dataKind = 0;
    const plat::LParam answer = WorkspaceSendToFrame(InfoOperateMessage(), 0, reinterpret_cast<plat::LParam>(&request));
    return reinterpret_cast<CViewInfo*>(answer);
}

void CViewInfoIndex::SendPageRequest()
{
    // A current frame whose window is gone has no rectangle and answers nothing.
    if (!GetWorkspaceFrames().FrameRect() || !m_pList || !m_pPending) return;
    CViewInfo* page = AskInfoPage(kAskForTexts);
    if (!page || !page->exists()) return;
    page->ShowText(std::string(), -1, nullptr);
    const int mark = m_pList->getSelectionMark();
    const int image = GetItemImage(mark);
    if (image < 0) return;
    const auto* record = static_cast<const InfoIndexRecord*>(m_pPending);
    CodeInfo code = m_pStock ? m_pStock->key : CodeInfo();
    std::string pattern = m_strKeyPattern, section = m_strSection, key = m_strKey, ini = m_strIniFile;
    if (image == kListImageFavouriteRecord) {
        code = CodeInfo::fromBytes(record->code.data());
        ParseInfoSourceEntry(record->source, pattern, section, key, ini);
    }
    auto request = LoadLocalInfoData(&code, NextRequestSerial(0), kInfoTextRequestType, pattern,
                                     std::int32_t(page->id()), &record->item, section, key, ini);
    if (!request || request->empty()) return;
    std::uint32_t flags = 1;
    if (plat::equalsNoCase(ini, "secrettree.ini") || plat::equalsNoCase(ini, "baseinfotree.ini")) flags |= 4;
    if (m_cListMode == 'Y' || m_cListMode == 'y') flags |= 8;
    RequestSendPacket(request->data(), int(request->size()), flags, 0);
}

plat::LParam CViewInfoIndex::OnListNotify(plat::WParam w, plat::LParam l)
{
    if (w == plat::WM_LBUTTONDBLCLK) {
        if (!l) return -1;
        const auto* record = reinterpret_cast<const InfoIndexRecord*>(l);
        m_pPending = record;
        OpenInfoBrowser(this, kInfoMineKeyPattern, &record->item, m_pStock.get(), m_pInfoMines.get(), nullptr, {}, {},
                        {}, kInfoPathFile, nullptr, 0, kInfoPlaceNoList);
        return -1;
    }
    if (w == kListPressCode) {
        GetWorkspaceActivation().Focus(this);
        return -1;
    }
    return 0;
}

// ----- page commands -----

bool CViewInfoIndex::OnUpdatePageCommand(std::uint32_t id) const
{
    const bool anySelected = m_pList && m_pList->getSelectedCount() > 0;
    switch (id) {
    case kCmdAddToFavourites: return anySelected;
    case kCmdDeleteFavourites: return anySelected && GetItemImage(0) == kListImageFavouriteRecord;
    case kCmdSelectAll: return true;
    default: return false;
    }
}

int CViewInfoIndex::OnPageCommand(std::uint32_t id)
{
    switch (id) {
    case kCmdAddToFavourites:
        if (OnUpdatePageCommand(id)) AddToFavourites();
        return 1;
    case kCmdDeleteFavourites:
        if (OnUpdatePageCommand(id)) DeleteFavourites();
        return 1;
    case kCmdSelectAll:
        if (!m_pList) return 1;
        for (int i = 0; i < m_pList->getItemCount(); ++i)
            m_pList->setItemState(i, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
        m_pList->invalidate();
        return 1;
    default:
        return 0;
    }
}

void CViewInfoIndex::AddToFavourites()
{
    const std::vector<int> selected = SelectedItems();
    if (selected.empty()) return;
    const bool hasFrame = WorkspaceHasFrame();
    bool kept = hasFrame;
    for (int index : selected) {
        bool stored = false;
        const InfoIndexRecord* listed = GetItemRecord(index);
        if (!listed) continue;
        InfoIndexRecord record = *listed;
        if (GetItemImage(index) != kListImageFavouriteRecord) {
            record.code = {};
            if (m_pStock) m_pStock->key.toBytes(record.code.data());
            record.source = JoinInfoSourceEntry(m_strKeyPattern, m_strSection, m_strKey, m_strIniFile);
        }
        if (!hasFrame) continue;
        for (int operation : {kInfoOperateAddToInfoTree, kInfoOperateAddToFavouritesTree, kInfoOperateAddToTreePage}) {
            InfoOperateRequest request;
            request.window = id();
            request.operation = operation;
            request.message = InfoOperateMessage();
            request.dataKind = kInfoOperateDataRecord;
            request.record = &record;
            // The frame answers 1 once it has the record in the favourites.
            if (WorkspaceSendToFrame(InfoOperateMessage(), 0, reinterpret_cast<plat::LParam>(&request)) == 1) stored = true;
        }
        if (!stored) kept = false;
    }
    ShowMessage(kept ? kSavedText : kSaveFailedText, kPromptCaption);
}

void CViewInfoIndex::DeleteFavourites()
{
    if (!AskYesNo(kDeleteQuestion, kPromptCaption)) return;
    std::vector<const InfoIndexRecord*> kept;
    std::vector<int> removed;
    for (int i = 0; i < m_pList->getItemCount(); ++i) {
        if (m_pList->getItemState(i, plat::LVIS_SELECTED)) removed.push_back(i);
        else if (const InfoIndexRecord* record = GetItemRecord(i)) kept.push_back(record);
    }
    // The file keeps its records when the rest cannot be written.
    if (!WriteInfoIndexRecords(m_strSection, kept)) {
        ShowMessage(kDeleteFailedText, kPromptCaption);
        return;
    }
    for (auto it = removed.rbegin(); it != removed.rend(); ++it) m_pList->deleteItem(*it);
    if (CViewInfo* page = AskInfoPage(kAskOnDelete)) page->ShowText(std::string(), -1, nullptr);
    const int focused = m_pList->getNextItem(-1, plat::LVNI_FOCUSED);
    if (focused >= 0)
        m_pList->setItemState(focused, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
    if (!kept.empty()) return;
    if (WorkspaceHasFrame()) {
        std::string name = plat::fileName(m_strSection);
        name.resize(name.size() - plat::extensionOf(name).size());
        const bool favourites = m_strSection.find("Favorites/") != std::string::npos ||
                                m_strSection.find("Favorites\\") != std::string::npos;
        for (int operation : {kInfoOperateAddToInfoTree, kInfoOperateAddToFavouritesTree, kInfoOperateAddToTreePage}) {
            InfoOperateRequest request;
            request.window = id();
            request.operation = operation;
            request.message = InfoOperateMessage();
            request.item = {favourites ? kInfoFavouritesGroup : kSearchGroup, name, kInfoTreeItemRemove, {}, 0, 1};
            WorkspaceSendToFrame(InfoOperateMessage(), 0, reinterpret_cast<plat::LParam>(&request));
        }
    }
    ClearInfoIndex(m_strSection, true);
}

bool CViewInfoIndex::AskYesNo(const std::string& text, const std::string& caption)
{
    return plat::messageBox(this, text, caption, plat::MB_YESNO | plat::MB_ICONWARNING) == plat::IDYES;
}

void CViewInfoIndex::ShowMessage(const std::string& text, const std::string& caption)
{
    plat::messageBox(this, text, caption, plat::MB_ICONWARNING);
}

// ----- messages -----

plat::LParam CViewInfoIndex::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == kListOwnerMessage) return OnListNotify(w, l);
    if (msg == InfoOperateMessage()) {
        if (w != kInfoOperateClear) return -1;
        ShowInfoItems({}, nullptr, nullptr, nullptr, nullptr, {}, {}, {}, {}, nullptr, '-');
        return 0;
    }
    return CViewCutPage::onMessage(msg, w, l);
}

bool CViewInfoIndex::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (OnPageCommand(id)) return true;
    return CViewCutPage::onCommand(id, code, from);
}

void RegisterInfoIndexViewClass() { plat::ClassRegistry::add<plat::View, CViewInfoIndex>("CViewInfoIndex"); }
