// A plain-text picture of what the terminal shows (the active page, its table, instrument and
// period, the connection, caption and index strip), written for checks that drive the running
// program from outside and read its state instead of its pixels.
#pragma once

#include "platform/base/OwnFile.h"
#include "platform/ui/Window.h"

#include <cstdint>
#include <string>
#include <vector>

// One "key=value" line per item, in a fixed order; empty values where the page has none.
std::string DescribeProgramState();

// The texts of the parts a picture may take from the last one that described them.
struct ProgramStateParts {
    enum Part { kSettings, kGridCells, kSortMark, kCharts, kQuoteTable, kRest, kParts };
    std::vector<std::string> texts;
    std::vector<bool> described;
    bool whole = true;
    // Set by the caller: each part whose windows showed a change since it was described is
    // described again. What each part shows changes with: now, and when it was described.
    bool due = false;
    std::vector<std::uint64_t> now;
    std::vector<std::uint64_t> keys;
    // The news ticker's facts as the last picture found them, and how often they changed: its
    // scrolling paints are no change of theirs.
    std::string ticker;
    std::uint64_t tickerChanges = 0;
    // The page the last whole picture showed.
    const void* frame = nullptr;
    const void* page = nullptr;
    // A picture's room given back by the caller, for the next picture to be written into (a
    // new one every 10 ms would take fresh pages from the system each time).
    std::string spare;
};
// The picture with the slow parts described anew when whole, else as \p parts holds them.
std::string DescribeProgramState(ProgramStateParts* parts, bool whole);

// Writes DescribeProgramState() to a file whenever it changed, checked on a short timer; the
// file is replaced atomically, so a reader never sees half of it. A reader that removes the file
// once written stops the writer for good: a measurement of the program at rest reads what it
// waited for and then takes the writer's own work out of its figures.
class CProgramStateWriter : public plat::Window {
public:
    explicit CProgramStateWriter(std::string path);
    ~CProgramStateWriter() override;
    CProgramStateWriter(const CProgramStateWriter&) = delete;
    CProgramStateWriter& operator=(const CProgramStateWriter&) = delete;
    // Makes the hidden window and starts the timer; false when the window can't be made.
    bool Start();
    // Writes the state now when it changed; true when the file holds the current state.
    bool WriteNow();
    // The pictures described since the start, written or found the same as the last.
    long PicturesTaken() const { return m_nPicturesTaken; }

protected:
    void onTimer(std::uint32_t timerId) override;

private:
    std::string m_strPath;
    plat::OwnFile m_file;
    std::string m_strLast;
    // The left-button presses the program has taken: a walk knows its click was taken before it
    // reads what the click did (a slow machine takes it seconds late).
    long m_nPresses = 0;
    // The key presses taken, for the same reason: a walk reads the page a key left once the
    // program has taken it, not a picture from before.
    long m_nKeys = 0;
    // When the last key was taken (ms since 1970 UTC): a measurement times a page switch from
    // it to the picture's own time, written with each changed picture after what waited to be
    // painted was painted.
    std::int64_t m_nKeyAtMs = 0;
    int m_nObserver = 0;
    long m_nPicturesTaken = 0;
    // The periods since the reader's removal was last looked for.
    int m_nSinceLook = 0;
    bool m_bWritten = false;
    bool m_bStopped = false;
    // The pictures between two whole ones, and what the last whole one had taken.
    int m_nWholeEvery = 1;
    int m_nSinceWhole = 0;
    // The pictures since the last whole one, which a short period takes every second anyway.
    int m_nSinceForced = 0;
    long m_nWholeKeys = 0;
    long m_nWholePresses = 0;
    // The shown changes when the last picture was taken and when the slow parts were last
    // looked at (plat::shownChanges).
    std::uint64_t m_nPictureShown = 0;
    std::uint64_t m_nPartsShown = 0;
    // All the shown changes at the last look, and those but the news ticker's then.
    std::uint64_t m_nLookedShown = 0;
    std::uint64_t m_nShownButTicker = 0;
    ProgramStateParts m_parts;

    void Stop();
    // True (and the timer stopped) once the file written went: its reader removed it.
    bool ReaderRemovedFile();
};
