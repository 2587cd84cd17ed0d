#include "info/news/ScollNewsCtrl.h"

#include "host/Messages.h"
#include "common/FolderBuilder.h"
#include "common/InfoPaths.h"
#include "common/RunLog.h"
#include "common/ValueFormat.h"
#include "common/blocks/BlockFiles.h"
#include "common/instruments/RealTimeRecordSize.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/IniFile.h"
#include "controls/OstButton.h"
#include "controls/grid/ColumnDictionary.h"
#include "controls/grid/KtGridCtrl.h"
#include "formula/data/DragDataInfo.h"
#include "formula/data/ExchangeRecords.h"
#include "host/CompileDataCodes.h"
#include "info/InfoBrowser.h"
#include "info/news/ScollSetSheet.h"
#include "platform/base/BinaryRecord.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/base/Time.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Menu.h"
#include "platform/controls/PropertySheet.h"
#include "platform/controls/Resources.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Image.h"
#include "platform/paint/Cursor.h"
#include "platform/paint/DcSelect.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Font.h"
#include "platform/paint/ImageList.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/Screen.h"
#include "platform/ui/App.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ipc.h"
#include "quote/AnswerWalk.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

constexpr const char* kDynNewsFile = "dynnews.ini";
constexpr const char* kNoticeFolder = "实时解盘";
constexpr const char* kNoticeName = "当前实时公告";
constexpr const char* kQuoteGroup = "股票行情字段";
constexpr const char* kColumnMenuText = "股票行情列设置";
constexpr const char* kNoticeMenuText = "查看当前实时公告";
constexpr const char* kSheetCaption = "设置";
constexpr const char* kButtonTip = "操作";
constexpr int kStripFarEdge = 5000;
constexpr int kStripTail = 20;
constexpr int kIconSize = 16;
constexpr int kNoticeListKind = 96;
constexpr int kNoticeListMode = 45;
constexpr int kMoveSquare = 30;
constexpr std::uint16_t kAnswerQuotes = 0x0201;
constexpr std::uint16_t kAnswerInfoList = 0x0502;
constexpr std::uint16_t kAnswerFile = 0x0505;
constexpr std::uint16_t kAnswerIndexPush = 0x0A02;
constexpr std::uint16_t kAnswerQuotePush = 0x0A03;
constexpr std::size_t kRecordsAt = 20;
constexpr std::size_t kRecordCopy = 144;
constexpr std::size_t kFileNameAt = 224;
constexpr std::size_t kFileNameBytes = 192;
constexpr std::size_t kNoticeCodeAt = 8;
constexpr std::size_t kNoticeSourceAt = 32;
constexpr std::size_t kNoticeSourceBytes = 256;
constexpr std::size_t kQuoteRequestHead = 20;
constexpr int kHandAt = 136;
constexpr int kDefaultHand = 100;
// Columns the menu never offers.
constexpr std::uint32_t kHiddenColumns[] = {10047, 10058, 10068, 10073, 10074};
// "Compile Data" requests to the main frame.
constexpr plat::WParam kAskBlockManager = 1;
constexpr plat::WParam kAskRequote = compile::kWatchSubscribe;
constexpr plat::WParam kAskBlockStocks = compile::kBlockRead;
constexpr plat::WParam kAskPriceUnit = compile::kPriceUnit;
constexpr plat::WParam kAskDecimals = compile::kPriceDecimals;
// "Compile Drag Data" requests.
constexpr plat::WParam kDragShowCode = 0x1000;
constexpr plat::WParam kDragOpenLink = 0x100B;
// "Compile Data" the ticker answers.
constexpr plat::WParam kTickerMenu = 1;
constexpr plat::WParam kTickerBlock = 2;
constexpr plat::WParam kTickerPushRequest = 3;
constexpr plat::WParam kTickerStocks = 7;

struct TickerShared {
    ScrollNewsSettings settings;
    std::vector<std::uint32_t> columns;
    std::unique_ptr<plat::Font> font;
    std::unique_ptr<plat::ImageList> images;
    std::vector<CScollNewsCtrl*> instances;
    plat::WindowId mainFrame = 0;
    plat::WindowId firstParent = 0;
    TickerCaptionPainter painter = nullptr;
    std::unique_ptr<plat::Window> ownerPopup;
    int notPaused = 1;
    int clickToggle = 0;
    std::map<int, TickerAction> actions;
    bool loaded = false;  // the settings came from the profile this run
};

TickerShared& shared()
{
    static TickerShared s;
    return s;
}

plat::MsgId CompileDataMsg() { return plat::registerMessage(kMsgCompileData); }
plat::MsgId CompileDragMsg() { return plat::registerMessage(kMsgCompileDragData); }
plat::MsgId CommDataMsg() { return plat::registerMessage(kMsgCommData); }

std::int32_t I32(const std::uint8_t* p)
{
    return std::int32_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                        std::uint32_t(p[3]) << 24);
}
std::uint32_t U32(const std::uint8_t* p) { return std::uint32_t(I32(p)); }
std::uint16_t U16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }
float F32(const std::uint8_t* p)
{
    float f = 0;
    const std::uint32_t bits = U32(p);
    std::memcpy(&f, &bits, sizeof f);
    return f;
}
plat::Color AsColour(std::int32_t v) { return plat::Color(std::uint32_t(v) & 0xFFFFFF); }

// The item pictures: a quote mark, a news page and an announcement bell, drawn here.
std::unique_ptr<plat::ImageList> MakeItemImages()
{
    auto list = std::make_unique<plat::ImageList>(kIconSize, kIconSize);
    constexpr plat::Color kMask = plat::rgb(0, 128, 128);
    for (int i = 0; i <= kTickerIconNotice; ++i) {
        plat::Bitmap bmp = plat::Bitmap::create(kIconSize, kIconSize);
        plat::Dc dc;
        dc.selectBitmap(bmp);
        dc.fillSolidRect(plat::Rect{0, 0, kIconSize, kIconSize}, kMask);
        if (i == kTickerIconQuote) {
            dc.fillSolidRect(plat::Rect{2, 9, 5, 14}, plat::rgb(255, 0, 0));
            dc.fillSolidRect(plat::Rect{7, 5, 10, 14}, plat::rgb(255, 0, 0));
            dc.fillSolidRect(plat::Rect{12, 2, 15, 14}, plat::rgb(255, 0, 0));
        } else if (i == kTickerIconNews) {
            dc.fillSolidRect(plat::Rect{3, 2, 13, 14}, plat::rgb(255, 255, 255));
            for (int y = 4; y < 13; y += 3) dc.fillSolidRect(plat::Rect{5, y, 11, y + 1}, plat::rgb(0, 0, 128));
        } else if (i == kTickerIconNotice) {
            dc.fillSolidRect(plat::Rect{4, 3, 12, 12}, plat::rgb(255, 200, 0));
            dc.fillSolidRect(plat::Rect{7, 12, 9, 14}, plat::rgb(255, 200, 0));
        }
        dc.selectBitmap(plat::Bitmap());
        list->add(plat::Image(bmp), kMask);
    }
    return list;
}

