// The record of a data task of the local store (an import, merge or download of data files) as
// the sender of "OST_DOWNLOADDATA_MSG" fills it, and the flags it carries; the frame runs it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/Window.h"

// Flags of a task: not yet taken, one file, a list of files, the third form, history finance.
inline constexpr std::uint16_t kDataTaskPending = 0x0010;
inline constexpr std::uint16_t kDataTaskOneFile = 0x0008;
inline constexpr std::uint16_t kDataTaskFileList = 0x2000;
inline constexpr std::uint16_t kDataTaskThirdForm = 0x0800;
inline constexpr std::uint16_t kDataTaskHisFinance = 0x8000;

// The frame copies the task before the worker starts, so the sender's record need not outlive
// the message.
struct DataTask {
    std::uint16_t wFlags = 0;
    plat::WindowId hWnd = 0;           // receives the progress notices
    std::string strPath;               // one file
    std::vector<std::string> ayFiles;  // a list of files
    std::uint8_t cOptions[4] = {};     // one file: four option bytes
    std::int32_t nValue1 = 0;          // the third form: the value at 6
    std::int32_t nValue2 = 0;          // one file: the value at 14; the third form: at 10
    std::int32_t nValue3 = 0;          // at 18
    std::int32_t nValue4 = 0;          // the third form: at 22
    std::string strText;               // the third form's text
};
