// The research-report window's page builder: the downloaded report list (a comma-separated
// text, header first) as the rows of an HTML table, and the page around them.
#pragma once

#include <atomic>
#include <functional>
#include <string>

class CNalStockYjbg {
public:
    enum RunState { kRunning = 0, kStopRequested = 1, kCloseRequested = 2 };

    CNalStockYjbg() = default;
    CNalStockYjbg(const CNalStockYjbg&) = delete;
    CNalStockYjbg& operator=(const CNalStockYjbg&) = delete;

    // The title row and the data rows; empty on failure or when stopped. Runs on the worker.
    std::string BuildReportTable(const std::string& reply, const std::string& documentUrl);
    // The table inside [BODY_TABLE] inside [HTML_BODY] with the window title; empty when there
    // are no rows.
    std::string BuildReportPage(const std::string& reply, const std::string& documentUrl);

    // Set by the window's thread, read by the worker.
    void SetRunState(RunState state) { m_nRunState = state; }
    RunState GetRunState() const { return RunState(m_nRunState.load()); }
    bool IsStopping() const { return m_nRunState.load() != kRunning; }

    void SetWindowTitle(const std::string& title) { m_strTitle = title; }
    const std::string& GetWindowTitle() const { return m_strTitle; }
    // Where the status line goes (the window posts it to itself); called on the worker.
    void SetStatusSink(std::function<void(const std::string&)> sink)
    {
        m_statusSink = std::move(sink);
    }

private:
    void SetStatus(const std::string& text) const;

    std::atomic<int> m_nRunState{kRunning};
    std::string m_strTitle;
    std::function<void(const std::string&)> m_statusSink;
};
