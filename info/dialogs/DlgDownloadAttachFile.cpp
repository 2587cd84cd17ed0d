#include "info/dialogs/DlgDownloadAttachFile.h"

#include "chart/objects/KtRequest.h"
#include "common/AppServices.h"
#include "common/TextUtils.h"
#include "common/comm/CommLibraryAbi.h"
#include "data/comm/ApiCommunication.h"
#include "dialogs/SiteConnectBlock.h"
#include "dialogs/blocks/DialogPlacement.h"
#include "host/TopWindows.h"
#include "common/comm/DataAnswer.h"
#include "host/RequestChannel.h"
#include "info/InfoStore.h"
#include "info/InfoTreePage.h"
#include "info/dialogs/InfoDownload.h"
#include "info/dialogs/Label.h"
#include "info/dialogs/TextProgressCtrl.h"
#include "info/items/ZiXunInfo.h"
#include "platform/base/Path.h"
#include "platform/base/Sync.h"
#include "platform/base/Text.h"
#include "platform/controls/Button.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Static.h"
#include "platform/paint/Cursor.h"
#include "platform/paint/Screen.h"
#include "platform/ui/App.h"
#include "platform/ui/DeferredDelete.h"
#include "platform/ui/Desktop.h"
#include "platform/web/Browser.h"

#include <cstring>

namespace {

constexpr std::uint16_t kDownloadAttachmentType = 0x0507;
constexpr std::uint16_t kDownloadListType = 0x0502;
constexpr std::size_t kDownloadLengthAt = 416;
constexpr std::size_t kDownloadDataAt = 420;
constexpr std::int32_t kConnectExtraFlags = 0x1000;
constexpr int kEventIdlePump = 512;
constexpr int kEventIgnoredA = 256;
constexpr int kEventIgnoredB = 1024;
constexpr int kTypeIconSize = 16;
constexpr plat::Color kLinkBlue = 0xFF0000;  // 0x00BBGGRR
constexpr plat::Color kWarnRed = 0x0000FF;
constexpr plat::Color kLightBack = 0xFFF7F7;
constexpr const char* kMarker = "KTINFOKTURL";
constexpr const char* kDocumentTypes[] = {".TXT", ".HTM", ".PDF", ".DOC", ".XLS"};

std::uint32_t DownloadLe32(const std::uint8_t* p)
{
    return std::uint32_t(p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24);
}

plat::DialogTemplate DownloadTemplate(std::uint32_t form)
{
    using plat::DlgItemKind;
    const bool full = form == CDlgDownloadAttachFile::kTemplateId;
    plat::DialogTemplate t;
    t.id = form;
    t.caption = full ? "文件下载" : "下载...";
    t.rect = {0, 0, 230, full ? 120 : 78};
    t.add(DlgItemKind::Static, CDlgDownloadAttachFile::kNameCaptionId, full ? "文件名称" : "名称", {7, 9, 40, 10});
    t.add(DlgItemKind::Static, CDlgDownloadAttachFile::kFileNameId, "", {50, 7, 173, 12});
    int y = 24;
    if (full) {
        t.add(DlgItemKind::Static, plat::IDC_STATIC, "检测结果", {7, y + 2, 40, 10});
        t.add(DlgItemKind::Static, CDlgDownloadAttachFile::kHintId, "", {50, y, 150, 20});
        t.add(DlgItemKind::Picture, CDlgDownloadAttachFile::kIconId, "", {205, y, 18, 18});
        y += 24;
    }
    t.add(DlgItemKind::Static, plat::IDC_STATIC, "下载进度", {7, y + 2, 40, 10});
    t.add(DlgItemKind::Progress, CDlgDownloadAttachFile::kProgressId, "", {50, y, 173, 12});
    y += 20;
    if (full) {
        t.add(DlgItemKind::Button, CDlgDownloadAttachFile::kAutoOpenId, "自动打开文件", {7, y, 80, 12},
              plat::BS_AUTOCHECKBOX | plat::WS_TABSTOP);
        y += 18;
        t.add(DlgItemKind::Button, CDlgDownloadAttachFile::kOpenId, "打开", {63, y, 50, 14}, plat::WS_TABSTOP);
    }
    t.add(DlgItemKind::Button, plat::IDOK, "下载", {118, y, 50, 14}, plat::BS_DEFPUSHBUTTON | plat::WS_TABSTOP);
    t.add(DlgItemKind::Button, plat::IDCANCEL, "退出", {173, y, 50, 14}, plat::WS_TABSTOP);
    return t;
}

// The openers' slots.
CDlgDownloadAttachFile* g_attachmentDialog = nullptr;
CDlgDownloadAttachFile* g_listDialog = nullptr;
CDlgDownloadAttachFile* g_httpDialog = nullptr;

}  // namespace

