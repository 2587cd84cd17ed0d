#include "view/pages/ViewSpecial.h"

#include "host/Messages.h"
#include "common/bindings/WicklowBinding.h"
#include "platform/frame/MdiChild.h"
#include "platform/base/ClassRegistry.h"
#include "platform/controls/Resources.h"

#include <cstring>
#include <memory>

namespace {

// Where the forwarded window message and its arguments lie in the record.
constexpr std::size_t kRecordMessageAt = 6;
constexpr std::size_t kRecordWParamAt = 10;
constexpr std::size_t kRecordLParamAt = 14;
constexpr std::uint32_t kEscapeKey = 27;

std::unique_ptr<WicklowBinding>& newsLibrary()
{
    static std::unique_ptr<WicklowBinding> binding;
    return binding;
}

std::int32_t ReadI32(const std::uint8_t* p)
{
    std::int32_t v = 0;
    std::memcpy(&v, p, sizeof v);
    return v;
}

} // namespace

WicklowBinding* CViewSpecial::GetNewsLibrary()
{
    std::unique_ptr<WicklowBinding>& binding = newsLibrary();
    // The binding stays even when the library is missing: the calls through it then do nothing.
    if (!binding) binding = std::make_unique<WicklowBinding>(kNewsLibraryName);
    return binding.get();
}

bool CViewSpecial::HasNewsLibraryBinding() { return newsLibrary() != nullptr; }

std::string CViewSpecial::GetTitleText()
{
    if (m_nTitleId < 0) return {};
    const std::string text = plat::resources::string(std::uint32_t(m_nTitleId)).value_or(std::string());
    return text.substr(0, text.find('\n'));
}

void CViewSpecial::RecalcPageLayout(plat::Rect rect, int)
{
    if (!m_pContent || !m_pContent->exists()) return;
    if (rect.isEmpty()) GetViewRect(&rect);
    m_pContent->moveWindow(plat::Rect{-4, -4, -4 + rect.width() + 6, -4 + rect.height() + 6});
}

void CViewSpecial::onSize(std::uint32_t type, int cx, int cy)
{
    CViewCutPage::onSize(type, cx, cy);
    RecalcPageLayout(plat::Rect{}, -1);
}

plat::LParam CViewSpecial::OnCommData(plat::WParam w, plat::LParam l)
{
    if (w != plat::WParam(plat::registerMessage(kMsgCommData)) || !l) return 0;
    const auto* record = reinterpret_cast<const std::uint8_t*>(l);
    const auto msg = plat::MsgId(ReadI32(record + kRecordMessageAt));
    const auto wp = plat::WParam(std::uint32_t(ReadI32(record + kRecordWParamAt)));
    const auto lp = plat::LParam(ReadI32(record + kRecordLParamAt));
    if ((msg == plat::WM_KEYDOWN && wp == kEscapeKey) || msg == plat::WM_CHAR) {
        send(msg, wp, lp);
        return 1;
    }
    if (msg == plat::registerMessage(kMsgInfoDataRequest)) {
        // The child frame answers the library's info requests.
        if (auto* frame = dynamic_cast<plat::MdiChild*>(parentFrame())) frame->send(msg, wp, lp);
    }
    return 0;
}

void CViewSpecial::ReleaseDrawObjects()
{
    m_pContent = nullptr;
    auto request = std::make_unique<InfoDataBuffer>();
    request->Resize(sizeof kCloseRequest);
    if (request->IsValid()) std::memcpy(request->data, &kCloseRequest, sizeof kCloseRequest);
    void* answer = request.get();
    GetNewsLibrary()->GetOutData(request.get(), &answer, 0);
    // Only the buffer made here is freed; one the library put in its place is the library's.
    request.reset();
    if (std::unique_ptr<WicklowBinding>& binding = newsLibrary()) {
        binding->Free();
        binding.reset();
    }
    CViewCutPage::ReleaseDrawObjects();
}

void CViewSpecial::onNcDestroy()
{
    ReleaseDrawObjects();
    CViewCutPage::onNcDestroy();
}

void RegisterSpecialPageClass() { plat::ClassRegistry::add<plat::View, CViewSpecial>("CViewSpecial"); }
