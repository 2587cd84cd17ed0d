// What the info browser needs of the info service's notices: the content reader, the
// attachment download window, the grade application and column windows, and the click journal.
// The info service's own windows stand behind hooks until they are built.
#pragma once

#include "info/dialogs/DlgQVZiXunInfo.h"
#include "common/InfoIndexFile.h"
#include "controls/OstBaseDialog.h"
#include "info/dialogs/DlgDownloadAttachFile.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct CommEventRecord;
namespace plat {
class Static;
}

// One attachment of a server notice: its header fields, its name and the contents once there.
struct tagZiXunNoticeAnnexInfo {
    std::int32_t size = 0;  // 0 while not downloaded
    std::int32_t id = 0;    // the attachment id of the notice's head
    std::uint8_t slot = 0;  // 0x80: still on the server; low bits the 1-based slot
    std::string name;       // UTF-8
    std::string contents;
};

inline constexpr int kNoticeNameLineBytes = 82;  // 80 bytes of name, CR LF
inline constexpr int kNoticeNameBytes = 80;

// The text to show of a notice's content: the last 82 bytes per attachment of the notice's head
// are its name lines (filling the list), the rest the text (GBK unless valid UTF-8) without its
// final CR LF. Without a notice the whole data is the text.
std::string ParseNoticeContent(const InfoIndex* notice, const std::uint8_t* data, std::size_t length,
                               std::vector<tagZiXunNoticeAnnexInfo>* attachments);

// The click journal's stored-procedure request: notice number, date text, column id and title.
class CSpZXClickJourSet {
public:
    std::int32_t m_nNoticeNumber = 0;
    std::string m_strDate;
    std::int32_t m_nColumnId = 0;
    std::string m_strTitle;
    // Hands the request to the info service's sender; false while there is none.
    bool Send() const;
    using Sender = std::function<bool(const CSpZXClickJourSet&)>;
    static void SetSender(Sender sender);
};

// The info service's click-journal switch.
bool& InfoClickJournalSwitch();
