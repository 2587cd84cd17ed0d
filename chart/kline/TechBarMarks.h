// What a K-line page's bar marks are made from: the instrument's info items (asked once for a
// day page, taken from the answer to the page's own request), its ex-rights and memos, the pool
// the bars' mark lists come from and the ex-rights adjustment the shown bars were given.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "common/DataRecordHelpers.h"
#include "common/InfoIndexSubList.h"
#include "common/instruments/MemoIndexRecord.h"
#include "host/RequestSerials.h"

struct ChuQuanData;
struct CodeInfo;

struct TechBarMarks {
    // The info index asked (day page) and answered: a new instrument asks again.
    std::uint8_t infoLoaded[2] = {0, 0};
    // The serials of the requests that asked for the info index: only their answers are taken.
    host::RequestSerials infoRequests;
    std::unique_ptr<InfoIndexSubList> infoList;
    DataMarkLists markPool;
    std::vector<ChuQuanData*> exRights;
    std::vector<MemoIndexRecord> memos;
    // The ex-rights and memo lists are the main data set's instrument's.
    bool listsLoaded = false;
    int exRightsAdjust = 0;

    // The instrument's ex-rights and memos read again.
    void LoadLists(const CodeInfo& code, bool mainSet);
};
