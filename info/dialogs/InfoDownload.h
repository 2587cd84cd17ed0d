// The information dialogs' HTTP fetch (a document to a file or as text, progress to a window),
// its thread form that a stop event ends, and the small text-file helpers.
#pragma once

#include "platform/ui/Messages.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class Event;
}

// Progress, posted to the notify window as "OST Comm Data" with this wParam and the record as
// its payload.
inline constexpr plat::WParam kDownloadProgressCode = 144;
struct DownloadProgressRecord {
    std::int32_t total = 0;     // the announced body length
    std::int32_t received = 0;  // bytes read so far
};
// A message for the user, posted to the notify window with the text (std::string) as payload.
inline constexpr const char* kDownloadMessageName = "OST Info Download Message";
inline constexpr const char* kTextBadUrlFormat = "URL格式错误！";
inline constexpr const char* kTextBadUrl = "URL出错!";
inline constexpr const char* kTextCannotCreateFile = "无法创建文件,文件是否打开?";

struct HttpDownloadParams {
    std::shared_ptr<plat::Event> stopEvent;  // manual reset, the dialog's
    std::string url;
    std::string filePath;
    int showMessages = 1;
    plat::WindowId notifyWindow = 0;
    int wantText = 0;
};

// POSTs an empty body to the address (an "URL:" prefix and the character behind it dropped):
// with wantText the body, else "1"; empty on any failure, a status outside 200-299 and an
// answer without Content-Length included. A given file receives the body (replaced only on
// success).
std::string HttpFetchToFile(const std::string& url, const std::string& filePath, bool showMessages,
                            plat::WindowId notifyWindow, bool wantText);
// The thread form: 1 on success, 0 otherwise (at once when the stop event is set); it always
// posts WM_COMMAND/IDCANCEL to the notify window and resets the stop event before it ends.
int AttachmentDownloadThread(std::unique_ptr<HttpDownloadParams> params);

// 1 when the file was created or emptied and the text written.
int WriteTextToFile(const std::string& text, const std::string& path);
// 1 with the file's bytes; 0 when out is not empty on entry, the path is empty, the file can't
// be read or is empty.
int ReadWholeFile(std::vector<std::uint8_t>& out, const std::string& path);
// The file's CR LF lines without those starting ";" or "；"; 1 when some are left. A missing
// file is made with defaultText (when given), and 0.
int LoadLineList(std::vector<std::string>& lines, const std::string& path,
                 const std::string& defaultText);
// The first index from start on whose text equals text; -1 when none, for an empty text or a
// start outside 0..count.
int FindStringFrom(const std::vector<std::string>& lines, const std::string& text, int start);
