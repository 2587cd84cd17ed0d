#include "view/core/PageInfo.h"

#include "common/FolderBuilder.h"
#include "common/TextUtils.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"
#include "view/core/PageRegistry.h"

#include <cstdlib>

namespace {

constexpr int kPageFolderKindSelfDir = 5;
constexpr std::uint32_t kFieldMasks[] = {0xF000, 0x0F00, 0x00FF};

} // namespace

bool PageInfo::MatchesMarket(std::int32_t market) const
{
    if (m_arOpenTypes.empty()) return true;
    for (const std::int32_t element : m_arOpenTypes) {
        bool match = true;
        for (const std::uint32_t mask : kFieldMasks) {
            const std::uint32_t field = std::uint32_t(element) & mask;
            if (field != 0 && field != (std::uint32_t(market) & mask)) match = false;
        }
        if (match) return true;
    }
    return false;
}

int PageInfo::ParseOpenTypes(const std::string& text)
{
    m_arOpenTypes.clear();
    std::vector<std::string> parts;
    SplitStringToArray(text, ",", parts);
    for (const std::string& part : parts)
        m_arOpenTypes.push_back(std::int32_t(std::atol(part.c_str())));
    return int(m_arOpenTypes.size());
}

PageInfo& PageInfo::SetOpenTypes(const std::string& text)
{
    ParseOpenTypes(text);
    return *this;
}

PageInfo& PageInfo::CopyFrom(const PageInfo& other)
{
    if (&other == this) return *this;
    const std::string caption = m_strCaption;
    const std::int32_t askSave = m_bAskSave;
    *this = other;
    m_strCaption = caption;
    m_bAskSave = askSave;
    return *this;
}

PageInfo& PageInfo::CopyFrom(const PageInfo* other)
{
    return other ? CopyFrom(*other) : *this;
}

std::string PageInfo::GetPageFilePath(const std::string& extension) const
{
    return GetUserDataPath(kPageFolderKindSelfDir) + m_strName + extension;
}

int PageInfo::PromptSavePage(plat::Window* frame)
{
    if (!m_bAskSave) return 0;
    if (m_bNoOverwrite == 0 && !IsSystemPageName(m_strName, nullptr)) {
        const int answer = plat::messageBox(frame, "确定是否保存？", "提示",
                                            plat::MB_YESNO | plat::MB_ICONQUESTION | plat::MB_DEFBUTTON2);
        if (answer != plat::IDYES) m_bNoOverwrite = 1;
    }
    return m_bNoOverwrite;
}
