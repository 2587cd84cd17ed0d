// The info search dialog: searches the stored info index files of every configured column for
// titles with all keywords or dates in a range, on a worker, and opens the hits in the browser.
#pragma once

#include "controls/OstBaseDialog.h"
#include "platform/ui/Messages.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// 0 idle, 1 starting, 2 running, 3 stop asked, 4 stop and close asked; one search at a time.
extern std::atomic<int> InfoSearchState;

inline constexpr const char* kInfoSearchGroup = "我的检索";

// What one search looks for and where its hits go.
struct InfoSearchJob {
    std::vector<std::string> keywords;
    std::int32_t fromDate = 0;
    std::int32_t toDate = 0;
    std::string resultFile;
};

// The result name: the keywords joined with "+", else the date range's text.
std::string InfoSearchName(const InfoSearchJob& job);
// Searches the columns of one ini file (sections last to first, keys in order) into the result
// file; a section or key that is no plain folder name is skipped.
void SearchInfoTreeIni(const InfoSearchJob& job, const std::string& iniPath, const std::string& iniName,
                       const std::function<void(const std::string&)>& status);
// Both column files, infopath.ini then InfoTree.ini.
void RunInfoSearch(const InfoSearchJob& job, const std::function<void(const std::string&)>& status);
// The worker: runs the search, posting its status lines and its end to the dialog.
void InfoSearchThread(InfoSearchJob job, plat::WindowId dialog);
// Opens the records of a result file in the browser; false when it has none.
bool ShowInfoSearchResults(const std::string& title, const std::string& file);

class CDlgInfoSearch;
// The one modeless search dialog, made (owning itself) or brought forward; null when it cannot
// be made. The search button of the browser and the frame's command come here.
CDlgInfoSearch* ShowInfoSearchDialog(plat::Window* owner);
// Lets the frame's commands open it by the name "CDlgInfoSearch".
void RegisterInfoSearchOpener();

class CDlgInfoSearch : public COstBaseDialog {
public:
    static constexpr std::uint32_t kTemplate = 10127;
    static constexpr int kModeDate = 10284;
    static constexpr int kModeKeyword = 10285;
    static constexpr int kModeAuthor = 10286;
    static constexpr int kFromPicker = 10203;
    static constexpr int kToPicker = 10204;
    static constexpr int kKeywordBox = 10151;
    static constexpr int kAuthorBox = 10290;
    // The author mode's hint, hidden with that mode.
    static constexpr int kAuthorHint = 10291;
    static constexpr int kStatusLine = 10114;

    // With a holder the modeless window is made at once (the creator shows it and keeps the
    // object); the holder is cleared when the window goes. Without one, run it with DoModal.
    CDlgInfoSearch(plat::Window* parent, CDlgInfoSearch** holder);
    ~CDlgInfoSearch() override;

    void EnableControls(int mode);
    void LoadPreviousSearches(const std::string& folder);
    // The worker's end, on the UI thread: shows the hits or says there were none.
    void OnSearchDone();
    int GetMode() const { return m_nMode; }
    const std::string& GetResultFile() const { return m_strResultFile; }
    const std::string& GetSearchName() const { return m_strName; }
    bool IsSearching() const { return m_bSearching; }

    // The questions and messages (tests answer them).
    virtual bool AskYesNo(const std::string& text, const std::string& caption);
    virtual void ShowMessage(const std::string& text);

protected:
    bool onInitDialog() override;
    void onOK() override;
    void onCancel() override;
    void onNcDestroy() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    plat::LParam windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    void StartSearch(InfoSearchJob job);
    void StopWorker();
    void Close();

    int m_nMode = kModeKeyword;
    CDlgInfoSearch** m_ppHolder = nullptr;
    std::string m_strResultFile, m_strName;
    bool m_bSearching = false;
    bool m_bOwnsSelf = false;
    friend CDlgInfoSearch* ShowInfoSearchDialog(plat::Window* owner);
    std::thread m_thread;
};