// The operation button's picture: three menu lines over a drop mark, on the classic button grey
// that the button maps to the system's face colour.
plat::Image DrawOperationBitmap()
{
    constexpr int kSize = 12;
    plat::Bitmap b(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) b.setPixel(x, y, plat::rgb(192, 192, 192));
    for (int y = 1; y <= 5; y += 2)
        for (int x = 2; x < kSize - 2; ++x) b.setPixel(x, y, plat::rgb(0, 0, 0));
    for (int row = 0; row < 3; ++row)
        for (int x = 3 + row; x < kSize - 3 - row; ++x) b.setPixel(x, 7 + row, plat::rgb(0, 0, 0));
    return plat::Image(b);
}

void RegisterOperationBitmap()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // The program may carry the picture already (other panels' buttons use the same one).
        if (!plat::resources::contains(plat::ResourceKind::Bitmap, kTickerButtonBitmap))
            plat::resources::addBitmap(kTickerButtonBitmap, DrawOperationBitmap);
    });
}

bool ValidIcon(int index) { return index >= 0 && shared().images && index < shared().images->count(); }

// The number a "#" link names and its argument: "#n", "#text#n"; 0 for no number.
int LinkAction(const std::string& link, std::string* argument, bool* hasArgument)
{
    const std::string rest = link.substr(1);
    const std::size_t second = rest.find('#');
    *hasArgument = second != std::string::npos;
    const std::string number = *hasArgument ? rest.substr(second + 1) : rest;
    if (*hasArgument) *argument = rest.substr(0, second);
    if (number.empty() || number[0] < '0' || number[0] > '9') return 0;
    return std::atoi(number.c_str());
}

void CentreOnScreen(plat::Window& w)
{
    const plat::Rect area = plat::workArea();
    const plat::Rect r = w.windowRect();
    const int x = area.left + (area.width() - r.width()) / 2, y = area.top + (area.height() - r.height()) / 2;
    w.moveWindow(plat::Rect{x, y, x + r.width(), y + r.height()});
}

void ActivateMainWindow()
{
    plat::Window* main = plat::Window::fromId(shared().mainFrame);
    if (!main) return;
    if (!main->isVisible()) main->show(plat::SW_SHOW);
    main->show(plat::SW_RESTORE);
    main->bringToTop();
}

std::int32_t ScaledInt(std::int64_t v) { return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }

// The context menu (115): the main-window pop-up sits at position 1.
plat::Menu BuildTickerMenu(bool floating)
{
    plat::Menu menu;
    menu.appendMenu(plat::MF_STRING, kTickerCmdFloat, "浮动显示");
    plat::Menu main;
    main.appendMenu(plat::MF_STRING, kTickerCmdActivateMain, "激活主窗口");
    main.appendMenu(plat::MF_STRING, kTickerCmdHideMain, "隐藏主窗口");
    main.appendMenu(plat::MF_STRING, kTickerCmdExitMain, "退出主程序");
    menu.appendPopup("主窗口", main);
    menu.appendSeparator();
    menu.appendMenu(plat::MF_STRING, kTickerCmdNews, "滚动新闻");
    menu.appendMenu(plat::MF_STRING, kTickerCmdBlock, "板块/自选股");
    menu.appendMenu(plat::MF_STRING, kTickerCmdNotices, "当前实时公告");
    menu.appendSeparator();
    menu.appendMenu(plat::MF_STRING, kTickerCmdMultiLine, "多行模式");
    menu.appendSeparator();
    menu.appendMenu(plat::MF_STRING, kTickerCmdSettings, "高级设置");
    if (!floating) menu.removeMenu(1, plat::MF_BYPOSITION);
    return menu;
}

} // namespace

std::string TickerAnnouncementFile()
{
    return GetInfoDataSubDir(kNoticeFolder) + "/" + kNoticeName + ".fav";
}

// ---- shared state ------------------------------------------------------------------------

ScrollNewsSettings& CScollNewsCtrl::Settings() { return shared().settings; }
std::vector<std::uint32_t>& CScollNewsCtrl::Columns() { return shared().columns; }
const plat::Font* CScollNewsCtrl::TickerFont() { return shared().font.get(); }
const std::vector<CScollNewsCtrl*>& CScollNewsCtrl::Instances() { return shared().instances; }
plat::WindowId CScollNewsCtrl::MainFrameWindow() { return shared().mainFrame; }
bool CScollNewsCtrl::IsScrollPaused() { return shared().notPaused == 0; }

bool CScollNewsCtrl::SetTickerFont(const plat::LogFont& lf)
{
    shared().font = std::make_unique<plat::Font>(lf);
    shared().settings.font = lf;
    return true;
}

void CScollNewsCtrl::RegisterAction(int number, TickerAction action)
{
    if (number > 0) shared().actions[number] = std::move(action);
}

void CScollNewsCtrl::ClearActions() { shared().actions.clear(); }

void CScollNewsCtrl::ReleaseShared()
{
    DestroyTickers(nullptr);
    TickerShared& s = shared();
    s.ownerPopup.reset();
    s.font.reset();
    s.images.reset();
    s.columns.clear();
    s.mainFrame = s.firstParent = 0;
    s.painter = nullptr;
    s.notPaused = 1;
    s.clickToggle = 0;
    s.loaded = false;
}

void CScollNewsCtrl::LoadSettings()
{
    shared().settings = LoadScrollNewsSettings();
    shared().loaded = true;
}

void CScollNewsCtrl::SaveSettings()
{
    // Settings never read this run are the defaults: they must not replace the stored ones.
    if (!shared().loaded) return;
    if (!SaveScrollNewsSettings(shared().settings, shared().columns)) WriteRunLog("跑马灯设置未能保存");
}

int CScollNewsCtrl::ToggleColumn(std::uint32_t column, int change)
{
    std::vector<std::uint32_t>& list = shared().columns;
    for (std::size_t i = list.size(); i-- > 0;) {
        if (list[i] != column) continue;
        if (change) list.erase(list.begin() + std::ptrdiff_t(i));
        return 1;
    }
    if (!change) return 0;
    if (list.size() < ScrollNewsSettings::kMaxColumns) list.push_back(column);
    return 1;
}

void CScollNewsCtrl::SetScrollTimerAll(int, int on)
{
    for (CScollNewsCtrl* t : std::vector<CScollNewsCtrl*>(shared().instances)) {
        t->StopTimer();
        if (on) t->StartTimer();
    }
}

// ---- life -------------------------------------------------------------------------------

CScollNewsCtrl::CScollNewsCtrl()
{
    LoadSettings();
    TickerShared& s = shared();
    if (!s.images) {
        s.columns = ParseTickerColumns(s.settings.columns);
        s.images = MakeItemImages();
    }
    if (!s.font) SetTickerFont(s.settings.font);
}

CScollNewsCtrl::~CScollNewsCtrl()
{
    destroy();
    TickerShared& s = shared();
    s.instances.erase(std::remove(s.instances.begin(), s.instances.end(), this), s.instances.end());
    if (s.instances.empty()) s.ownerPopup.reset();
    FreeItems();
    WriteAnnouncementFile();
}