CDlgDownloadAttachFile::CDlgDownloadAttachFile(CDlgDownloadAttachFile** slot, std::uint32_t form)
    : COstBaseDialog(DownloadTemplate(form), nullptr), m_ppSlot(slot), m_nForm(form),
      m_pFileName(std::make_unique<CLabel>()), m_pProgress(std::make_unique<CTextProgressCtrl>()),
      m_stopEvent(std::make_shared<plat::Event>(true, false)),
      m_downloadResult(std::make_shared<std::atomic<int>>(-1))
{
    m_pFileName->SetLink(false);
    bindControl(kFileNameId, *m_pFileName);
    bindControl(kProgressId, *m_pProgress);
    if (form == kTemplateId) {
        m_pHint = std::make_unique<CLabel>();
        m_pHint->SetLink(false);
        bindControl(kHintId, *m_pHint);
    }
}

CDlgDownloadAttachFile::~CDlgDownloadAttachFile()
{
    // The thread holds its own references to the stop event and the result.
    if (m_downloadThread.joinable()) {
        m_stopEvent->set();
        m_downloadThread.join();
    }
    RemoveTopWindow(this);
    if (m_ppSlot && *m_ppSlot == this) *m_ppSlot = nullptr;
    destroy();
}

bool CDlgDownloadAttachFile::Create(plat::Window* parent)
{
    if ((m_request.empty() && !m_bHttpOnly) || !COstBaseDialog::Create(parent)) return false;
    CenterDialogOnScreen(this);
    show(plat::SW_SHOW);
    if (m_bHttpOnly || m_bOwnConnection) return true;
    // Without a connection of its own the request goes on the frame's channel, and the answer
    // comes with the frame's broadcast, addressed to this window.
    AddTopWindow(this, [this](const CommEventRecord& record) { OnCommData(&record); });
    m_bSent = RequestSendPacket(m_request.data(), int(m_request.size()), 1, 1) > 0;
    if (!m_bSent) return false;
    m_request.clear();
    StartTimer();
    return true;
}

bool CDlgDownloadAttachFile::onInitDialog()
{
    COstBaseDialog::onInitDialog();
    if (plat::Window* send = item(plat::IDOK)) send->enable(false);
    if (!m_strCaption.empty()) setText(m_strCaption);
    if (!m_strLabel.empty()) setDlgItemText(kNameCaptionId, m_strLabel);
    // The requester word names this window; the list answer is matched by the request's serial.
    const std::int32_t self = std::int32_t(id());
    if (m_request.size() >= std::size_t(kRequestOwnerAt + 4)) {
        std::memcpy(m_request.data() + kRequestOwnerAt, &self, 4);
        m_requestSerial.Asked(m_request[kRequestSerialAt]);
    }
    if (!m_bHttpOnly) OpenOwnConnection();
    m_pFileName->SetTextColor(kLinkBlue);
    m_pFileName->SetBkColor(kLightBack);
    m_pFileName->setText(m_strName);
    if (!IsCompact() && m_pHint) {
        if (HasOpenCommand(m_strName)) {
            m_pHint->SetTextColor(kLinkBlue);
            m_pHint->setText(kTextReaderFound);
        } else {
            m_pHint->SetTextColor(kWarnRed);
            m_pHint->setText(kTextNoReader);
            m_bAutoStart = 0;
            if (plat::equalsNoCase(plat::extensionOf(m_strName), ".pdf")) {
                const AppServices* app = GetAppServices();
                m_pHint->SetLinkTarget(app ? app->GetProfileString(kReaderPageSection, kReaderPageKey, kReaderPageDefault)
                                           : std::string(kReaderPageDefault));
                m_pHint->SetLinkCursor(plat::Cursor::standard(plat::IDC_HAND));
                m_pHint->SetLink(true);
            }
        }
        // The desktop's picture of the file's type, found by the name alone.
        const plat::Icon icon = plat::fileTypeIcon(m_strName, kTypeIconSize);
        setIcon(icon, false);
        if (auto* picture = dynamic_cast<plat::Static*>(item(kIconId))) picture->setImage(icon.image());
        checkDlgButton(kAutoOpenId, 1);
        if (plat::Window* open = item(kOpenId)) open->enable(false);
    }
    m_pProgress->ShowText(true);
    return true;
}

