// The desktop's proxy as the environment gives it: the forms of the value and which variable wins.
#include "platform/system/SystemProxy.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Sets the proxy variables for one test and puts the old values back.
class ProxyEnvironment {
public:
    ProxyEnvironment()
    {
        for (const char* name : kNames) {
            const char* v = std::getenv(name);
            saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
            unsetenv(name);
        }
    }
    ~ProxyEnvironment()
    {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
        }
    }
    void Set(const char* name, const char* value) { setenv(name, value, 1); }

private:
    static constexpr const char* kNames[] = {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"};
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(SystemProxyTest, ValueForms)
{
    using Kind = plat::SystemProxy::Kind;
    struct Case {
        const char* value;
        bool ok;
        Kind kind;
        const char* host;
        int port;
        const char* user;
        const char* password;
    };
    const Case cases[] = {
        {"http://proxy.lan:3128/", true, Kind::Http, "proxy.lan", 3128, "", ""},
        {"proxy.lan:8080", true, Kind::Http, "proxy.lan", 8080, "", ""},
        {"proxy.lan", true, Kind::Http, "proxy.lan", 80, "", ""},
        {"https://secure.lan", true, Kind::Http, "secure.lan", 443, "", ""},
        {"socks5h://10.0.0.1", true, Kind::Socks5, "10.0.0.1", 1080, "", ""},
        {"socks4://10.0.0.1:1081", true, Kind::Socks4, "10.0.0.1", 1081, "", ""},
        {"socks4a://gw:9", true, Kind::Socks4a, "gw", 9, "", ""},
        {"HTTP://me:p%40ss@gw.lan:81", true, Kind::Http, "gw.lan", 81, "me", "p@ss"},
        {"http://[::1]:3128", true, Kind::Http, "::1", 3128, "", ""},
        {"  gw:1  ", true, Kind::Http, "gw", 1, "", ""},
        {"", false, Kind::Http, "", 0, "", ""},
        {"ftp://gw:21", false, Kind::Http, "", 0, "", ""},
        {"http://gw:0", false, Kind::Http, "", 0, "", ""},
        {"http://gw:70000", false, Kind::Http, "", 0, "", ""},
        {"http://gw:12ab", false, Kind::Http, "", 0, "", ""},
        {"http://:80", false, Kind::Http, "", 0, "", ""},
        {"http://[::1", false, Kind::Http, "", 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const auto proxy = plat::parseProxyValue(c.value);
        ASSERT_EQ(proxy.has_value(), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(proxy->kind, c.kind);
        EXPECT_EQ(proxy->host, c.host);
        EXPECT_EQ(proxy->port, c.port);
        EXPECT_EQ(proxy->user, c.user);
        EXPECT_EQ(proxy->password, c.password);
    }
}

TEST(SystemProxyTest, HttpProxyWinsOverAllProxy)
{
    ProxyEnvironment env;
    EXPECT_FALSE(plat::systemProxy().has_value());
    env.Set("ALL_PROXY", "socks5://all.lan:1080");
    ASSERT_TRUE(plat::systemProxy().has_value());
    EXPECT_EQ(plat::systemProxy()->host, "all.lan");
    env.Set("HTTP_PROXY", "http://upper.lan:1");
    EXPECT_EQ(plat::systemProxy()->host, "upper.lan");
    env.Set("http_proxy", "http://lower.lan:2");
    EXPECT_EQ(plat::systemProxy()->host, "lower.lan");
    // An unreadable HTTP value falls back to the one for everything.
    env.Set("http_proxy", "ftp://x");
    env.Set("HTTP_PROXY", "");
    EXPECT_EQ(plat::systemProxy()->host, "all.lan");
}

}  // namespace
