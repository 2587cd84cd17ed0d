#include "info/NoticeContent.h"

#include "chart/objects/KtRequest.h"
#include "common/comm/CommLibraryAbi.h"
#include "app/mainframe/FrameMessages.h"
#include "frame/TopWindows.h"
#include "frame/session/DataRequest.h"
#include "info/InfoStore.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/Static.h"
#include "platform/ui/DeferredDelete.h"

#include <cstring>

namespace {

constexpr std::uint16_t kAttachmentAnswer = 0x507;
constexpr int kAnswerLengthAt = 416;
constexpr int kAnswerDataAt = 420;
constexpr std::uint32_t kLabelId = 1001;
constexpr const char* kUnavailableText = "该功能暂不可用。";

std::string ReadableText(std::string bytes)
{
    if (const std::size_t nul = bytes.find('\0'); nul != std::string::npos) bytes.resize(nul);
    return plat::isValidUtf8(bytes) ? bytes : plat::fromGbk(bytes);
}

plat::DialogTemplate DownloadTemplate()
{
    plat::DialogTemplate t;
    t.id = int(CDlgDownloadAttachFile::kTemplateId);
    t.caption = "下载附件";
    t.style = plat::WS_POPUP | plat::WS_CAPTION | plat::WS_SYSMENU;
    t.rect = {0, 0, 200, 60};
    return t;
}

CZiXunUserGrade::Runner& GradeRunner()
{
    static CZiXunUserGrade::Runner runner;
    return runner;
}

CDlgQVZiXunInfo::Runner& ColumnRunner()
{
    static CDlgQVZiXunInfo::Runner runner;
    return runner;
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

// ----- the attachment download window -----

CDlgDownloadAttachFile::CDlgDownloadAttachFile(CDlgDownloadAttachFile** slot)
    : COstBaseDialog(DownloadTemplate(), nullptr), m_ppSlot(slot)
{
}

CDlgDownloadAttachFile::~CDlgDownloadAttachFile()
{
    RemoveTopWindow(this);
    destroy();
}

bool CDlgDownloadAttachFile::Create(plat::Window* parent)
{
    if (m_request.empty() || !COstBaseDialog::Create(parent)) return false;
    if (!m_strCaption.empty()) setText(m_strCaption);
    // The answer comes with the frame's broadcast, addressed to this window.
    AddTopWindow(this);
    const std::int32_t self = std::int32_t(id());
    if (m_request.size() >= std::size_t(kRequestOwnerAt + 4)) std::memcpy(m_request.data() + kRequestOwnerAt, &self, 4);
    show(plat::SW_SHOW);
    return SendDataRequest(m_request.data(), int(m_request.size()), 1, 1) > 0;
}

bool CDlgDownloadAttachFile::onInitDialog()
{
    COstBaseDialog::onInitDialog();
    m_pLabel = std::make_unique<plat::Static>();
    m_pLabel->create(m_strLabel + ": " + m_strName, plat::WS_CHILD | plat::WS_VISIBLE, plat::Rect {8, 8, 300, 28}, *this,
                     kLabelId);
    return true;
}

void CDlgDownloadAttachFile::onDestroy()
{
    RemoveTopWindow(this);
    if (m_ppSlot && *m_ppSlot == this) *m_ppSlot = nullptr;
    COstBaseDialog::onDestroy();
    if (m_bDeleteWhenClosed) {
        m_bDeleteWhenClosed = false;
        plat::deleteLater(std::unique_ptr<plat::Window>(this));
    }
}

bool CDlgDownloadAttachFile::OnCommData(const CommEventRecord* record)
{
    if (!record || record->word4 != 4 || !record->data || record->total < kAnswerDataAt) return false;
    const std::uint8_t* p = record->data;
    std::uint16_t type = 0;
    std::int32_t owner = 0, length = 0;
    std::memcpy(&type, p, 2);
    std::memcpy(&owner, p + kRequestOwnerAt, 4);
    if (type != kAttachmentAnswer || plat::WindowId(owner) != id() || p[kRequestSerialAt] != m_request[kRequestSerialAt])
        return false;
    std::memcpy(&length, p + kAnswerLengthAt, 4);
    // The length word must stay within the bytes received.
    if (length < 0 || std::int64_t(kAnswerDataAt) + length > record->total) return true;
    m_strOpened = OpenAttachmentData(p + kAnswerDataAt, std::size_t(length), plat::extensionOf(m_strName));
    post(plat::WM_CLOSE, 0, 0);
    return true;
}

plat::LParam CDlgDownloadAttachFile::windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == plat::registerMessage(kMsgCommData)) return OnCommData(reinterpret_cast<const CommEventRecord*>(l)) ? 1 : 0;
    return COstBaseDialog::windowProc(msg, w, l);
}

// ----- the info service's windows -----

int CZiXunUserGrade::ShowModal(plat::Window* owner, int mode)
{
    if (GradeRunner()) return GradeRunner()(mode);
    plat::messageBox(owner ? owner : m_pParent, kUnavailableText, "资讯等级申请", plat::MB_OK);
    return 0;
}

void CZiXunUserGrade::SetRunner(Runner runner) { GradeRunner() = std::move(runner); }

int CDlgQVZiXunInfo::DoModal()
{
    if (ColumnRunner()) return ColumnRunner()(m_nMode, m_nColumnId);
    plat::messageBox(m_pParent, kUnavailableText, "资讯栏目", plat::MB_OK);
    return 0;
}

void CDlgQVZiXunInfo::SetRunner(Runner runner) { ColumnRunner() = std::move(runner); }

bool CSpZXClickJourSet::Send() const { return JournalSender() && JournalSender()(*this); }

void CSpZXClickJourSet::SetSender(Sender sender) { JournalSender() = std::move(sender); }

bool& InfoClickJournalSwitch()
{
    static bool on = false;
    return on;
}
