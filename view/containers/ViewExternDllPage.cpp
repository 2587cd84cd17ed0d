#include "view/containers/ViewExternDllPage.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "common/FolderBuilder.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "view/containers/SplitViewRecord.h"
#include "platform/base/BinaryRecord.h"
#include "platform/base/Path.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/FileDialog.h"
#include "platform/controls/MessageBox.h"
#include "platform/paint/Dc.h"
#include "view/containers/PageBackground.h"
#include "platform/paint/PaintConstants.h"

namespace {

constexpr int kFolderExternDll = 23;
constexpr int kDllPromptTopOffset = 20;
constexpr plat::Color kDllPromptColour = 255;  // RGB(255,0,0)
constexpr const char* kDllFilter = "动态库文件 (*.so)|*.so||";
constexpr const char* kDllNotifyMessage = "DLL MSG NOTIFY";

std::string ExternDllFolder() { return GetUserDataPath(kFolderExternDll); }

// The chosen file's real folder is the ExternDll folder itself.
bool DllPageIsInExternDll(const std::string& path)
{
    std::error_code ec;
    const auto folder = std::filesystem::canonical(ExternDllFolder(), ec);
    if (ec) return false;
    const auto file = std::filesystem::canonical(path, ec);
    return !ec && file.parent_path() == folder;
}

// Libraries whose views outlived their pages: never unloaded under them.
std::vector<plat::Library>& KeptPluginLibraries()
{
    static std::vector<plat::Library> kept;
    return kept;
}

} // namespace

CViewExternDllPage::CViewExternDllPage() = default;

CViewExternDllPage::~CViewExternDllPage()
{
    DeletePluginView();
    // A view the plug-in could not be asked to delete may still run the library's code.
    if (m_bViewOutlives && m_hPlugin.isLoaded()) KeptPluginLibraries().push_back(std::move(m_hPlugin));
}

bool CViewExternDllPage::LoadPlugin()
{
    if (m_strDllPath.empty()) {
        if (!m_pSplitRecord) return false;
        const std::string name(m_pSplitRecord->szFileName,
                               strnlen(m_pSplitRecord->szFileName, sizeof m_pSplitRecord->szFileName));
        // The record keeps a bare name; anything that could leave the folder loads nothing.
        if (name.empty() || !plat::isSafeFileName(name)) return false;
        m_strDllPath = ExternDllFolder() + name;
    }
    if (!plat::fileExists(m_strDllPath)) return false;
    m_pfnCreateView = nullptr;
    m_pfnSetStockInfo = nullptr;
    m_pfnGetRequestData = nullptr;
    m_pfnOnDraw = nullptr;
    m_pfnDelete = nullptr;
    m_pfnSetNewsData = nullptr;
    if (m_bViewOutlives && m_hPlugin.isLoaded()) KeptPluginLibraries().push_back(std::move(m_hPlugin));
    m_bViewOutlives = false;
    m_hPlugin.unload();
    if (!m_hPlugin.load(m_strDllPath)) return false;
    m_pfnCreateView = m_hPlugin.resolveFunction<XktCreateViewFn>(kXktCreateView);
    m_pfnSetStockInfo = m_hPlugin.resolveFunction<XktSetStockInfoFn>(kXktSetStockInfo);
    m_pfnGetRequestData = m_hPlugin.resolveFunction<XktGetRequestDataFn>(kXktGetRequestData);
    m_pfnOnDraw = m_hPlugin.resolveFunction<XktOnDrawFn>(kXktOnDraw);
    m_pfnDelete = m_hPlugin.resolveFunction<XktDeleteFn>(kXktDelete);
    m_pfnSetNewsData = m_hPlugin.resolveFunction<XktSetNewsDataFn>(kXktSetNewsData);
    return true;
}

void CViewExternDllPage::DeletePluginView()
{
    // Given back first, so the plug-in deletes a widget nothing of ours holds.
    plat::releaseForeignWidget(m_pluginHost);
    if (m_pfnDelete && m_pPluginWnd) {
        XktDeleteFn* del = m_pfnDelete;
        m_pfnDelete = nullptr;
        del(m_pPluginWnd);
    } else if (m_pPluginWnd) {
        m_bViewOutlives = true;
    }
    m_pPluginWnd = nullptr;
}

void CViewExternDllPage::PassNewsData(const std::string& text)
{
    if (m_pfnSetNewsData && m_pPluginWnd) m_pfnSetNewsData(m_pPluginWnd, text.data(), int(text.size()));
}

bool CViewExternDllPage::HasPluginWindow() const
{
    return m_pPluginWnd && plat::hostedForeignWidget(m_pluginHost) == m_pPluginWnd;
}

int CViewExternDllPage::CreateViewObjects(const formula::FormulaParamInfo* record, int create, int notifyFrame,
                                          int extra, int forceIntraday)
{
    if (record && record != &m_currentCode) m_currentCode = *record;
    if (!HasPluginWindow()) {
        LoadPlugin();
        if (m_pfnCreateView && !m_pPluginWnd) {
            m_pPluginWnd = m_pfnCreateView(static_cast<CViewCutPage*>(this), nullptr);
            if (m_pPluginWnd) {
                if (!m_pluginHost.exists()) {
                    plat::Rect rc;
                    GetViewRect(&rc);
                    m_pluginHost.createChild(*this, rc, 0);
                }
                plat::hostForeignWidget(m_pluginHost, m_pPluginWnd);
                FitPluginWindow();
            }
        }
    }
    CodeInfo key;
    key.market = m_currentCode.market;
    std::memcpy(key.code, m_currentCode.code, sizeof key.code);
    if (StockUserInfo* stock = FindStockByCodeInfo(&key, false)) ShowStock(stock, 1, 0, 0);
    return 0;
}