CScollNewsCtrl* CScollNewsCtrl::CreateNewsTicker(plat::Window* parent, plat::WindowId mainFrame, const std::string&,
                                                 TickerCaptionPainter painter)
{
    TickerShared& s = shared();
    if (mainFrame) s.mainFrame = mainFrame;
    if (!s.firstParent && parent) s.firstParent = parent->id();
    if (!s.painter) s.painter = painter;
    auto ticker = std::make_unique<CScollNewsCtrl>();
    if (!s.ownerPopup) {
        s.ownerPopup = std::make_unique<plat::Window>();
        s.ownerPopup->createPopup(0, plat::Rect{0, 0, 1, 1}, plat::WS_POPUP);
    }
    const ScrollNewsSettings& set = s.settings;
    plat::Rect rect = set.floatRect.isEmpty() ? plat::Rect{0, 0, kTickerMinWidth, 26} : set.floatRect;
    const bool floating = set.IsFloating() || !parent;
    if (floating && set.floatRect.isEmpty() && set.IsMultiLine()) rect.bottom += 4 * ticker->LineHeight();
    if (!ticker->CreateTickerWindow(rect, floating ? nullptr : parent, floating)) return nullptr;
    if (floating) {
        if (set.floatRect.isEmpty()) CentreOnScreen(*ticker);
        ticker->show(plat::SW_SHOW);
    }
    ticker->LoadContent();
    // A child's first size came before its content: it draws its strip now as well.
    ticker->RenderStrip();
    s.instances.push_back(ticker.get());
    return ticker.release();
}

bool CScollNewsCtrl::CreateTickerWindow(const plat::Rect& rect, plat::Window* parent, bool floating)
{
    plat::CreateParams p;
    p.className = "CScollNewsCtrl";
    p.rect = rect;
    if (floating) {
        p.style = plat::WS_POPUP | plat::WS_THICKFRAME;
        p.exStyle = plat::WS_EX_TOPMOST;
        p.owner = shared().ownerPopup ? shared().ownerPopup->id() : 0;
    } else {
        p.style = plat::WS_CHILD | plat::WS_VISIBLE;
        p.parent = parent;
    }
    if (!create(p)) return false;
    if (shared().settings.interval) StartTimer();
    return true;
}

void CScollNewsCtrl::DestroyTickers(CScollNewsCtrl* ticker)
{
    SaveSettings();
    std::vector<CScollNewsCtrl*> list = ticker ? std::vector<CScollNewsCtrl*>{ticker} : shared().instances;
    for (CScollNewsCtrl* t : list) {
        auto& v = shared().instances;
        if (std::find(v.begin(), v.end(), t) == v.end()) continue;
        delete t;  // the instance list owns the tickers CreateNewsTicker made
    }
}

int CScollNewsCtrl::onCreate()
{
    m_pButton = std::make_unique<COstButton>();
    m_pButton->create("", plat::WS_CHILD | plat::WS_VISIBLE | plat::BS_OWNERDRAW,
                      plat::Rect{0, 0, kTickerButtonWidth, kTickerCaptionBand}, *this, kTickerButtonId);
    m_pButton->SetTooltipText(kButtonTip);
    RegisterOperationBitmap();
    m_pButton->LoadBitmaps(kTickerButtonBitmap);
    return 0;
}

void CScollNewsCtrl::onDestroy()
{
    StopTimer();
    m_pButton.reset();
}

void CScollNewsCtrl::StartTimer()
{
    const int interval = shared().settings.interval;
    if (!exists() || interval <= 0) return;
    // A hidden ticker's timer would wake the program many times a second for nothing.
    if (!(style() & plat::WS_VISIBLE)) {
        if (m_bTimer && !m_bTimerParked) killTimer(kScrollTimer);
        m_bTimer = m_bTimerParked = true;
        return;
    }
    m_bTimerParked = false;
    m_bTimer = setTimer(kScrollTimer, std::uint32_t(interval));
}

void CScollNewsCtrl::StopTimer()
{
    if (m_bTimer && !m_bTimerParked && exists()) killTimer(kScrollTimer);
    m_bTimer = m_bTimerParked = false;
}

void CScollNewsCtrl::onShowWindow(bool show)
{
    plat::Window::onShowWindow(show);
    if (!m_bTimer) return;
    if (!show && !m_bTimerParked) {
        killTimer(kScrollTimer);
        m_bTimerParked = true;
    } else if (show && m_bTimerParked) {
        const int interval = shared().settings.interval;
        m_bTimerParked = false;
        m_bTimer = interval > 0 && setTimer(kScrollTimer, std::uint32_t(interval));
    }
}

int CScollNewsCtrl::LineHeight() const
{
    plat::Dc dc;
    plat::FontSelect font(dc, TickerFont());
    return dc.getTextExtent("A").cy + 8;
}

// ---- content ----------------------------------------------------------------------------

void CScollNewsCtrl::FreeItems() { m_items.clear(); }

void CScollNewsCtrl::LoadContent()
{
    FreeItems();
    const std::uint16_t mode = shared().settings.mode;
    if (mode & kTickerNews) LoadNewsFile();
    if (mode & kTickerQuotes) LoadBlockStocks();
    else m_blockStocks.clear();
    if ((mode & kTickerNotices) && m_notices.empty()) LoadAnnouncementFile(kTickerNoticeKeep);
    for (const auto& notice : m_notices) {
        auto item = std::make_unique<general_attribs>();
        item->icon = kTickerIconNotice;
        item->kind = kTickerNoticeKind;
        item->title = notice->item.title();
        item->link = notice->item.filePath();
        item->notice = notice.get();
        m_items.push_back(std::move(item));
    }
}

void CScollNewsCtrl::LoadNewsFile()
{
    const std::string file = GetUserDataPath(kFolderSetting) + kDynNewsFile;
    std::vector<std::string> sections;
    if (!IniGetKeyNames(nullptr, sections, file)) return;
    for (const std::string& section : sections) {
        std::vector<std::string> values;
        IniGetSectionValues(section.c_str(), values, file);
        if (values.size() < 2) continue;
        auto item = std::make_unique<general_attribs>();
        item->title = values[0] + " " + values[1];
        if (values.size() > 2) item->link = values[2];
        item->icon = kTickerIconNews;
        m_items.push_back(std::move(item));
    }
}

void CScollNewsCtrl::LoadBlockStocks()
{
    m_strBlock = shared().settings.block;
    m_blockStocks.clear();
    formula::BlockCopyRecord request;
    request.block = &m_strBlock;
    request.stocks = &m_blockStocks;
    SendToMain(kAskBlockStocks, reinterpret_cast<plat::LParam>(&request));
    for (StockUserInfo* stock : m_blockStocks) {
        if (!stock) continue;
        auto item = std::make_unique<general_attribs>();
        item->title = stock->GetName();
        item->icon = kTickerIconQuote;
        item->stock = stock;
        for (std::uint32_t column : shared().columns) item->cells[column] = " -";
        m_items.push_back(std::move(item));
    }
}

