// The price-alert settings sheet of the trading link: one per process, made modeless on first
// use and kept for the life of the program.
#pragma once

#include "platform/controls/PropertySheet.h"

#include <string>

class CHQAlarmSetSheet : public plat::PropertySheet {
public:
    CHQAlarmSetSheet(const std::string& caption, plat::Window* parent, int startPage);

    // The process's sheet while its window lives; when missing and create is set it is made
    // with the caption and the parent, modeless. Null when there is none or it can't be made.
    static CHQAlarmSetSheet* GetInstance(const std::string& caption, plat::Window* parent, bool create);
    // Drops the process's sheet (tests, and the end of the program).
    static void Release();
};
