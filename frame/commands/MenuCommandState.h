// What the main menu's commands and their state updates share: period codes, the multi-period
// input switch, the alarm list's answer, the cleared caches and small checks.
#pragma once

#include <cstdint>
#include <string>

#include "frame/FrameServices.h"  // the alarm list's answer

class CKtChildFrame;
class CViewCutPage;

// The intraday quote page a command of its figure acts on: the page itself, or the page inside
// a composite page; null for any other page.
CViewCutPage* IntradayQuotePageOf(CViewCutPage* page);

// The chart period code of a period command (29844-29853: 1-10, 29907-29910: 11-14); 0 for the
// other ids (29906, 29911, 29912 have none).
int PeriodCodeOfCommand(std::uint32_t id);

// The multi-day input switch: on from the start; the drag-data handler turns it off while it
// issues 29852 with period values it has stored already.
bool GetMultiPeriodInputSwitch();
void SetMultiPeriodInputSwitch(bool on);


// Deletes the quote cache folder and FenshiDat/ with their contents, only below the program
// folder; links are not followed.
void DeleteQuoteCacheFolders();

// A host name or address with an optional port and nothing else (no "/", "@", blank or control
// character): what may stand between "http://" and the page of the update notes.
bool IsBareHostAndPort(const std::string& text);

// The interval report's dates: the weekday before today and 30 days before that.
struct IntervalDates {
    int start = 0;
    int end = 0;
};
IntervalDates GetIntervalReportDates(int today);

// The user name of the site record (read again from the communication settings), as its bytes.
std::string GetSiteUserName();

// Display option bits of the settings object that the commands set and the states read.
inline constexpr std::uint32_t kOptionRightBarHidden = 0x80;
inline constexpr std::uint32_t kOptionFullScreen = 0x100;
inline constexpr std::uint32_t kOptionCrossCursor = 0x200;
inline constexpr std::uint32_t kOptionExRights = 0x40000;
inline constexpr std::uint32_t kOptionBackwardExRights = 0x80000;
inline constexpr std::uint32_t kOptionRightBarMirror = 0x20000000;
// The figure style of a panned chart.
inline constexpr int kFigureStylePan = 0x8000;

// The first option word's bits, false without a settings object.
bool HasMenuOption(std::uint32_t bits);
void SetMenuOption(std::uint32_t bits, bool on);