int CViewExternDllPage::ShowStock(const StockUserInfo* stock, std::uint32_t flags, std::intptr_t value,
                                  std::intptr_t further)
{
    if (!stock) return 0;
    m_currentCode.market = stock->key.market;
    std::memcpy(m_currentCode.code, stock->key.code, sizeof m_currentCode.code);
    if (m_pfnSetStockInfo && m_pPluginWnd) {
        // The plug-in gets the record's fixed image, not our object.
        plat::RecordWriter out(kXktStockRecordSize);
        static_cast<const StockUserInfo&>(*stock).StockUserInfo::WriteImage(out);
        if (out.data().size() == std::size_t(kXktStockRecordSize))
            m_pfnSetStockInfo(m_pPluginWnd, out.data().data(), int(flags & 0xFFFF), value);
    }
    return 1;
}

void CViewExternDllPage::FillSplitRecord(SplitViewRecord* record, int flag) const
{
    if (!record || flag != 0) return;
    std::snprintf(record->szFileName, sizeof record->szFileName, "%s", plat::fileName(m_strDllPath).c_str());
}

void CViewExternDllPage::onInitialUpdate()
{
    // The page never scrolls; its view objects come with it.
    const formula::FormulaParamInfo code = m_currentCode;
    CreateViewObjects(&code);
}

void CViewExternDllPage::onDraw(plat::Dc& dc)
{
    if (!HasPluginWindow()) DrawOwnContent(dc);
}

void CViewExternDllPage::DrawOwnContent(plat::Dc& dc)
{
    if (m_bInOwnDraw) return;
    plat::Rect rc;
    GetViewRect(&rc);
    rc.top += kDllPromptTopOffset;
    dc.setTextColor(kDllPromptColour);
    if (m_strDllPath.empty()) {
        char text[600];
        std::snprintf(text, sizeof text, "插件文件无效：[%s] \r\n鼠标单击重新加入...", m_strDllPath.c_str());
        dc.setBkMode(plat::TRANSPARENT);
        dc.drawText(text, rc, plat::DT_CENTER | plat::DT_VCENTER);
        return;
    }
    // A page with a path loads its plug-in on first paint (and tries again on the next ones).
    // Invalidated only when a view came, so a library that fails does not repaint in a loop.
    m_bInOwnDraw = true;
    const formula::FormulaParamInfo code = m_currentCode;
    CreateViewObjects(&code);
    if (HasPluginWindow()) {
        invalidate();
        FitPluginWindow();
    }
    m_bInOwnDraw = false;
}

bool CViewExternDllPage::onEraseBkgnd(plat::Dc& dc)
{
    FillDialogBackground(dc, clientRect());
    return true;
}

void CViewExternDllPage::onLButtonDown(std::uint32_t flags, plat::Point p)
{
    if (HasPluginWindow()) {
        CViewCutPage::onLButtonDown(flags, p);
        return;
    }
    ChoosePlugin();
}

void CViewExternDllPage::ChoosePlugin()
{
    plat::FileDialog dialog(true, "so", {}, 0, kDllFilter, this);
    dialog.setInitialDir(ExternDllFolder());
    if (dialog.doModal() != plat::IDOK) return;
    const std::string path = dialog.getPathName();
    const std::string name = plat::fileName(path);
    // Plug-ins run inside the program: only from its own folder, and only when confirmed.
    if (!plat::isSafeFileName(name) || !DllPageIsInExternDll(path)) {
        plat::messageBox(this, "插件只能从程序的 ExternDll 目录加载：\n" + ExternDllFolder(), {}, plat::MB_OK | plat::MB_ICONWARNING);
        return;
    }
    if (plat::messageBox(this, "插件将在本程序中运行，确定加载“" + name + "”吗？", {}, plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES)
        return;
    if (HasPluginWindow()) DeletePluginView();
    m_pPluginWnd = nullptr;
    m_strDllPath = ExternDllFolder() + name;
    const formula::FormulaParamInfo code = m_currentCode;
    CreateViewObjects(&code);
    invalidate();
    FitPluginWindow();
}

void CViewExternDllPage::FitPluginWindow()
{
    if (!HasPluginWindow()) return;
    plat::Rect rc;
    GetViewRect(&rc);
    LPtoDPRect(&rc);
    m_pluginHost.moveWindow(rc, true);
}

void CViewExternDllPage::onSize(std::uint32_t type, int cx, int cy)
{
    CViewCutPage::onSize(type, cx, cy);
    FitPluginWindow();
}

void CViewExternDllPage::onDestroy()
{
    DeletePluginView();
    CViewCutPage::onDestroy();
}

plat::LParam CViewExternDllPage::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == kMsgReleasePageContent) {
        DeletePluginView();
        return 0;
    }
    if (msg == plat::registerMessage(kDllNotifyMessage) && w == kDllNotifyActivate) {
        ActivateOnClick();
        return 0;
    }
    return CViewCutPage::onMessage(msg, w, l);
}