void CDlgDownloadAttachFile::OpenOwnConnection()
{
    if (!CApiCommunication::IsLibraryLoaded()) return;
    m_connections.SetAutoTimerFlag(0);
    m_connections.OpenMarketConnections(id(), 1, 0, 1, 1, 1, 1, 1);
    const int kind = CountEnabledMarkets();
    CommConnection* connection = m_connections.GetConnection(kind);
    if (!connection) return;
    // The kind's configured site; without one there is nowhere to connect to.
    if (!LoadSiteConnectBlock(m_connectBlock, kind)) return;
    connection->block = m_connectBlock;
    ConnectMarketServer(&m_connections, kind, true, nullptr, kConnectExtraFlags);
    m_bOwnConnection = true;
}

void CDlgDownloadAttachFile::StartTimer()
{
    if (m_bHttpOnly || !exists()) return;
    setTimer(kTimeoutTimer, kTimeoutMs);
    m_bTimer = true;
}

void CDlgDownloadAttachFile::StopTimer()
{
    if (m_bTimer && exists()) killTimer(kTimeoutTimer);
    m_bTimer = false;
}

void CDlgDownloadAttachFile::SetProgressText(const std::string& text)
{
    if (m_pProgress->exists()) m_pProgress->send(plat::WM_SETTEXT, 0, plat::LParam(text.c_str()));
}

void CDlgDownloadAttachFile::SendRequest()
{
    if (m_request.empty()) return;
    if (m_bOwnConnection) {
        CommConnection* connection = m_connections.GetConnection(CountEnabledMarkets());
        if (!connection || connection->SendData(m_request.data(), int(m_request.size())) <= 0) return;
    } else if (RequestSendPacket(m_request.data(), int(m_request.size()), 1, 1) <= 0) {
        return;
    }
    m_bSent = true;
    m_request.clear();
    StartTimer();
    if (plat::Window* send = item(plat::IDOK)) send->enable(false);
}

bool CDlgDownloadAttachFile::OnCommData(const CommEventRecord* record)
{
    if (!record) return false;
    plat::Window* send = item(plat::IDOK);
    switch (record->event) {
    case kCommEventConnecting:
        StartTimer();
        SetProgressText(kTextConnecting);
        if (send) send->enable(false);
        return true;
    case kCommEventFailed:
        StopTimer();
        SetProgressText(kTextConnectFailed);
        if (send) send->enable(false);
        return true;
    case kCommEventConnected:
        SetProgressText(kTextConnected);
        if (send) send->enable(true);
        if (m_bAutoStart == 1) SendRequest();
        return true;
    case kCommEventClosed:
        StopTimer();
        SetProgressText(kTextDisconnected);
        if (send) send->enable(false);
        return true;
    case kCommEventData:
        switch (record->word4) {
        case 16:
            SetProgressText({});
            m_pProgress->SetRange(0, 100);
            m_pProgress->SetPos(0);
            return true;
        case 1:
            StopTimer();
            SetProgressText({});
            m_pProgress->SetRange(0, record->total);
            return true;
        case 2: m_pProgress->SetPos(record->received); return true;
        case 4:
            StopTimer();
            m_pProgress->SetPos(record->received);
            OnReply(*record);
            return true;
        default: SetProgressText(kTextReceiveError); return true;
        }
    case kEventIdlePump:
        // The library waits: the program idles meanwhile, and 1 tells it messages are waiting.
        return plat::App::idleUntilMessage();
    case kEventIgnoredA:
    case kEventIgnoredB: return true;
    default:
        // An answer the frame passed on.
        if (record->word4 != 4 || !record->data || record->received < 8) return false;
        if (DownloadLe32(record->data + kRequestOwnerAt) != std::uint32_t(id())) return false;
        OnReply(*record);
        return true;
    }
}

