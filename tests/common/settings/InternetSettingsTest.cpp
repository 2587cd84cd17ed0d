// The system's Internet settings as the connections read them: the proxy record from the
// environment, and no automatic dial-up.
#include "common/settings/InternetSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

class SavedVariable {
public:
    explicit SavedVariable(const char* name) : name_(name)
    {
        if (const char* v = std::getenv(name))
            old_ = v;
        unsetenv(name);
    }
    ~SavedVariable()
    {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(InternetSettingsTest, SystemProxyFillsTheRecord)
{
    SavedVariable a("http_proxy"), b("HTTP_PROXY"), c("all_proxy"), d("ALL_PROXY");
    ProxyInfo proxy;
    proxy.SetRawText(ProxyInfo::kAddress, 128, "untouched");
    EXPECT_EQ(ReadSystemProxy(proxy), 0);
    EXPECT_EQ(proxy.RawText(ProxyInfo::kAddress, 128), "untouched");

    setenv("http_proxy", "http://me:pw@gw.lan:3128", 1);
    ASSERT_EQ(ReadSystemProxy(proxy), 1);
    EXPECT_EQ(proxy.RawText(ProxyInfo::kAddress, 128), "gw.lan");
    EXPECT_EQ(proxy.RawText(ProxyInfo::kUser, 64), "me");
    EXPECT_EQ(proxy.RawText(ProxyInfo::kPassword, 64), "pw");
    EXPECT_EQ(proxy.I32(ProxyInfo::kPort), 3128);
    EXPECT_EQ(proxy.I32(ProxyInfo::kType), kProxyHttpConnect);

    unsetenv("http_proxy");
    struct Case {
        const char* value;
        int type;
    };
    for (const Case& k : {Case{"socks5://s:1", kProxySocks5}, Case{"socks4://s:1", kProxySocks4Local},
                          Case{"socks4a://s:1", kProxySocks4}}) {
        setenv("all_proxy", k.value, 1);
        ASSERT_EQ(ReadSystemProxy(proxy), 1) << k.value;
        EXPECT_EQ(proxy.I32(ProxyInfo::kType), k.type) << k.value;
    }
    // A host name longer than the field is refused rather than cut.
    setenv("all_proxy", ("http://" + std::string(200, 'h') + ":1").c_str(), 1);
    EXPECT_EQ(ReadSystemProxy(proxy), 0);
}

TEST(InternetSettingsTest, NoAutomaticDialup)
{
    int flag = 5;
    std::string entry = "old";
    EXPECT_EQ(ReadSystemAutodial(&flag, entry), 0);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(entry, "");
}

}  // namespace