void CScollNewsCtrl::LoadAnnouncementFile(int n)
{
    m_notices.clear();
    std::vector<InfoIndexRecord> records = ReadInfoIndexFile(TickerAnnouncementFile());
    const std::size_t first = records.size() > std::size_t(n) ? records.size() - std::size_t(n) : 0;
    for (std::size_t i = first; i < records.size(); ++i)
        if (!records[i].item.title().empty())
            m_notices.push_back(std::make_unique<InfoIndexRecord>(std::move(records[i])));
}

void CScollNewsCtrl::WriteAnnouncementFile() const
{
    // No list (announcements off, or none came) leaves the stored one as it is.
    if (m_notices.empty()) return;
    std::string data;
    for (const auto& r : m_notices) {
        const auto bytes = EncodeInfoIndexRecord(r->item, nullptr, r->source);
        data.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        // The code bytes sit right after the item.
        std::memcpy(data.data() + data.size() - kInfoIndexRecordSize + kInfoIndexSize, r->code.data(), r->code.size());
    }
    // A failed write keeps the old list.
    if (!plat::writeFileAtomic(TickerAnnouncementFile(), data)) WriteRunLog("当前实时公告未能写入");
}

// ---- the strip --------------------------------------------------------------------------

void CScollNewsCtrl::general_attribs::Measure(plat::Dc& dc)
{
    plat::FontSelect font(dc, TickerFont());
    plat::Rect r = position;
    if (IsQuote()) {
        const int a = dc.getTextExtent("A").cx;
        r.right = r.left + int(shared().columns.size()) * 10 * a;
        r.bottom = r.top + dc.getTextExtent("A").cy;
    } else {
        dc.drawText(title, r, plat::DT_CALCRECT | plat::DT_WORDBREAK);
    }
    r.right += 1;
    if (ValidIcon(icon)) r.right += kIconSize;
    position = r;
}

void CScollNewsCtrl::general_attribs::Draw(plat::Dc& dc, std::uint16_t mode) const
{
    plat::FontSelect font(dc, TickerFont());
    dc.setBkMode(plat::TRANSPARENT);
    plat::Rect r = position;
    if (ValidIcon(icon)) {
        shared().images->draw(dc, icon, r.left, r.top + (r.height() - kIconSize) / 2, plat::ILD_TRANSPARENT);
        r.left += kIconSize;
    }
    r.left += 1;
    dc.setTextColor(AsColour(shared().settings.textColour));
    const bool multi = (mode & kTickerMultiLine) != 0;
    if (!IsQuote()) {
        const unsigned f = format | (multi ? plat::DT_WORDBREAK : plat::DT_VCENTER | plat::DT_SINGLELINE);
        dc.drawText(title, r, f);
        return;
    }
    const std::vector<std::uint32_t>& columns = shared().columns;
    if (columns.empty()) return;
    const int cell = r.width() / int(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        plat::Rect c{r.left + int(i) * cell, r.top, r.left + int(i + 1) * cell, r.bottom};
        if (i == 0) {
            dc.drawText(title, c, plat::DT_LEFT | plat::DT_VCENTER | plat::DT_SINGLELINE);
            continue;
        }
        const auto it = cells.find(columns[i]);
        const std::string text = it == cells.end() ? std::string() : it->second;
        gridpaint::DrawColumnValueText(dc, text, std::uint16_t(columns[i]), c, plat::DT_RIGHT);
    }
}

void CScollNewsCtrl::RenderStrip(const plat::Point* keep)
{
    const int keepIndex = keep ? HitTest(*keep) : -1;
    const bool wasRunning = m_bTimer;
    StopTimer();
    const ScrollNewsSettings& set = shared().settings;
    const bool multi = set.IsMultiLine();
    const int width = std::max(m_rcText.width(), 1);
    const int height = std::max(m_rcText.height(), 1);
    m_nPosition = 0;
    m_nLength = 0;
    plat::Dc measure;
    // Items lie in the strip's own coordinates; painting and hit tests map them to the text area.
    int x = 0, y = 0;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        general_attribs& item = *m_items[i];
        item.position = multi ? plat::Rect{0, y, width, kStripFarEdge} : plat::Rect{x, 0, kStripFarEdge, height};
        item.Measure(measure);
        if (multi) {
            y = item.position.bottom + set.gap;
            m_nLength += item.position.height() + set.gap;
        } else {
            x = item.position.right + set.gap;
            m_nLength += item.position.width() + set.gap;
        }
        if (i + 1 == m_items.size()) m_nLength += kStripTail;
        if (int(i) == keepIndex) m_nPosition = m_nLength;
    }
    if (!m_items.empty() && !multi) m_nVOffset = std::int16_t((height - m_items.back()->position.height()) / 2);
    const int bw = multi ? width : std::max(m_nLength, 1);
    const int bh = multi ? std::max(m_nLength, 1) : height;
    m_strip = plat::Bitmap::create(bw, bh);
    {
        plat::Dc dc;
        dc.selectBitmap(m_strip);
        dc.fillSolidRect(plat::Rect{0, 0, bw, bh}, AsColour(set.stripBack));
        for (const auto& item : m_items) item->Draw(dc, set.mode);
        dc.selectBitmap(plat::Bitmap());
    }
    if (wasRunning) StartTimer();
    if (exists()) invalidate(false);
}

void CScollNewsCtrl::DrawItemInStrip(const general_attribs& item)
{
    if (m_strip.isNull()) return;
    plat::Dc dc;
    dc.selectBitmap(m_strip);
    dc.fillSolidRect(item.position, AsColour(shared().settings.stripBack));
    item.Draw(dc, shared().settings.mode);
    dc.selectBitmap(plat::Bitmap());
}

void CScollNewsCtrl::onPaint(plat::Dc& dc)
{
    const ScrollNewsSettings& set = shared().settings;
    const bool multi = set.IsMultiLine();
    const int w = m_rcText.width(), h = m_rcText.height();
    if (set.IsFloating() && multi && shared().painter) PaintCaption(dc);
    if (w <= 0 || h <= 0) return;
    plat::Bitmap back = plat::Bitmap::create(w, h);
    plat::Dc mem;
    mem.selectBitmap(back);
    mem.fillSolidRect(plat::Rect{0, 0, w, h}, AsColour(set.stripBack));
    if (!m_strip.isNull() && m_nLength > 0) {
        plat::Dc src;
        src.selectBitmap(m_strip);
        const int pos = std::clamp(m_nPosition, 0, m_nLength);
        const int span = multi ? h : w;
        const int first = std::min(m_nLength - pos, span);
        if (multi) {
            mem.bitBlt(0, 0, w, first, src, 0, pos, plat::SRCCOPY);
            if (first < span) mem.bitBlt(0, first, w, span - first, src, 0, 0, plat::SRCCOPY);
        } else {
            mem.bitBlt(0, m_nVOffset, first, h, src, pos, 0, plat::SRCCOPY);
            if (first < span) mem.bitBlt(first, m_nVOffset, span - first, h, src, 0, 0, plat::SRCCOPY);
        }
        src.selectBitmap(plat::Bitmap());
    }
    if (set.IsFloating() && !multi && ValidIcon(kTickerIconNews))
        shared().images->draw(mem, kTickerIconNews, 0, 0, plat::ILD_TRANSPARENT);
    dc.bitBlt(m_rcText.left, m_rcText.top, w, h, mem, 0, 0, plat::SRCCOPY);
    mem.selectBitmap(plat::Bitmap());
}

