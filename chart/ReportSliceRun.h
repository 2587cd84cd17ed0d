// A report calculation run on the UI thread in short slices driven by a timer: units of work
// until the slice time has passed, and the end once none is left or the run's progress dialog
// was closed.
#pragma once

#include "platform/ui/Window.h"

#include <cstdint>

class ReportSliceRun : public plat::Window {
public:
    static constexpr std::uint32_t kSliceTimer = 1;
    // A slice ends after this long (and after one unit at least).
    static constexpr std::uint64_t kSliceMs = 15;

    // One slice; false once the run has ended.
    bool RunSlice();

protected:
    // The next unit of work; false when none is left.
    virtual bool StepOne() = 0;
    // Whether this run is still the current one of its kind (its target may stop it).
    virtual bool IsCurrentRun() const = 0;
    // Ends the run: the target gets its end (code 5) and the run goes.
    virtual void Finish() = 0;
    void onTimer(std::uint32_t id) override;

    bool m_watchProgress = false;  // the run had a progress dialog when it started
};
