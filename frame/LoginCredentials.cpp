#include "frame/LoginCredentials.h"

#include "platform/base/Text.h"

std::string g_szUserName;
std::string g_szUserPassword;

void SetLoginCredentials(const std::string& user, const std::string& password)
{
    g_szUserName = std::string(plat::utf8FirstChars(user, kLoginTextLimit));
    g_szUserPassword = std::string(plat::utf8FirstChars(password, kLoginTextLimit));
}

void ClearLoginCredentials()
{
    g_szUserName.clear();
    g_szUserPassword.clear();
}