void CScollNewsCtrl::PaintCaption(plat::Dc& dc)
{
    const int w = std::max(m_rcText.right - kTickerButtonWidth + 1, 1);
    plat::Bitmap band = plat::Bitmap::create(w, kTickerCaptionBand);
    plat::Dc mem;
    mem.selectBitmap(band);
    mem.fillSolidRect(plat::Rect{0, 0, w, kTickerCaptionBand}, plat::getSysColor(plat::COLOR_BTNFACE));
    plat::Rect r{0, 0, w - 1, kTickerCaptionBand};
    shared().painter(&mem, &r, 1);
    dc.bitBlt(0, m_rcText.top - kTickerCaptionBand, w, kTickerCaptionBand, mem, 0, 0, plat::SRCCOPY);
    mem.selectBitmap(plat::Bitmap());
}

void CScollNewsCtrl::Layout()
{
    const ScrollNewsSettings& set = shared().settings;
    m_rcText = clientRect();
    const bool floating = set.IsFloating() && !parent();
    if (floating && set.IsMultiLine()) {
        m_rcText.top += kTickerCaptionBand;
        if (m_pButton && m_pButton->exists())
            m_pButton->moveWindow(
                plat::Rect{m_rcText.right - kTickerButtonWidth, 0, m_rcText.right, kTickerCaptionBand});
    } else if (floating || (m_pButton && m_pButton->exists())) {
        m_rcText.right -= kTickerButtonWidth;
        if (m_pButton && m_pButton->exists())
            m_pButton->moveWindow(
                plat::Rect{m_rcText.right, 0, m_rcText.right + kTickerButtonWidth, clientRect().bottom});
    }
}

void CScollNewsCtrl::onSize(std::uint32_t, int, int)
{
    Layout();
    const plat::Point keep{m_rcText.left + m_rcText.width() / 2, m_rcText.top + 3};
    RenderStrip(&keep);
}

// ---- scrolling and the mouse ------------------------------------------------------------

int CScollNewsCtrl::HitTest(plat::Point p) const
{
    if (m_items.empty()) return -1;
    const ScrollNewsSettings& set = shared().settings;
    const bool multi = set.IsMultiLine();
    // The cursor maps into the strip through the text area's corner, as the paint maps the strip.
    const int along = multi ? p.y - m_rcText.top : p.x - m_rcText.left;
    const int across = multi ? p.x - m_rcText.left : p.y - m_rcText.top - m_nVOffset;
    const int visible = multi ? m_rcText.height() : m_rcText.width();
    int s = along;
    if (m_nLength > visible) {
        s = along + m_nPosition;
        if (m_nLength > 0 && s >= m_nLength) s -= m_nLength;
    }
    const plat::Point q = multi ? plat::Point{across, s} : plat::Point{s, across};
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        // The gap lies after an item's far edge already: the rectangle is its hit rectangle.
        if (m_items[i]->position.contains(q)) return int(i);
    }
    return -1;
}

bool CScollNewsCtrl::IsInMoveHandle(plat::Point p) const
{
    const ScrollNewsSettings& set = shared().settings;
    if (!set.IsFloating() || parent()) return false;
    const plat::Rect client = clientRect();
    const plat::Rect handle = set.IsMultiLine()
                                  ? plat::Rect{0, 0, client.right - kTickerButtonWidth, kTickerCaptionBand}
                                  : plat::Rect{0, 0, kMoveSquare, kMoveSquare};
    return handle.contains(p);
}

void CScollNewsCtrl::HoverAt(plat::Point p)
{
    const int hit = HitTest(p);
    if (hit >= 0) {
        shared().notPaused = 0;
        plat::setCursor(plat::Cursor::standard(plat::IDC_HAND));
        m_rcHot = m_items[std::size_t(hit)]->position;
        return;
    }
    shared().notPaused = 1;
    m_rcHot = {};
    plat::setCursor(plat::Cursor::standard(plat::IDC_ARROW));
}

void CScollNewsCtrl::onTimer(std::uint32_t timerId)
{
    if (timerId != kScrollTimer || !isVisible()) return;
    const ScrollNewsSettings& set = shared().settings;
    if (shared().notPaused) {
        if (set.direction == kTickerBackward) {
            m_nPosition -= set.step;
            if (m_nPosition < 1) m_nPosition = m_nLength;
        } else {
            m_nPosition += set.step;
            if (m_nPosition > m_nLength) m_nPosition = 1;
        }
    }
    CheckHover();
    invalidateRect(m_rcText, false);
}

void CScollNewsCtrl::CheckHover()
{
    const plat::Point screen = plat::getCursorPos();
    const plat::Point p = screenToClient(screen);
    if (m_rcText.contains(p) && plat::windowFromPoint(screen) == id() && !IsInMoveHandle(p)) {
        HoverAt(p);
        return;
    }
    shared().notPaused = 1;
}

void CScollNewsCtrl::onMouseMove(std::uint32_t, plat::Point p)
{
    if (IsInMoveHandle(p)) {
        plat::setCursor(plat::Cursor::standard(plat::IDC_SIZEALL));
        return;
    }
    const bool multi = shared().settings.IsMultiLine();
    const bool fits = multi ? m_nLength <= m_rcText.bottom : m_nLength <= m_rcText.right;
    if (fits) {
        HoverAt(p);
        return;
    }
    // A longer strip: the timer handles the hover.
    plat::setCursor(plat::Cursor::standard(plat::IDC_ARROW));
}

void CScollNewsCtrl::onLButtonDown(std::uint32_t, plat::Point p)
{
    if (IsInMoveHandle(p)) {
        post(plat::WM_NCLBUTTONDOWN, plat::HTCAPTION, 0);
        return;
    }
    TrackMouse(p);
}

