// A page whose content is a view made by a plug-in library from the ExternDll folder.
#pragma once

#include <cstdint>
#include <string>

#include "platform/system/Library.h"
#include "view/ViewCutPage.h"
#include "view/containers/XktPlugin.h"

struct SplitViewRecord;
struct StockUserInfo;

// Releases the plug-in's view (WM_USER + 778).
inline constexpr std::uint32_t kMsgReleasePageContent = 1802;
// wParam of the plug-in's "DLL MSG NOTIFY" that asks for the page to become active.
inline constexpr std::uintptr_t kDllNotifyActivate = 110026;

class CViewExternDllPage : public CViewCutPage {
public:
    CViewExternDllPage();
    ~CViewExternDllPage() override;

    // Loads the library of m_strDllPath (or the split record's name) and binds its exports.
    bool LoadPlugin();
    // Asks the plug-in to destroy its view, once per load.
    void DeletePluginView();
    void PassNewsData(const std::string& text);
    // Takes the code record and makes the plug-in's view when there is none yet.
    int CreateViewObjects(const formula::FormulaParamInfo* record, int create = 1, int notifyFrame = 1, int extra = 0,
                          int forceIntraday = 0) override;
    // The page's instrument changes; 0 for no instrument.
    int ShowStock(const StockUserInfo* stock, std::uint32_t flags, std::intptr_t value, std::intptr_t further) override;
    // flag 0: the library's file name into the record.
    void FillSplitRecord(SplitViewRecord* record, int flag) const;

    // The split unit's record, read when the page has no path yet (may be null).
    void SetSplitRecord(const SplitViewRecord* record) { m_pSplitRecord = record; }
    const std::string& GetDllPath() const { return m_strDllPath; }
    bool IsPluginLoaded() const { return m_hPlugin.isLoaded(); }
    // The plug-in's view exists and is shown in the page.
    bool HasPluginWindow() const;
    // The child window the plug-in's view lives in.
    plat::Window& PluginHost() { return m_pluginHost; }
    void onInitialUpdate() override;

protected:
    void onDraw(plat::Dc& dc) override;
    bool onEraseBkgnd(plat::Dc& dc) override;
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    void onSize(std::uint32_t type, int cx, int cy) override;
    void onDestroy() override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    void DrawOwnContent(plat::Dc& dc);
    void FitPluginWindow();
    void ChoosePlugin();

    std::string m_strDllPath;
    plat::Library m_hPlugin;
    QWidget* m_pPluginWnd = nullptr;
    XktCreateViewFn* m_pfnCreateView = nullptr;
    XktSetStockInfoFn* m_pfnSetStockInfo = nullptr;
    XktGetRequestDataFn* m_pfnGetRequestData = nullptr;
    XktOnDrawFn* m_pfnOnDraw = nullptr;
    XktDeleteFn* m_pfnDelete = nullptr;
    XktSetNewsDataFn* m_pfnSetNewsData = nullptr;
    const SplitViewRecord* m_pSplitRecord = nullptr;
    plat::Window m_pluginHost;
    bool m_bInOwnDraw = false;
    bool m_bViewOutlives = false;
};
