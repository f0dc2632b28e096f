/*
 * Checks how a login callback address is recognised and turned into the JSON text handed on.
 * Recognition looks only at the start of the address. The payload has a fixed set of fields, which
 * are null when the query lacks them, and the query values are decoded as form data.
 */
#include "desktops/setup/oauthcallback.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {
QJsonObject payload(const QString& address) {
    return QJsonDocument::fromJson(OAuthCallback::payloadText(address).toUtf8()).object();
}
} // namespace

TEST(OAuthCallback, RecognisesOnlyTheCallbackPrefix) {
    // The match is a plain prefix, so callbackx passes too, while a shortened path or another
    // scheme does not.
    const struct {
        const char* address;
        bool callback;
    } cases[] = {
        {"lumivale://oauth/callback?platform=github", true},
        {"lumivale://oauth/callback", true},
        {"LUMIVALE://oauth/callback?x=1", true}, // the scheme is normalised to lower case
        {"lumivale://oauth/callbackx", true},
        {"lumivale://oauth/call", false},
        {"lumivale://other/path?token=1", false},
        {"https://oauth/callback", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OAuthCallback::isCallback(c.address), c.callback) << c.address;
}

TEST(OAuthCallback, PayloadKeepsKeyOrderAndNullsAbsentFields) {
    const QString address = "lumivale://oauth/callback?platform=github&action=login&token=abc";
    // Compares the text itself, because a parsed QJsonObject sorts its keys and would hide a
    // change of order.
    EXPECT_EQ(
        OAuthCallback::payloadText(address),
        R"({"platform":"github","action":"login","error":null,"raw_url":"lumivale://oauth/callback?)"
        R"(platform=github&action=login&token=abc","needBind":null,"token":"abc","oauthKey":null,)"
        R"("nickname":null,"avatar":null,"email":null,"message":null,"errorCode":null,"bindSuccess":null})");
}

TEST(OAuthCallback, DecodesQueryValuesAsFormData) {
    // A plus sign means a space and %2B a real plus. Each invalid UTF-8 byte becomes one U+FFFD,
    // the last of repeated keys wins, and only the first equals sign splits. The two flags are
    // true for exactly "true", and a fragment is not part of the query.
    const struct {
        const char* query;
        const char* field;
        QJsonValue expected;
    } cases[] = {
        {"nickname=%E5%BC%A0+%E4%B8%89", "nickname", "张 三"},
        {"nickname=a%20b%2Bc", "nickname", "a b+c"},
        {"nickname=%FF%FE", "nickname", QString(2, QChar(0xFFFD))},
        {"token=first&token=second", "token", "second"},
        {"&&token&platform=", "token", ""},
        {"&&token&platform=", "platform", ""},
        {"email=a=b@c", "email", "a=b@c"},
        {"needBind=true", "needBind", true},
        {"needBind=TRUE", "needBind", false},
        {"needBind=", "needBind", false},
        {"bindSuccess=1", "bindSuccess", false},
        {"platform=x#token=hidden", "token", QJsonValue::Null},
        {"unknown=1", "unknown", QJsonValue::Undefined},
    };
    for (const auto& c : cases) {
        const QJsonObject fields = payload(QStringLiteral("lumivale://oauth/callback?") + c.query);
        // A known field that is absent compares as Null, whereas a name outside the fixed set is
        // missing from the object and compares as Undefined.
        EXPECT_EQ(fields.value(c.field), c.expected) << c.query;
    }
}
