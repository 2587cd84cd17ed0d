// What other windows and programs ask of a child frame ("OST_GET_OSTMAIN", "Compile Drag Data",
// "OST WINDOW DATA EXCHANGE"): the owned records they post, the windows the requests open, and
// the frame helpers around them.
#pragma once

#include "common/instruments/CodeInfo.h"
#include "host/CommandIds.h"
#include "host/Messages.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CApiDownLoad;
class CKtBourseInfo;
class CKtChildFrame;
class CViewCutPage;
struct CommEventRecord;
struct StockUserInfo;
namespace plat {
class Window;
class DocTemplate;
}

// The request numbers of "OST_GET_OSTMAIN" are in host/Messages.h.

// The record of n = 5: its only word points to the notice text (posted as the payload).
struct MainRequestNotice {
    std::unique_ptr<std::string> text;
};

// The server's address answer (type 0x010E) of n = 105, posted as the payload with the
// receiving connection's session handle at 44.
struct ServerAddressAnswer {
    static constexpr std::size_t kSize = 52;
    static constexpr std::size_t kHostAt = 20;
    static constexpr std::size_t kHostWidth = 20;
    static constexpr std::size_t kPortAt = 40;
    static constexpr std::size_t kSwitchAt = 42;
    static constexpr std::size_t kHandleAt = 44;
    std::vector<std::uint8_t> bytes;
};

// The windows the requests open that belong to other parts of the program. The program's own
// answer logs what it cannot show yet; tests install recorders.
class FrameRequestWindows {
public:
    virtual ~FrameRequestWindows() = default;
    // The price-alarm list window, made with the frame as its parent.
    virtual bool IsAlarmListOpen();
    virtual void CreateAlarmList(CKtChildFrame* frame);
    // The information grade dialog, modal.
    virtual void ShowUserGrade(CKtChildFrame* frame);
    // The farewell prompt (text, count, flag): IDOK or not, and the check value after it closed.
    virtual int ShowByebye(const std::string& text, int count, int flag, int* checkValue);
    // The grade application window, when open, takes "OST NAL HqjyData" (2, record).
    virtual bool SendGradeApplication(const std::uint8_t* record, std::size_t size);
    // The stock-report fetch dialog: mode 3, shown, handed the instruments.
    virtual void ShowStockReports(int mode, const std::vector<StockUserInfo*>& list);
};
FrameRequestWindows& GetFrameRequestWindows();
void SetFrameRequestWindowsForTests(FrameRequestWindows* windows);

// Checks the price-alarm setting (UserSeting.ini, else Brannock.ini) and opens the list window
// once when it is on.
void CheckAlarmSetting(CKtChildFrame* frame);

// "GradeAutoUpdatePrompt" of Setting/Brannock.ini.
inline constexpr const char* kGradePromptSection = "GradeAutoUpdatePrompt";
inline constexpr const char* kGradePromptKey = "AutoUpdatePrompt";
// With the automatic flag and the profile's prompt switch set, nothing; else the grade dialog.
void ShowUserGradeDialog(bool automatic, CKtChildFrame* frame = nullptr);

// The one download-library binding, made and given its options on first use.
CApiDownLoad* GetDownloadApi();

// The period-text converter: {count, kind} as ",D%i", ",M%i", ",S%i", ",MM" or empty.
std::string FormatPeriodText(std::int16_t count, std::int16_t kind);

// Copies the quote of the code's entry in a quote answer into the caller's record; 1 on a
// match, 0 for none (or an answer shorter than its entries).
inline constexpr std::size_t kFoundQuoteSize = 60;
int FindInstrumentInAnswer(const std::string& code, std::uint8_t* out, std::size_t outSize,
                           const std::uint8_t* answer, std::size_t length);

// Reloads the style templates when the current colour (font) template is not `previous`; 1
// then, else 0.
int ReapplyStyleTemplates(const std::string& previous, bool refresh, bool font);
// An answer of the information server's page requests (type 8 or 9) goes to the open
// add-account dialog as "OST_DOWNLOADDATA_Other_MSG" (event 1024 with the packet); true when the
// packet was one, whether or not a dialog was there to take it.
bool PassPageAnswer(const CommEventRecord& record, const std::uint8_t* packet);

// The document template of a page type, null when none.
plat::DocTemplate* FindPageTemplate(int pageType);
int GetDefaultPageType();

// The panes of the page's child frame (null without a frame).
std::vector<CViewCutPage*>* GetFramePanes(CViewCutPage* page);
// The frame's first base view at or below the window (the frame itself for null); null when none.
plat::Window* FindBaseView(CKtChildFrame* frame, plat::Window* start);

// The view types requests open, and what a dragged code or record asks for.
inline constexpr int kViewStayHere = -5;
// The view type of a formula parameter record: 26201, 29856 or -1.
int ViewTypeOfParam(const void* param);