void CDlgDownloadAttachFile::OnReply(const CommEventRecord& record)
{
    CommEventRecord copy = record;
    std::vector<std::uint8_t> expanded;
    const std::uint8_t* p = UnpackCompressedPacket(record.data, &copy, expanded);
    const std::size_t size = p ? std::size_t(std::max(copy.received, 0)) : 0;
    const bool mine = size >= 8 && DownloadLe32(p + kRequestOwnerAt) == std::uint32_t(id());
    const std::uint16_t type = size >= 2 ? std::uint16_t(p[0] | p[1] << 8) : 0;
    if (!IsCompact()) {
        if (!mine) return;
        if (type != kDownloadAttachmentType) return Finish();
        // A document that would reach past the packet is not taken.
        if (size < kDownloadDataAt || DownloadLe32(p + kDownloadLengthAt) > size - kDownloadDataAt) return;
        const std::size_t length = DownloadLe32(p + kDownloadLengthAt);
        if (plat::Window* check = item(kAutoOpenId)) check->enable(true);
        if (isDlgButtonChecked(kAutoOpenId)) {
            OpenDocument(p + kDownloadDataAt, length);
            return Finish();
        }
        m_keptBytes.assign(p + kDownloadDataAt, p + kDownloadDataAt + length);
        if (plat::Window* open = item(kOpenId)) open->enable(true);
        return;
    }
    // On the frame's channel only this dialog's answers count.
    if (!m_bOwnConnection && !mine) return;
    if (p && type == kDownloadListType && m_requestSerial.Answers(p, size))
        OpenInfoListAnswer(copy);
    Finish();
}

void CDlgDownloadAttachFile::OpenDocument(const std::uint8_t* bytes, std::size_t length)
{
    m_strOpened = OpenAttachmentData(bytes, length, plat::extensionOf(m_strName));
    // A type that runs is kept on disk but never started.
    if (!m_strOpened.empty() && !plat::isSafeToOpenLocally(m_strOpened) && m_pHint) {
        m_pHint->SetTextColor(kWarnRed);
        m_pHint->setText(kTextNotOpened);
    }
}

void CDlgDownloadAttachFile::OnOpenButton()
{
    if (!IsCompact()) {
        if (plat::Window* open = item(kOpenId)) open->enable(false);
        if (!m_keptBytes.empty()) {
            OpenDocument(m_keptBytes.data(), m_keptBytes.size());
            m_keptBytes.clear();
        }
    }
    Finish();
}

// ----- the HTTP document -----

plat::LParam CDlgDownloadAttachFile::OnClickUrl(plat::WParam w, plat::LParam l)
{
    const plat::MsgId msg = plat::registerMessage("HTML_MSG_CLICKURL");
    if (w == msg && plat::LParam(msg) == l) return 1;
    const auto* link = reinterpret_cast<const std::string*>(l);
    if (!link) return 0;
    post(plat::registerMessage(kMsgDownloadFile), 1, std::make_unique<std::string>(*link));
    return 1;
}

