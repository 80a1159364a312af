#include "Cumulo/UrlParts.h"

#include <gtest/gtest.h>

using namespace Cumulo;

namespace {

TEST(UrlParts, OneRuleForEveryShapeOfURL) {
    struct Case {
        const char *URL;
        const char *Scheme, *UserInfo, *Host, *Port, *Rest;
        const char *HostPort, *Origin;
    } const cases[] = {
        {"https://proj.firebaseio.com/a/b.json?auth=x", "https", "", "proj.firebaseio.com", "",
         "/a/b.json?auth=x", "proj.firebaseio.com", "https://proj.firebaseio.com:443"},
        {"http://127.0.0.1:9000", "http", "", "127.0.0.1", "9000", "", "127.0.0.1:9000",
         "http://127.0.0.1:9000"},
        {"HTTP://Example.ORG:80/Path", "HTTP", "", "Example.ORG", "80", "/Path", "Example.ORG:80",
         "http://example.org:80"},
        {"http://user:pass@host:81/x", "http", "user:pass", "host", "81", "/x", "host:81", "http://host:81"},
        {"http://a@b@host/x", "http", "a@b", "host", "", "/x", "host", "http://host:80"},
        {"http://[::1]:9099/v1/token", "http", "", "[::1]", "9099", "/v1/token", "[::1]:9099",
         "http://[::1]:9099"},
        {"https://[2001:db8::7]/", "https", "", "[2001:db8::7]", "", "/", "[2001:db8::7]",
         "https://[2001:db8::7]:443"},
        {"http://host:8080?print=silent", "http", "", "host", "8080", "?print=silent", "host:8080",
         "http://host:8080"},
        {"http://host#top", "http", "", "host", "", "#top", "host", "http://host:80"},
        {"http://host/a?b=http://other/", "http", "", "host", "", "/a?b=http://other/", "host",
         "http://host:80"},
        {"ftp://files.example.org/f", "ftp", "", "files.example.org", "", "/f", "files.example.org",
         "ftp://files.example.org"},
        {"host:1/x", "", "", "host", "1", "/x", "host:1", "host:1"},
        {"", "", "", "", "", "", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.URL);
        const TURLParts parts = SplitURL(c.URL);
        EXPECT_EQ(parts.Scheme, c.Scheme);
        EXPECT_EQ(parts.UserInfo, c.UserInfo);
        EXPECT_EQ(parts.Host, c.Host);
        EXPECT_EQ(parts.Port, c.Port);
        EXPECT_EQ(parts.Rest, c.Rest);
        EXPECT_EQ(parts.HostPort(), c.HostPort);
        EXPECT_EQ(parts.Origin(), c.Origin);
    }
}

} // namespace
