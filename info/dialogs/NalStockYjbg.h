// The research-report window: it searches the research service for the reports on a list of
// stocks on a worker, turns the downloaded list (a comma-separated text, header first) into an
// HTML page, writes it and has the current child frame show it. Windows are kept newest first.
#pragma once

#include "common/instruments/CodeInfo.h"
#include "controls/OstBaseDialog.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

struct StockUserInfo;

// The research settings of the application profile (Setting/Brannock.ini [SETURL]).
struct ResearchSettings {
    std::string codeUrl;
    std::string fileUrl;
    std::string title;
    std::string fileName;
    std::string dataFile;
    std::string serviceUrl;  // the session's address, else the profile's "URL"
    int maxCodes = 0;
    int topCount = 0;
    static ResearchSettings Read();
};

class CNalStockYjbg : public COstBaseDialog {
public:
    enum RunState { kIdle = 0, kStartRequested = 1, kWorkerRunning = 2, kStopRequested = 3, kCloseRequested = 4 };
    static constexpr std::uint32_t kDialogId = 10279;
    static constexpr int kStatusId = 10114;
    static constexpr int kKindResearch = 3;
    static constexpr std::size_t kRegistryLimit = 10;

    // A builder without a window (the page's parts only).
    CNalStockYjbg();
    // The window, made modeless with the parent at once.
    explicit CNalStockYjbg(plat::Window* parent);
    ~CNalStockYjbg() override;
    CNalStockYjbg(const CNalStockYjbg&) = delete;
    CNalStockYjbg& operator=(const CNalStockYjbg&) = delete;

    // Starts a search for the stocks' codes (at most the session's maximum); "没有要检索的股票信息！"
    // and a close when none has a code.
    void StartSearch(const std::vector<StockUserInfo*>& stocks);
    // The list download and the page (worker); empty on failure or when stopped.
    std::string FetchPage(const std::string& codes, const std::string& pagePath);
    // The worker's completion on the window: the page is shown when its file exists.
    int OnSearchComplete();
    int m_nKind = 1;
    const std::string& GetCodes() const { return m_strCodes; }
    const std::string& GetPagePath() const { return m_strPagePath; }
    bool IsWorkerActive() const { return m_bWorkerActive.load(); }

    // The title row and the data rows; empty on failure or when stopped. Runs on the worker.
    std::string BuildReportTable(const std::string& reply, const std::string& documentUrl);
    // The table inside [BODY_TABLE] inside [HTML_BODY] with the window title; empty when there
    // are no rows.
    std::string BuildReportPage(const std::string& reply, const std::string& documentUrl);

    // Shared by the window and its worker.
    void SetRunState(RunState state) { m_nRunState = state; }
    RunState GetRunState() const { return RunState(m_nRunState.load()); }
    bool IsStopping() const
    {
        const int s = m_nRunState.load();
        return s == kStopRequested || s == kCloseRequested;
    }

    void SetWindowTitle(const std::string& title) { m_strTitle = title; }
    const std::string& GetWindowTitle() const { return m_strTitle; }
    // Where the status line goes (the window posts it to itself); called on the worker.
    void SetStatusSink(std::function<void(const std::string&)> sink)
    {
        m_statusSink = std::move(sink);
    }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnPostNcDestroy() override;
    plat::LParam windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    void SetStatus(const std::string& text) const;
    void StartWorker();
    void ResearchReportWorker();
    void JoinWorker();
    std::string AssemblePage(const std::string& rows) const;

    std::atomic<int> m_nRunState{kIdle};
    std::atomic<bool> m_bWorkerActive{false};
    std::string m_strTitle;
    std::function<void(const std::string&)> m_statusSink;
    std::string m_strCodes;
    // The one instrument searched, which the shown page then stands for; none for several.
    CodeInfo m_searchedCode;
    std::string m_strPageText;
    std::string m_strPagePath;
    ResearchSettings m_settings;
    plat::WindowId m_nWindowId = 0;
    std::thread m_worker;
};

// The newest research window, after a purge (from 10 windows on, live ones are asked to stop
// and close, and those whose window is gone are freed); with create a new one first.
CNalStockYjbg* GetResearchReportWindow(plat::Window* parent, bool create);
// The registered windows, newest first.
std::vector<CNalStockYjbg*> ResearchReportWindows();
// At exit: live windows are closed and every entry freed.
void CloseResearchReportWindows();