plat::LParam CDlgDownloadAttachFile::OnDownloadFile(plat::WParam w, plat::LParam)
{
    std::unique_ptr<std::string> link = takePayload<std::string>();
    if (w != 1) return 1;
    if (m_downloadThread.joinable()) {
        m_stopEvent->set();
        // The stopped download's last post does not end the dialog.
        if (!m_bSuperseding) {
            m_bSuperseding = true;
            ++m_nSupersededEnds;
        }
        if (m_downloadResult->load() == -1) {
            // The request waits for the old download to stop.
            if (link) post(plat::registerMessage(kMsgDownloadFile), w, std::move(link));
            return 1;
        }
        m_downloadThread.join();
    }
    m_bSuperseding = false;
    if (!link) return 1;
    const std::string text = *link;
    const std::size_t marker = text.find(kMarker);
    if (marker == std::string::npos) return 1;
    const std::string url = text.substr(0, marker > 0 ? marker - 1 : 0);
    std::vector<std::string> pieces;
    SplitStringToArray(text.substr(marker), "&", pieces);
    if (pieces.size() < 3 || pieces[1].empty()) return 1;
    int type = -1;
    if (!pieces[2].empty() && pieces[2].size() < 3 && std::isdigit(static_cast<unsigned char>(pieces[2][0])))
        type = std::atoi(pieces[2].c_str());
    if (type < 0 || type > 4) return 1;
    // A private file for the document: "attach", a unique part and the type's extension.
    m_strTargetPath = plat::writePrivateTempFile("attach", kDocumentTypes[type], {});
    if (m_strTargetPath.empty()) return 1;
    m_bProgressStarted = false;
    m_bFetchEnded = false;
    m_bStopAsked = false;
    m_stopEvent->reset();
    auto params = std::make_unique<HttpDownloadParams>();
    params->stopEvent = m_stopEvent;
    params->url = url;
    params->filePath = m_strTargetPath;
    params->showMessages = 1;
    params->notifyWindow = id();
    auto result = std::make_shared<std::atomic<int>>(-1);
    m_downloadResult = result;
    m_downloadThread = std::thread([result, p = std::move(params)]() mutable {
        result->store(AttachmentDownloadThread(std::move(p)));
    });
    return 1;
}

bool CDlgDownloadAttachFile::OnDownloadProgress(const void* progress)
{
    const auto* r = static_cast<const DownloadProgressRecord*>(progress);
    if (!r) return false;
    if (!m_bProgressStarted) {
        SetProgressText({});
        m_pProgress->SetBkColour(kLightBack, plat::getSysColor(plat::COLOR_HIGHLIGHT));
        m_pProgress->SetRange(0, r->total);
        m_pProgress->SetPos(r->received);
        m_bProgressStarted = true;
        return true;
    }
    m_pProgress->SetPos(r->received);
    if (r->received == r->total) m_bProgressStarted = false;
    return true;
}

// ----- the end -----

void CDlgDownloadAttachFile::Finish()
{
    m_stopEvent->set();
    if (m_downloadThread.joinable()) {
        if (m_downloadResult->load() == -1) {
            // Stopped while it runs (a cancel, the time-out, a newer dialog): it ends without a
            // word. The thread's own last post may come before its result is stored.
            if (!m_bFetchEnded) m_bStopAsked = true;
            // Sent by the dialog itself, so it is not taken for the thread's last post.
            post(plat::WM_COMMAND, plat::IDCANCEL, plat::LParam(id()));
            return;
        }
        m_downloadThread.join();
        const bool fetched = m_downloadResult->load() == 1;
        if (!fetched) plat::removeFile(m_strTargetPath);
        // A document that failed to come or that nothing opens is named in a box with the reason.
        if ((fetched || !m_bStopAsked) &&
            plat::Browser::openDownloadedFile(this, fetched ? m_strTargetPath : m_strName, fetched))
            m_strOpened = m_strTargetPath;
    }
    if (m_bFinishing || !exists()) return;
    m_bFinishing = true;
    StopTimer();
    if (m_bOwnConnection) m_connections.CloseAllConnections();
    m_bProgressStarted = false;
    destroy();
}

void CDlgDownloadAttachFile::onTimer(std::uint32_t timerId)
{
    if (timerId != kTimeoutTimer) return COstBaseDialog::onTimer(timerId);
    StopTimer();
    Finish();
}

bool CDlgDownloadAttachFile::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    switch (id) {
    case plat::IDCANCEL:
        if (from == 0 && m_nSupersededEnds > 0) {
            --m_nSupersededEnds;
            return true;
        }
        // Without a sender it is the download thread's last post: its fetch is over.
        if (from == 0 && m_downloadThread.joinable()) m_bFetchEnded = true;
        Finish();
        return true;
    case plat::IDOK: SendRequest(); return true;
    case kOpenId: OnOpenButton(); return true;
    default: return COstBaseDialog::onCommand(id, code, from);
    }
}