int CScollNewsCtrl::TrackMouse(plat::Point press)
{
    TickerShared& s = shared();
    const ScrollNewsSettings& set = s.settings;
    const bool multi = set.IsMultiLine();
    const std::uint64_t pressedAt = plat::tickCount();
    const bool wasRunning = m_bTimer;
    const bool drag = set.dragScroll != 0;
    int origin = 0;
    if (drag) {
        StopTimer();
        if (multi && m_nLength > m_rcText.bottom) origin = m_nPosition + press.y;
        else if (m_nLength > m_rcText.right) origin = m_nPosition + press.x;
        updateWindow();
    }
    int dx = 0, dy = 0;
    bool dragged = false;
    int opened = -1;
    setCapture();
    plat::trackInput(*this, [&](plat::Msg& m) {
        const plat::Point p{plat::xFromLParam(m.lParam), plat::yFromLParam(m.lParam)};
        switch (m.message) {
        case plat::WM_KEYDOWN:
            return m.wParam == plat::VK_ESCAPE ? plat::TrackAction::Stop : plat::TrackAction::Consume;
        case plat::WM_MOUSEMOVE: {
            dx = p.x - press.x;
            dy = p.y - press.y;
            dragged = false;
            if (drag && m.wParam == plat::MK_LBUTTON && m_nLength != 0) {
                int pos = (origin - (multi ? p.y : p.x)) % m_nLength;
                if (pos < 0) pos += m_nLength;
                m_nPosition = pos;
                invalidate(false);
                updateWindow();
                dragged = true;
            }
            return plat::TrackAction::Consume;
        }
        case plat::WM_LBUTTONDOWN:
        case plat::WM_LBUTTONDBLCLK: return plat::TrackAction::Consume;
        case plat::WM_RBUTTONUP: return plat::TrackAction::Stop;
        case plat::WM_LBUTTONUP: {
            if (!set.oneClick) {
                if (!s.clickToggle) {
                    s.clickToggle = 1;
                    return plat::TrackAction::Stop;
                }
                s.clickToggle = 0;
            }
            if (drag && dragged && plat::tickCount() - pressedAt >= std::uint64_t(kTickerDragHoldMs))
                return plat::TrackAction::Stop;
            opened = HitTest(p);
            if (opened >= 0) m_items[std::size_t(opened)]->Open(*this);
            return plat::TrackAction::Stop;
        }
        default: return plat::TrackAction::Dispatch;
        }
    });
    if (!exists()) return opened;
    if (plat::Window::capture() == id()) plat::Window::releaseCapture();
    if (wasRunning) StartTimer();
    if (dx || dy) {
        const bool forwardBack = multi ? dy > 0 : dx >= 0;
        s.settings.direction = forwardBack ? kTickerBackward : kTickerForward;
    }
    return opened;
}

// ---- item actions -----------------------------------------------------------------------

void CScollNewsCtrl::general_attribs::Open(CScollNewsCtrl& owner) const
{
    const bool hasMain = plat::Window::fromId(shared().mainFrame) != nullptr;
    if (kind == kTickerNoticeKind) {
        if (hasMain) owner.OpenAnnouncement(notice);
        return;
    }
    if (IsQuote()) {
        if (!hasMain || !stock) return;
        if (shared().settings.IsFloating()) ActivateMainWindow();
        formula::DragDataInfo info;
        std::uint8_t code[8];
        stock->key.toBytes(code);
        info.SetCode(code);
        plat::sendMessage(shared().mainFrame, CompileDragMsg(), kDragShowCode, reinterpret_cast<plat::LParam>(&info));
        return;
    }
    if (link.empty()) return;
    if (link[0] == '#') {
        std::string argument;
        bool hasArgument = false;
        const int number = LinkAction(link, &argument, &hasArgument);
        const auto it = shared().actions.find(number);
        if (number == 0 || it == shared().actions.end() || !it->second) return;
        it->second(hasArgument ? argument.c_str() : nullptr);
        return;
    }
    if (!hasMain) return;
    formula::DragDataInfo info;
    info.SetText(link);
    plat::sendMessage(shared().mainFrame, CompileDragMsg(), kDragOpenLink, reinterpret_cast<plat::LParam>(&info));
}

void CScollNewsCtrl::OpenAnnouncement(const InfoIndexRecord* record)
{
    if (!record) return;
    std::vector<InfoIndexRecord> loaded = ReadInfoIndexFile(TickerAnnouncementFile());
    const auto bytesOf = [](const InfoIndexRecord& r) {
        auto b = EncodeInfoIndexRecord(r.item, nullptr, r.source);
        std::memcpy(b.data() + kInfoIndexSize, r.code.data(), r.code.size());
        return b;
    };
    const InfoIndex* select = nullptr;
    if (loaded.empty()) {
        loaded.push_back(*record);
        select = &loaded.front().item;
    } else {
        const auto wanted = bytesOf(*record);
        for (const InfoIndexRecord& r : loaded)
            if (bytesOf(r) == wanted) select = &r.item;
    }
    ::OpenInfoBrowser(plat::Window::fromId(shared().mainFrame), "", select, nullptr, nullptr, nullptr, kNoticeName,
                      kNoticeName, "", "", &loaded, kNoticeListMode, 0);
}

// ---- the menu ---------------------------------------------------------------------------

void CScollNewsCtrl::ShowMenu()
{
    const ScrollNewsSettings& set = shared().settings;
    plat::Menu menu = BuildTickerMenu(set.IsFloating() && !parent());
    const auto check = [&menu](std::uint32_t id, bool on) {
        menu.checkMenuItem(id, plat::MF_BYCOMMAND | (on ? plat::MF_CHECKED : plat::MF_UNCHECKED));
    };
    check(kTickerCmdNews, set.mode & kTickerNews);
    check(kTickerCmdBlock, set.mode & kTickerQuotes);
    check(kTickerCmdNotices, set.mode & kTickerNotices);
    check(kTickerCmdMultiLine, set.IsMultiLine());
    check(kTickerCmdFloat, set.IsFloating());
    if (CMapWordToPtrEx* group = FindColumnGroup(kQuoteGroup)) {
        plat::Menu columns;
        for (std::uint32_t id : shared().columns)
            if (id != 10047 && group->Contains(std::uint16_t(id)))
                columns.appendMenu(plat::MF_STRING | plat::MF_CHECKED, id, group->Lookup(std::uint16_t(id))->title);
        group->ForEach([&](std::uint16_t id, const COstTableColProperty& entry) {
            const auto& hidden = kHiddenColumns;
            if (std::find(std::begin(hidden), std::end(hidden), id) != std::end(hidden)) return;
            if (ToggleColumn(id, 0)) return;
            columns.appendMenu(plat::MF_STRING, id, entry.title);
        });
        menu.appendPopup(kColumnMenuText, columns);
    }
    if (!m_notices.empty()) {
        plat::Menu notices;
        for (std::size_t i = 0; i < m_notices.size(); ++i)
            notices.appendMenu(plat::MF_STRING, kTickerCmdNoticeFirst + std::uint32_t(i), m_notices[i]->item.title());
        menu.appendPopup(kNoticeMenuText, notices);
    }
    const plat::Point at = plat::getCursorPos();
    const std::uint32_t id =
        menu.trackPopupMenu(plat::TPM_RETURNCMD | plat::TPM_NONOTIFY | plat::TPM_RIGHTBUTTON, at.x, at.y, this);
    if (id) RunMenuCommand(id);
}

