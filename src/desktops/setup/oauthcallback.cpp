/*
 * Recognises sign-in callback addresses and turns their query into a JSON payload. isCallback is
 * the gate that callers pass first; payloadText does not check the prefix itself. The query is
 * split by hand from the raw bytes so that form rules apply, which Qt's own query parser does not
 * follow for "+".
 */
#include "desktops/setup/oauthcallback.h"

#include "lib/jsontext.h"

#include <QHash>
#include <QUrl>

namespace OAuthCallback {
namespace {
// Form decoding: "+" is a space, then percent escapes; invalid UTF-8 becomes U+FFFD.
QString formDecode(QByteArray text) {
    // This must come before the percent decoding: `a%2Bb+c` gives `a+b c`, while the other order
    // would turn the escaped plus into a space too.
    text.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text));
}

QHash<QString, QString> queryFields(const QString& address) {
    QHash<QString, QString> fields;
    QByteArray text = address.toUtf8();
    // The fragment goes first, so a question mark inside it is not taken for the start of a query.
    if (const qsizetype hash = text.indexOf('#'); hash >= 0)
        text.truncate(hash);
    const qsizetype question = text.indexOf('?');
    if (question < 0)
        return fields;
    const QByteArray query = text.mid(question + 1);
    // Splitting before decoding keeps an escaped `%26` or `%3D` inside its value. For example
    // `a=1&&b&c=x=y` gives a = "1", b = "" and c = "x=y".
    for (const QByteArray& piece : query.split('&')) {
        if (piece.isEmpty())
            continue;
        const qsizetype equals = piece.indexOf('=');
        const QByteArray name = equals < 0 ? piece : piece.left(equals);
        const QByteArray value = equals < 0 ? QByteArray() : piece.mid(equals + 1);
        fields.insert(formDecode(name), formDecode(value)); // a later duplicate wins
    }
    return fields;
}
} // namespace

bool isCallback(const QString& address) {
    const QUrl url(address);
    const QString normalised = url.isValid() ? url.toString() : address;
    return normalised.size() >= qsizetype(qstrlen(kPrefix)) && normalised.startsWith(QLatin1String(kPrefix));
}

QString payloadText(const QString& address) {
    // An invalid address still yields a full payload, with only raw_url filled.
    const QHash<QString, QString> fields =
        QUrl(address).isValid() ? queryFields(address) : QHash<QString, QString>();
    const auto text = [&](const char* name) -> QJsonValue {
        const auto it = fields.constFind(QLatin1String(name));
        return it == fields.constEnd() ? QJsonValue(QJsonValue::Null) : QJsonValue(*it);
    };
    // Absent gives null, exactly `true` gives true, and other values such as `1` or `True` give
    // false.
    const auto flag = [&](const char* name) -> QJsonValue {
        const auto it = fields.constFind(QLatin1String(name));
        return it == fields.constEnd() ? QJsonValue(QJsonValue::Null)
                                       : QJsonValue(*it == QLatin1String("true"));
    };
    return orderedObjectText({
        {"platform", text("platform")},
        {"action", text("action")},
        {"error", text("error")},
        {"raw_url", address},
        {"needBind", flag("needBind")},
        {"token", text("token")},
        {"oauthKey", text("oauthKey")},
        {"nickname", text("nickname")},
        {"avatar", text("avatar")},
        {"email", text("email")},
        {"message", text("message")},
        {"errorCode", text("errorCode")},
        {"bindSuccess", flag("bindSuccess")},
    });
}
} // namespace OAuthCallback