void CDlgDownloadAttachFile::onDestroy()
{
    RemoveTopWindow(this);
    if (m_ppSlot && *m_ppSlot == this) *m_ppSlot = nullptr;
    m_ppSlot = nullptr;
    COstBaseDialog::onDestroy();
    if (m_bDeleteWhenClosed) {
        m_bDeleteWhenClosed = false;
        plat::deleteLater(std::unique_ptr<plat::Window>(this));
    }
}

plat::LParam CDlgDownloadAttachFile::windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == plat::registerMessage(kCommDataMessageName)) {
        if (w == kDownloadProgressCode) return OnDownloadProgress(reinterpret_cast<const void*>(l)) ? 1 : 0;
        return OnCommData(reinterpret_cast<const CommEventRecord*>(l)) ? 1 : 0;
    }
    if (msg == plat::registerMessage("HTML_MSG_CLICKURL")) return OnClickUrl(w, l);
    if (msg == plat::registerMessage(kMsgDownloadFile)) return OnDownloadFile(w, l);
    return COstBaseDialog::windowProc(msg, w, l);
}

// ----- the openers -----

CDlgDownloadAttachFile* CDlgDownloadAttachFile::MakeInSlot(CDlgDownloadAttachFile** slot, std::uint32_t form)
{
    // The previous dialog ends (its download stopped first) and its slot is free at once.
    if (CDlgDownloadAttachFile* previous = *slot) {
        *slot = nullptr;
        previous->m_ppSlot = nullptr;
        previous->Finish();
    }
    auto dialog = std::make_unique<CDlgDownloadAttachFile>(slot, form);
    dialog->DeleteWhenClosed();
    return dialog.release();
}

CDlgDownloadAttachFile* CDlgDownloadAttachFile::OpenAttachment(const std::string& fileName,
                                                               std::vector<std::uint8_t> request)
{
    CDlgDownloadAttachFile* dialog = MakeInSlot(&g_attachmentDialog, kTemplateId);
    dialog->m_strCaption = "下载附件";
    dialog->m_strLabel = "附件名称";
    dialog->m_strName = fileName;
    dialog->m_request = std::move(request);
    if (!dialog->Create(nullptr)) {
        if (!dialog->exists()) delete dialog;
        else dialog->Finish();
        return nullptr;
    }
    g_attachmentDialog = dialog;
    return dialog;
}

CDlgDownloadAttachFile* CDlgDownloadAttachFile::OpenInfoList(const std::string& columnName,
                                                             std::vector<std::uint8_t> request)
{
    CDlgDownloadAttachFile* dialog = MakeInSlot(&g_listDialog, kCompactTemplateId);
    dialog->m_strCaption = "下载资讯标题";
    dialog->m_strLabel = "栏目名称";
    dialog->m_strName = columnName;
    dialog->m_request = std::move(request);
    if (!dialog->Create(nullptr)) {
        if (!dialog->exists()) delete dialog;
        else dialog->Finish();
        return nullptr;
    }
    g_listDialog = dialog;
    return dialog;
}

CDlgDownloadAttachFile* CDlgDownloadAttachFile::OpenHttpDocument(const std::string& link)
{
    CDlgDownloadAttachFile* dialog = MakeInSlot(&g_httpDialog, kCompactTemplateId);
    // The second-to-last "&" field names the file; a link without one only ends the dialog before.
    std::vector<std::string> fields;
    SplitStringToArray(link, "&", fields);
    if (fields.size() < 2) {
        delete dialog;
        return nullptr;
    }
    dialog->m_strCaption = "下载...";
    dialog->m_strLabel = "文件名";
    dialog->m_strName = fields[fields.size() - 2];
    dialog->m_bHttpOnly = 1;
    if (!dialog->Create(nullptr)) {
        if (!dialog->exists()) delete dialog;
        else dialog->Finish();
        return nullptr;
    }
    g_httpDialog = dialog;
    dialog->send(plat::registerMessage("HTML_MSG_CLICKURL"), 0, plat::LParam(&link));
    return dialog;
}