void CScollNewsCtrl::RunMenuCommand(std::uint32_t id)
{
    ScrollNewsSettings& set = shared().settings;
    if (id >= kTickerCmdNoticeFirst && id < kTickerCmdNoticeFirst + m_notices.size()) {
        OpenAnnouncement(m_notices[id - kTickerCmdNoticeFirst].get());
        return;
    }
    const auto reload = [this] {
        LoadContent();
        RenderStrip();
        SendToMain(kAskRequote, 0);
    };
    if (id >= kTickerCmdColumnFirst && id <= kTickerCmdColumnLast) {
        ToggleColumn(id, 1);
        LoadContent();
        const plat::Point keep{m_rcText.left + m_rcText.width() / 2, m_rcText.top + 3};
        RenderStrip(&keep);
    } else if (id == kTickerCmdNews) {
        set.mode ^= kTickerNews;
        reload();
    } else if (id == kTickerCmdNotices) {
        set.mode ^= kTickerNotices;
        reload();
    } else if (id == kTickerCmdBlock) {
        if (set.mode & kTickerQuotes) {
            set.mode &= std::uint16_t(~kTickerQuotes);
            reload();
        } else {
            set.mode |= kTickerQuotes;
            SendToMain(kAskBlockManager, reinterpret_cast<plat::LParam>(this));
            SendToMain(kAskRequote, 0);
        }
    } else if (id == kTickerCmdMultiLine) {
        set.mode ^= kTickerMultiLine | kTickerSingleLine;
        if (set.IsFloating() && !parent()) {
            const plat::Rect w = windowRect();
            moveWindow(plat::Rect{w.left, w.top, w.right, w.top + (set.IsMultiLine() ? 4 : 1) * LineHeight()});
        }
        Layout();
        RenderStrip();
    } else if (id == kTickerCmdFloat) {
        SetFloating(!set.IsFloating());
    } else if (id == kTickerCmdActivateMain) {
        ActivateMainWindow();
    } else if (id == kTickerCmdHideMain) {
        if (plat::Window* main = plat::Window::fromId(shared().mainFrame)) {
            main->show(plat::SW_MINIMIZE);
            main->show(plat::SW_HIDE);
        }
    } else if (id == kTickerCmdExitMain) {
        if (shared().mainFrame) plat::postMessage(shared().mainFrame, plat::WM_CLOSE, 0, 0);
    } else if (id == kTickerCmdSettings) {
        CScollSetSheet sheet(kSheetCaption, this);
        sheet.setNoApplyButton(true);
        if (sheet.DoModal() == plat::IDOK) {
            SaveSettings();
            ResizeFloating();
            RenderStrip();
        }
    }
    SaveSettings();
}

void CScollNewsCtrl::ResizeFloating()
{
    if (!shared().settings.IsFloating() || parent()) return;
    const plat::Rect w = windowRect();
    const int line = LineHeight();
    int height = w.height();
    height = shared().settings.IsMultiLine() ? std::max(height, line) : line;
    moveWindow(plat::Rect{w.left, w.top, w.left + std::max(w.width(), kTickerMinWidth), w.top + height});
}

void CScollNewsCtrl::SetFloating(bool on)
{
    ScrollNewsSettings& set = shared().settings;
    plat::Window* first = plat::Window::fromId(shared().firstParent);
    if (on) {
        const bool placed = !set.floatRect.isEmpty();
        plat::Rect r = placed ? set.floatRect : windowRect();
        r.bottom = r.top + (set.IsMultiLine() ? 4 : 1) * LineHeight();
        r.right = r.left + 400;
        set.mode |= kTickerFloating;
        StopTimer();
        destroy();
        if (!CreateTickerWindow(r, nullptr, true)) return;
        if (!placed) CentreOnScreen(*this);
        show(plat::SW_SHOW);
        const plat::Rect c = clientRect();
        onSize(0, c.width(), c.height());
        setWindowPos(plat::HWND_TOPMOST, 0, 0, 0, 0, plat::SWP_NOMOVE | plat::SWP_NOSIZE);
        bringToTop();
    } else {
        set.mode &= std::uint16_t(~kTickerFloating);
        if (!first) return;
        StopTimer();
        destroy();
        if (!CreateTickerWindow(plat::Rect{0, 0, kTickerMinWidth, 26}, first, false)) return;
        ActivateMainWindow();
    }
    if (first) {
        const plat::Rect c = first->clientRect();
        first->send(plat::WM_SIZE, 0, plat::LParam(std::uint32_t(c.height()) << 16 | std::uint32_t(c.width())));
    }
    LoadContent();
    RenderStrip();
}

bool CScollNewsCtrl::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == kTickerButtonId) {
        ShowMenu();
        return true;
    }
    return plat::Window::onCommand(id, code, from);
}

// ---- messages ---------------------------------------------------------------------------

std::intptr_t CScollNewsCtrl::SendToMain(plat::WParam w, plat::LParam l) const
{
    if (!plat::Window::fromId(shared().mainFrame)) return 0;
    return plat::sendMessage(shared().mainFrame, CompileDataMsg(), w, l);
}

plat::LParam CScollNewsCtrl::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == CommDataMsg()) return OnCommData(w, reinterpret_cast<const CommEventRecord*>(l));
    if (msg == CompileDataMsg()) {
        // Records and lists are addresses: only a sender in this process passes them.
        if (plat::Ipc::cameFromOutside(msg, w, l)) return 0;
        return OnCompileData(w, l);
    }
    if (msg == plat::WM_WINDOWPOSCHANGED && shared().settings.IsFloating() && !parent() && exists())
        shared().settings.floatRect = windowRect();
    return plat::Window::onMessage(msg, w, l);
}

std::intptr_t CScollNewsCtrl::OnCompileData(plat::WParam w, plat::LParam l)
{
    switch (w) {
    case kTickerMenu: ShowMenu(); return 0;
    case kTickerBlock: {
        const char* const* name = reinterpret_cast<const char* const*>(l);
        if (!name || !*name) return 0;
        const std::string block(*name, strnlen(*name, ScrollNewsSettings::kBlockBytes));
        if (!IsUsableBlockName(block)) return 0;
        shared().settings.block = block;
        LoadContent();
        RenderStrip();
        return 0;
    }
    case kTickerPushRequest: {
        auto* serial = reinterpret_cast<std::int16_t*>(l);
        if (m_blockStocks.empty() || !serial) return 0;
        const std::size_t n = m_blockStocks.size();
        const std::size_t size = kQuoteRequestHead + 8 * n + 8;
        auto* packet = new std::uint8_t[size]();
        packet[0] = std::uint8_t(kAnswerQuotePush & 0xFF);
        packet[1] = std::uint8_t(kAnswerQuotePush >> 8);
        packet[2] = std::uint8_t(*serial & 0xFF);
        StampRequest(packet, size);
        packet[16] = std::uint8_t(n & 0xFF);
        packet[17] = std::uint8_t((n >> 8) & 0xFF);
        for (std::size_t i = 0; i < n; ++i) m_blockStocks[i]->key.toBytes(packet + kQuoteRequestHead + 8 * i);
        *serial = std::int16_t(size);
        return reinterpret_cast<std::intptr_t>(packet);
    }
    case kTickerStocks: {
        auto* list = reinterpret_cast<std::vector<StockUserInfo*>*>(l);
        if (!list) return 0;
        list->insert(list->end(), m_blockStocks.begin(), m_blockStocks.end());
        return std::intptr_t(m_blockStocks.size());
    }
    default: return 0;
    }
}

