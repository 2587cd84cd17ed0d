#include "dialogs/DataDownload.h"

#include "chart/right/DownloadLaunchers.h"
#include "frame/commands/DialogOpeners.h"
#include "platform/base/ClassRegistry.h"

#include <charconv>

namespace {

constexpr plat::DluRect kDownloadRect{0, 0, 240, 90};
constexpr const char* kDownloadThreadClass = "CDataDownloadThread";

plat::DialogTemplate DownloadTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = kDataDownloadDlgId;
    tpl.caption = "数据下载";
    tpl.rect = kDownloadRect;
    return tpl;
}

void RegisterDownloadThreadClass()
{
    if (!plat::ClassRegistry::contains<CKtUiThread>(kDownloadThreadClass))
        plat::ClassRegistry::add<CKtUiThread, CDataDownloadThread>(kDownloadThreadClass);
}

} // namespace

CDataDownload::CDataDownload() : COstBaseDialog(DownloadTemplate(), nullptr) {}

CDataDownload::~CDataDownload()
{
    destroy();
    JoinWorker();
}

bool CDataDownload::CreateModeless()
{
    if (exists()) return true;
    if (!Create(nullptr)) return false;
    show(plat::SW_SHOW);
    return true;
}

bool CDataDownload::StartWork(Work work)
{
    if (!work || !exists() || m_worker.joinable()) return false;
    const plat::WindowId me = id();
    m_worker = std::thread([work = std::move(work), me] {
        try {
            work(me);
        } catch (...) {
            // A failed download ends its worker; the dialog stays.
        }
    });
    return true;
}

void CDataDownload::JoinWorker()
{
    if (m_worker.joinable()) m_worker.join();
}

bool CDataDownload::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == kCmdFurtherDownload) {
        StartDataDownload();
        return true;
    }
    return COstBaseDialog::onCommand(id, code, from);
}

plat::LParam CDataDownload::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == kMsgDownloadProgress) {
        ++m_nProgress;
        m_strStatus = std::to_string(static_cast<long long>(w));
        return 1;
    }
    return COstBaseDialog::onMessage(msg, w, l);
}

void CDataDownload::onDestroy()
{
    COstBaseDialog::onDestroy();
    // The worker posts to an id that is gone by now: its posts are dropped.
    JoinWorker();
}

CDataDownloadThread::~CDataDownloadThread()
{
    // A dialog handed over to a thread that never started is the thread's.
    delete m_pDownload;
}

bool CDataDownloadThread::InitInstance()
{
    std::unique_ptr<CDataDownload> dialog(m_pDownload);
    m_pDownload = nullptr;
    if (!dialog) dialog = std::move(PendingDataDownload());
    if (!dialog || !dialog->CreateModeless()) return false;
    SetMainWnd(dialog.get());
    m_pOwned = std::move(dialog);
    return true;
}

std::unique_ptr<CDataDownload>& PendingDataDownload()
{
    static std::unique_ptr<CDataDownload> pending;
    return pending;
}

bool StartDataDownload()
{
    RegisterDownloadThreadClass();
    auto dialog = std::make_unique<CDataDownload>();
    if (!BeginDownloadThread(kDownloadThreadClass, THREAD_PRIORITY_HIGHEST, 0, 0, dialog.get())) return false;
    dialog.release();  // the thread owns it now
    return true;
}

void RegisterDataDownloadOpeners()
{
    RegisterDownloadThreadClass();
    RegisterDialogOpener("CDataDownload", [](DialogRequest&) { return StartDataDownload() ? plat::IDOK : plat::IDCANCEL; });
    RegisterDialogOpener("DownloadWindows", [](DialogRequest& request) {
        int action = 0;
        const std::string& a = request.arguments;
        std::from_chars(a.data(), a.data() + a.size(), action);
        DownloadWindowCommand(action);
        return plat::IDOK;
    });
}
