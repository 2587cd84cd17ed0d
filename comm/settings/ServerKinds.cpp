#include "comm/settings/ServerKinds.h"

#include "common/settings/KtConfigBase.h"

std::string KindName(int kind) { return ServerKindWord(kind); }

std::string MakeServerSectionName(int kind, const std::string& name) { return KindName(kind) + "-" + name; }

std::string StripKindPrefix(const std::string& text)
{
    const std::size_t dash = text.find('-');
    return dash == std::string::npos ? text : text.substr(dash + 1);
}
