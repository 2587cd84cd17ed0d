#include "info/NoticeContent.h"

#include "chart/objects/KtRequest.h"
#include "common/comm/CommLibraryAbi.h"
#include "host/Messages.h"
#include "host/TopWindows.h"
#include "info/InfoStore.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/Static.h"
#include "platform/ui/DeferredDelete.h"

#include <cstring>

namespace {

std::string ReadableText(std::string bytes)
{
    if (const std::size_t nul = bytes.find('\0'); nul != std::string::npos) bytes.resize(nul);
    return plat::isValidUtf8(bytes) ? bytes : plat::fromGbk(bytes);
}

CSpZXClickJourSet::Sender& JournalSender()
{
    static CSpZXClickJourSet::Sender sender;
    return sender;
}

}  // namespace

std::string ParseNoticeContent(const InfoIndex* notice, const std::uint8_t* data, std::size_t length,
                               std::vector<tagZiXunNoticeAnnexInfo>* attachments)
{
    if (attachments) attachments->clear();
    if (!data) return {};
    std::size_t textLength = length;
    const int count = notice ? GetAttachmentCount(*notice) : 0;
    const std::size_t names = std::size_t(count) * kNoticeNameLineBytes;
    // Name lines only when all of them are there.
    if (count > 0 && names <= length) {
        textLength = length - names;
        for (int i = 0; i < count; ++i) {
            const std::uint8_t* line = data + textLength + std::size_t(i) * kNoticeNameLineBytes;
            tagZiXunNoticeAnnexInfo a;
            a.id = notice->attachmentId(i);
            a.slot = std::uint8_t((i + 1) | 0x80);
            a.name = ReadableText(std::string(reinterpret_cast<const char*>(line), kNoticeNameBytes));
            if (attachments) attachments->push_back(std::move(a));
        }
    }
    std::string text(reinterpret_cast<const char*>(data), textLength);
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) text.resize(text.size() - 2);
    return ReadableText(std::move(text));
}

// ----- the info service's windows -----

bool CSpZXClickJourSet::Send() const { return JournalSender() && JournalSender()(*this); }

void CSpZXClickJourSet::SetSender(Sender sender) { JournalSender() = std::move(sender); }

bool& InfoClickJournalSwitch()
{
    static bool on = false;
    return on;
}
