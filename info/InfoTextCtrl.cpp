#include "info/InfoTextCtrl.h"

#include "chart/objects/KtRequest.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/settings/PublicData.h"
#include "controls/grid/GridPaintSupport.h"
#include "info/ViewInfo.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"

#include <cstring>

namespace {

constexpr const char* kF10TextKey = "F10前景颜色";
constexpr const char* kF10BackKey = "F10背景颜色";
constexpr const char* kF10Section = "system";
constexpr int kAnswerLengthAt = 416;
constexpr int kAnswerDataAt = 420;

plat::Color ProfileColour(const char* key, plat::Color fallback)
{
    return plat::Color(plat::profile::readInt(kF10Section, key, int(fallback), CPublicData::MainProfilePath()));
}

// The text of an answer: its data bytes, as far as they are there; GBK unless valid UTF-8.
std::string AnswerText(const CommEventRecord& record)
{
    std::int32_t length = 0;
    std::memcpy(&length, record.data + kAnswerLengthAt, 4);
    if (length <= 0 || std::int64_t(kAnswerDataAt) + length > record.total) return {};
    std::string bytes(reinterpret_cast<const char*>(record.data + kAnswerDataAt), std::size_t(length));
    if (const std::size_t nul = bytes.find('\0'); nul != std::string::npos) bytes.resize(nul);
    return plat::isValidUtf8(bytes) ? bytes : plat::fromGbk(bytes);
}

}  // namespace

bool CInfoTextCtrl::Create(const plat::Rect& rect, plat::Window& parent, std::uint32_t style, std::uint32_t id)
{
    if (!create(style | plat::WS_VSCROLL | plat::ES_MULTILINE | plat::ES_READONLY, rect, parent, id)) return false;
    setReadOnly(true);
    ApplyScreenColours();
    return true;
}

void CInfoTextCtrl::SetText(const std::string& text)
{
    if (!exists()) return;
    setText(text);
    setSel(0, 0);
    scrollCaret();
}

void CInfoTextCtrl::SetPrintTextColours(int flag)
{
    m_crText = flag == 1 ? plat::rgb(0, 0, 0)
                         : ProfileColour(kF10TextKey, gridpaint::NamedColour(kInfoTextColourName, plat::rgb(212, 212, 127)));
    plat::CharFormat cf;
    cf.mask = plat::CFM_COLOR;
    cf.color = m_crText;
    if (const plat::Font* font = gridpaint::NamedFont(kInfoFontName)) {
        cf.mask |= plat::CFM_FACE | plat::CFM_SIZE;
        cf.faceName = font->logFont().faceName;
        cf.heightTwips = std::abs(font->logFont().height) * 15;  // pixels at 96 dpi to twips
    }
    if (!exists()) return;
    setDefaultCharFormat(cf);
    const std::string shown = text();
    setText(shown);  // the whole text takes the new colour
}

void CInfoTextCtrl::SetPrintBackground(int flag)
{
    m_crBack = flag == 1 ? plat::rgb(255, 255, 255)
                         : ProfileColour(kF10BackKey, gridpaint::NamedColour(kInfoBackColourName, plat::rgb(0, 0, 0)));
    if (exists()) setBackgroundColor(m_crBack);
}

void CInfoTextCtrl::ApplyScreenColours()
{
    SetPrintTextColours(0);
    SetPrintBackground(0);
}

bool CInfoTextCtrl::OnCommData(const CommEventRecord* record)
{
    if (!m_pPage || !record || !record->data || record->word4 != 4 || record->total < kAnswerDataAt) return false;
    const std::uint8_t* p = record->data;
    if (p[kRequestSerialAt] != NextRequestSerial(0)) return false;
    std::int32_t owner = 0;
    std::memcpy(&owner, p + kRequestOwnerAt, 4);
    if (plat::WindowId(owner) != m_pPage->id()) return false;
    std::uint16_t type = 0;
    std::memcpy(&type, p, 2);
    switch (type) {
    case kInfoIndexRequestType:
        if (m_pPage->OnInfoIndexArrived(80, record)) return true;
        m_pPage->ShowText(AnswerText(*record), -1, nullptr);
        return true;
    case kInfoTextRequestType:
        m_pPage->ShowText(AnswerText(*record), -1, nullptr);
        return true;
    case kInfoSourceTextRequestType:
        SetText(AnswerText(*record));
        return true;
    default:
        return false;
    }
}

plat::LParam CInfoTextCtrl::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == kMsgInfoTextClear) {
        if (w == kMsgInfoTextClear) SetText({});
        return 0;
    }
    return plat::RichEdit::onMessage(msg, w, l);
}
