// A page whose content is the window of an external program listed in ExternExeProgram.ini.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "view/ViewCutPage.h"

namespace plat { class ForeignWindow; }
struct StockUserInfo;

class CViewExternExePage : public CViewCutPage {
public:
    CViewExternExePage();
    ~CViewExternExePage() override;

    // The ini section that names the page's program (the content item's section).
    void SetProgramSection(const std::string& section) { m_strSection = section; }
    // Reads the program record when needed and starts the program; false when nothing started.
    bool StartExternalProgram();
    void AttachChildWindow();
    void FitChildWindow();
    // Gives the program's window back and ends the program.
    void ReleaseExternalProgram();
    // Ends every program that any such page started and still records (the main frame closes).
    static void KillAllExternalPrograms();
    // The process ids started by these pages and not yet ended.
    static std::set<int> StartedPrograms();
    // A page file restored the page: start the program a little later.
    void OnContentRestored();
    int ShowStock(const StockUserInfo* stock, std::uint32_t flags, std::intptr_t value, std::intptr_t further) override;
    // The page's own handle as another program's messages address it.
    std::uint64_t RemoteHandle() const;
    // "ExternExeProgram.ini" in the ExternExeProgram folder.
    static std::string ProgramListPath();

    const std::string& GetProgramPath() const { return m_strProgram; }
    int GetProcessId() const { return m_nProcessId; }
    std::uint64_t GetChildWindow() const { return m_hChildWnd; }
    void onInitialUpdate() override;

protected:
    void onDraw(plat::Dc& dc) override;
    bool onEraseBkgnd(plat::Dc& dc) override;
    void onSize(std::uint32_t type, int cx, int cy) override;
    void onDestroy() override;
    void onTimer(std::uint32_t timerId) override;
    bool onCopyData(std::uint64_t from, const plat::CopyData& data) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    bool ReadProgramRecord();
    void LookForProgramWindow();

    std::string m_strSection;
    std::string m_strProgram;
    std::string m_strParam;
    int m_nProcessId = 0;
    std::uint64_t m_hChildWnd = 0;
    std::unique_ptr<plat::ForeignWindow> m_foreign;
    int m_nWindowSearches = 0;
    std::uint32_t m_nRestoreTimer = 0;
};