plat::LParam CScollNewsCtrl::OnCommData(plat::WParam, const CommEventRecord* event)
{
    std::size_t length = 0;
    const std::uint8_t* packet = AnswerBytes(event, &length);
    if (!packet || length < 2) return 0;
    const std::uint16_t type = U16(packet);
    const std::uint16_t mode = shared().settings.mode;
    if (type == kAnswerQuotes || type == kAnswerQuotePush) {
        if (length < kRecordsAt) return 0;
        const std::int32_t count = I32(packet + 16);
        const std::uint8_t* end = packet + length;
        const std::uint8_t* at = packet + kRecordsAt;
        for (std::int32_t i = 0; i < count; ++i) {
            // Only a record that lies whole in the packet; one of unknown size ends the walk.
            const int body = WholeRecordBody(at, end, 0, nullptr);
            if (body <= 0) break;
            const std::size_t size = std::size_t(kQuoteRecordPrefix + body);
            std::uint8_t record[kRecordCopy + 1] = {};
            std::memcpy(record, at, std::min(size, kRecordCopy));
            UpdateQuoteItem(record);
            at += size;
        }
        if (!m_bTimer) invalidate(false);
    } else if (type == kAnswerInfoList) {
        if ((mode & kTickerNotices) && length >= 8 && I32(packet + 4) == kAnswerInfoList)
            TakeNoticeList(event, packet, length);
    } else if (type == kAnswerFile) {
        if ((mode & kTickerNews) && length >= kFileNameAt + 1) {
            const std::size_t n = std::min(kFileNameBytes, length - kFileNameAt);
            const char* name = reinterpret_cast<const char*>(packet + kFileNameAt);
            if (plat::equalsNoCase(std::string(name, strnlen(name, n)), kDynNewsFile)) {
                LoadContent();
                RenderStrip();
            }
        }
    } else if (type == kAnswerIndexPush) {
        const ScrollNewsSettings& set = shared().settings;
        if (set.IsFloating() && set.IsMultiLine() && shared().painter && !parent())
            invalidateRect(plat::Rect{0, 0, clientRect().right - kTickerButtonWidth, kTickerCaptionBand}, false);
    }
    return 0;
}

void CScollNewsCtrl::TakeNoticeList(const CommEventRecord* event, const std::uint8_t* packet, std::size_t length)
{
    std::vector<InfoIndex> list;
    if (!GetInfoFilePath(kNoticeListKind, event, &list, nullptr, false) || list.empty()) return;
    if (length < kNoticeSourceAt + kNoticeSourceBytes) return;
    std::stable_sort(list.begin(), list.end(), [](const InfoIndex& a, const InfoIndex& b) {
        return std::int64_t(a.date()) * 1000000 + a.secondKey() > std::int64_t(b.date()) * 1000000 + b.secondKey();
    });
    if (list.size() > std::size_t(kTickerNoticeKeep)) list.resize(kTickerNoticeKeep);
    const std::string source = plat::readGbkField(packet + kNoticeSourceAt, kNoticeSourceBytes);
    std::vector<std::unique_ptr<InfoIndexRecord>> fresh;
    for (const InfoIndex& item : list) {
        if (item.title().empty()) continue;
        auto r = std::make_unique<InfoIndexRecord>();
        r->item = item;
        std::memcpy(r->code.data(), packet + kNoticeCodeAt, r->code.size());
        r->source = source;
        fresh.push_back(std::move(r));
    }
    m_notices = std::move(fresh);
    WriteAnnouncementFile();
    LoadContent();
    RenderStrip();
}

void CScollNewsCtrl::UpdateQuoteItem(const std::uint8_t* rec)
{
    general_attribs* item = nullptr;
    for (const auto& it : m_items) {
        if (!it->stock) continue;
        std::uint8_t code[CodeInfo::kImageSize];
        it->stock->key.toBytes(code);
        if (std::memcmp(code, rec, sizeof code) == 0) {
            item = it.get();
            break;
        }
    }
    if (!item || !item->IsQuote()) return;
    StockUserInfo& stock = *item->stock;
    const std::int32_t unit = std::int32_t(SendToMain(kAskPriceUnit, reinterpret_cast<plat::LParam>(&stock.key)));
    const std::int16_t decimals = std::int16_t(SendToMain(kAskDecimals, reinterpret_cast<plat::LParam>(&stock.key)));
    const std::int32_t c = stock.preClose;
    std::int32_t hand = I32(rec + kHandAt);
    if (hand == 0) hand = kDefaultHand;
    const auto price = [&](int at) { return I32(rec + at); };
    const auto volume = [&](int at) { return std::int32_t(U32(rec + at)); };
    const std::int32_t now = price(44);
    std::int64_t bids = 0, asks = 0;
    for (int at : {60, 68, 76, 84, 92}) bids += I32(rec + at);
    for (int at : {100, 108, 116, 124, 132}) asks += I32(rec + at);
    const double amount = double(F32(rec + 52));
    const std::uint32_t totalVolume = U32(rec + 48);
    for (auto& [column, text] : item->cells) {
        std::string out = text;
        const auto asPrice = [&](std::int32_t v) { FormatLongValue(v, c, unit, decimals, out, 0); };
        const auto asVolume = [&](std::int32_t v) { FormatLongValue(v, 0, hand, 0, out, 0); };
        switch (column) {
        case 10048: asPrice(price(32)); break;
        case 10049: asPrice(now); break;
        case 10050: FormatLongValue(now ? now - c : 0, 0, unit, decimals, out, 0); break;
        case 10051: asVolume(volume(48)); break;
        case 10052: asVolume(volume(12)); break;
        case 10053: asPrice(price(36)); break;
        case 10054: asPrice(price(40)); break;
        case 10055:
        case 10061: asPrice(price(56)); break;
        case 10056:
        case 10063: asPrice(price(96)); break;
        case 10057:
            FormatLongValue(now ? ScaledInt(std::int64_t(now - c) * 100) : 0, 0, c, decimals, out, 0);
            break;
        case 10059: asPrice(c); break;
        case 10060:
            if (stock.volumeBase > 0) {
                const int market = stock.key.market;
                const std::int64_t num = std::int64_t(totalVolume) * 100 * GetMarketTypeMinutes(market);
                const std::int64_t den = std::int64_t(GetMarketTypeMinuteBase(market) + 1) * stock.volumeBase;
                FormatLongValue(den ? ScaledInt(num / den) : 0, 0, 100, 2, out, 0);
            }
            break;
        case 10062: asVolume(volume(60)); break;
        case 10064: asVolume(volume(100)); break;
        case 10065: asVolume(volume(20)); break;
        case 10066: asVolume(volume(16)); break;
        case 10067: FormatDoubleValue(amount * 100, 0, 10000, 2, out, 0); break;
        case 10069:
            asPrice(totalVolume ? ScaledInt(std::int64_t(amount * unit / double(totalVolume))) : 0);
            break;
        case 10070: FormatLongValue(ScaledInt(std::int64_t(price(36) - price(40)) * 100), 0, c, 2, out, 0); break;
        case 10071: {
            const std::int64_t sum = bids + asks;
            const std::int64_t v = sum == 0 || bids == asks ? 0 : (bids - asks) * 10000 / sum;
            FormatLongValue(ScaledInt(v), 0, 100, 2, out, 0);
            break;
        }
        case 10072: FormatLongValue(ScaledInt(bids - asks), 0, hand, 2, out, 0); break;
        default: continue;
        }
        text = out;
    }
    DrawItemInStrip(*item);
}
