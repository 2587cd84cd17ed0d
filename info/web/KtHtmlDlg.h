// The add-account dialog: one tab over a program page in a web view. The page's form and its
// express links become requests to the information server through the current child frame,
// and the files that come back are saved in SelfTemp/ (or, for a page list, shown).
#pragma once

#include "controls/OstBaseDialog.h"
#include "controls/OstDrawTabCtrl.h"
#include "info/web/KtHtmlView.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct CommEventRecord;

// The requests the dialog builds, little-endian, reserved bytes zero.
inline constexpr std::uint16_t kAddAccountRequest = 0x0B30;
inline constexpr std::uint16_t kPageListRequest = 8;
inline constexpr std::uint16_t kFileFetchRequest = 9;
inline constexpr std::size_t kAddAccountRecordSize = 190;
inline constexpr std::size_t kPagePathWidth = 260;
inline constexpr std::size_t kPageListRecordSize = 16 + kPagePathWidth;
// A fetch of n paths: 20 head bytes, n path slots and one reserved slot.
inline constexpr std::size_t FileFetchRecordSize(int n) { return 20 + kPagePathWidth * (std::size_t(n) + 1); }
// The event code of the answers the child frame hands on (lParam a CommEventRecord with the
// packet in data and its length in received).
inline constexpr std::int32_t kPageAnswerEvent = 1024;

// The parameters of a query in text order: each keeps its whole text, its name (before the
// first "=") and its value when it had an "=".
class QueryParamList {
public:
    struct Param {
        std::string text;
        std::string name;
        std::optional<std::string> value;
    };
    // Cuts the text at every separator (the piece after the last one too, when the text is not
    // empty); the list is emptied first.
    void Parse(const std::string& text, char separator);
    // The first parameter of the name, letter case ignored; null when none.
    const Param* Find(const std::string& name) const;
    // The parameters whose name is not empty.
    int CountNamed() const;
    const std::vector<Param>& Params() const { return m_params; }

private:
    std::vector<Param> m_params;
};

// The one sequence counter of the three page requests (it wraps from 255 to 0).
std::uint8_t& PageRequestSequence();
// The add-account record of a submitted form's query (values percent-decoded to the page's
// bytes); it takes the next sequence number.
std::vector<std::uint8_t> BuildAddAccountRecord(const QueryParamList& query);
// The file fetch of an express argument: one slot per named parameter, filled with the paths
// their letter pairs decode to; it carries the counter before it moves on.
std::vector<std::uint8_t> BuildFileFetchRecord(const std::string& argument);
// The page list of a path; it takes the next sequence number.
std::vector<std::uint8_t> BuildPageListRecord(const std::string& path);

// Saves the entries of a page answer (type 8 or 9 in the low four bits of its first word) in
// the folder: a file fetch's entries under the last component of their names, when that is a
// safe file name (else skipped); a page list's under free names made from theirs. The walk stops
// at the first entry that does not fit the packet. The number of files written; the first
// entry's name as received into *firstName.
int SavePageAnswer(const std::uint8_t* packet, std::size_t length, const std::string& folder,
                   std::string* firstName = nullptr);

class CKtHtmlDlg;

// One tab: what it shows and how.
struct HtmlTabItem {
    static constexpr std::uint16_t kShowPage = 0x40;
    static constexpr std::uint16_t kResourcePage = 0x100;
    static constexpr std::uint16_t kPageList = 0x10;
    std::uint16_t flags = 0;
    std::string label;
    std::string value;
    // Shows the tab in the dialog's view; 0 without a view.
    int Show(CKtHtmlDlg& dialog, const std::string& address) const;
};

class CKtHtmlDlg : public COstBaseDialog, public CHtmlPageOwner {
public:
    // The strip of the dialog's one tab.
    class CCurTabCtrl : public COstDrawTabCtrl {
    public:
        void OnSelChange(plat::NotifyHeader* header, plat::LParam* result) override;
    };

    // Creates the modeless window at once from its template; the slot points at the dialog
    // until its window is destroyed (then the dialog frees itself).
    CKtHtmlDlg(plat::Window* parent, COstBaseDialog** ownerSlot);
    ~CKtHtmlDlg() override;

    // Tests: the window creation fails while this is set.
    static void FailCreationForTests(bool fail);

    // The view, made once, on the tab page area; then the current tab.
    void ShowView();
    void ShowCurrentTab();
    void NavigateTo(const std::string& address);
    void LoadResourcePage(std::uint32_t id);
    CKtHtmlView* GetView() const { return m_pView.get(); }
    CCurTabCtrl& GetTabCtrl() { return m_tab; }

    void OnExpressCommand(const std::string& argument) override;
    void OnAddUserCommand(const std::string& query) override;
    // An answer of the information server (event kPageAnswerEvent with the packet); 0.
    plat::LParam OnDownloadData(plat::WParam w, const CommEventRecord* record);

protected:
    bool OnInitDialog() override;
    plat::LParam windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    void onSize(std::uint32_t type, int cx, int cy) override;
    void onDestroy() override;

private:
    // The view's place: the strip's rectangle with its top below the first tab.
    plat::Rect TabPageRect() const;
    CCurTabCtrl m_tab;
    std::unique_ptr<CKtHtmlView> m_pView;
};

