#include "data/comm/LoginAccount.h"

#include "data/comm/CommDataManager.h"
#include "platform/base/Text.h"

namespace {

const CommConnection* LoginConnectionOf(const CommConnection* connection)
{
    return connection ? connection : GetCommDataManager().GetConnection(1);
}

} // namespace

std::string GetLoginUserName(const CommConnection* connection)
{
    const CommConnection* c = LoginConnectionOf(connection);
    return c ? plat::fromGbk(c->block.RawText(CommConnectInfo::kUser, CommConnectInfo::kUserWidth)) : std::string();
}

std::string GetLoginPassword(const CommConnection* connection)
{
    const CommConnection* c = LoginConnectionOf(connection);
    return c ? c->block.RawText(CommConnectInfo::kPassword, CommConnectInfo::kPasswordWidth) : std::string();
}
