/*
 * Tests the path of scheme addresses from program arguments to page events, and the registration
 * of the scheme on the desktop. The timing test runs a real relay against a context that records
 * each event with its time, while timers play the part of pages. Other tests call the facility
 * directly, with start arguments or with those of a later start. The registration test works on
 * files in a temporary home.
 */
#include "desktops/setup/deeplinkrelay.h"
#include "facilities/deeplink.h"
#include "facilities/schemeregistration.h"
#include "lib/hostcontext.h"
#include "lib/windowfactory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// One sent event: its payload as raw JSON text and its time in ms since the recorder was made.
struct SentEvent {
    QString event;
    QString payload;
    qint64 atMs;
};

// A host context with no windows, recording what it sends.
struct Recorder {
    HostContext context{OriginPolicy(QUrl("app://localhost"), "lumivale.chat")};
    QList<SentEvent> events;
    QElapsedTimer clock;
    // The clock starts before anything can be sent. It therefore runs slightly ahead of the start
    // of delivery, so a measured time can come out a little late but not early.
    Recorder() {
        clock.start();
        QObject::connect(&context, &HostContext::eventSent, &context,
                         [this](const QString&, const QString& event, const QString& payload) {
                             events.append({event, payload, clock.elapsed()});
                         });
    }
    // Serves events for the whole period even when nothing happens, which is what lets a test show
    // that an event did not come.
    void serveFor(int ms) {
        QElapsedTimer wait;
        wait.start();
        while (wait.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
};
} // namespace

// Start addresses wait for a page to listen, or for the login document to load and have half a
// second to listen; never less than half a second. Times in ms from the start of delivery.
TEST(DeepLinks, StartAddressesWaitForAListeningPageThenArriveOnce) {
    struct Case {
        const char* what;
        int listenAtMs;      // a page listens for oauth-callback; -1: none does
        int loadedAtMs;      // the login document finished loading; -1: not yet
        int deliveredFromMs; // -1: still held at the end
        int deliveredByMs;
    };
    // The release time follows from the two triggers. A listener at 100 is held to the 500
    // minimum, and one at 800 is served at once. A document loaded at 200 gets its half second, so
    // delivery comes at 700. The upper bounds leave 250 to 300 ms for a slow machine.
    const Case cases[] = {
        {"an early listener still waits half a second", 100, -1, 500, 800},
        {"a late listener gets them when it listens", 800, -1, 800, 1050},
        {"a loaded document gets half a second to listen", -1, 200, 700, 1000},
        {"held while nothing listens and nothing loaded", -1, -1, -1, -1},
    };
    // Longer than the last timer of any case, which is the repeated listener at 1050 + 100 = 1150.
    constexpr int kObserveMs = 1300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder recorder;
        WindowFactory factory(recorder.context, nullptr);
        DeepLinkFacility deepLinks(recorder.context,
                                   {"--flag1", "lumivale://oauth/callback?token=abc", "lumivale://other",
                                    "https://example.com", "lumivale://oauth/callback?action=bind"});
        DeepLinkRelay relay(recorder.context, factory, deepLinks);
        relay.deliverStartUrls();
        const auto listen = [&recorder](const QString& event) {
            emit recorder.context.pageListening("login", event);
        };
        // A page that listens for another event must not release the addresses. In the last case
        // this is the only listener, so delivery there would be a mistake.
        QTimer::singleShot(50, Qt::PreciseTimer, &recorder.context, [&] { listen("deep-link://new-url"); });
        if (c.listenAtMs >= 0)
            QTimer::singleShot(c.listenAtMs, Qt::PreciseTimer, &recorder.context,
                               [&] { listen("oauth-callback"); });
        // Precise timers are used throughout because Qt's default coarse timers may fire early by
        // a few percent, which would upset the lower bounds.
        if (c.loadedAtMs >= 0)
            QTimer::singleShot(c.loadedAtMs, Qt::PreciseTimer, &relay, &DeepLinkRelay::documentLoaded);
        // Another page listening later must not bring them again.
        if (c.deliveredFromMs >= 0)
            QTimer::singleShot(c.deliveredByMs + 100, Qt::PreciseTimer, &recorder.context,
                               [&] { listen("oauth-callback"); });
        // All timers fire inside this call. Their handlers refer to locals of this loop pass, so
        // they must not run after it.
        recorder.serveFor(kObserveMs);

        if (c.deliveredFromMs < 0) {
            EXPECT_TRUE(recorder.events.isEmpty());
            continue;
        }
        // A second delivery to the later listener would make this four.
        ASSERT_EQ(recorder.events.size(), 2);
        EXPECT_EQ(recorder.events[0].event, "oauth-callback");
        EXPECT_TRUE(recorder.events[0].payload.contains(R"("token":"abc")"));
        EXPECT_TRUE(recorder.events[1].payload.contains(R"("action":"bind")"));
        // The first event is held to the lower bound and the last to the upper one, so both lie
        // inside the window.
        EXPECT_GE(recorder.events[0].atMs, c.deliveredFromMs);
        EXPECT_LE(recorder.events[1].atMs, c.deliveredByMs);
    }
}

TEST(DeepLinks, StartUrlsAreTheSchemeAddressesAmongTheArguments) {
    HostContext context{OriginPolicy(QUrl("app://localhost"), "lumivale.chat")};
    DeepLinkFacility deepLinks(context, {"--flag1", "lumivale://oauth/callback?token=abc", "lumivale://other",
                                         "https://example.com", "lumivale://oauth/callback?action=bind"});
    // The filter looks at the scheme alone: an address with an unknown host stays in, the flag and
    // the web address drop out, and the order is kept.
    EXPECT_EQ(deepLinks.startUrls(), (QStringList{"lumivale://oauth/callback?token=abc", "lumivale://other",
                                                  "lumivale://oauth/callback?action=bind"}));
}

TEST(DeepLinks, LaterStartsAnnounceOnlySchemeAddresses) {
    Recorder recorder;
    DeepLinkFacility deepLinks(recorder.context, {});
    QStringList announced;
    QObject::connect(&deepLinks, &DeepLinkFacility::newUrls,
                     [&](const QStringList& urls) { announced += urls; });
    // Arguments without a scheme address must send no event at all, not one with an empty list.
    deepLinks.receiveArguments({"--flag2", "/tmp/file"});
    EXPECT_TRUE(recorder.events.isEmpty());
    deepLinks.receiveArguments({"lumivale://oauth/callback?x=1", "lumivale://a"});
    // The list adds up over both calls, so an exact match also shows that the first call announced
    // nothing.
    EXPECT_EQ(announced, (QStringList{"lumivale://oauth/callback?x=1", "lumivale://a"}));
    // Both addresses travel in one event, as a JSON array.
    ASSERT_EQ(recorder.events.size(), 1);
    EXPECT_EQ(recorder.events[0].event, "deep-link://new-url");
    EXPECT_EQ(recorder.events[0].payload, R"(["lumivale://oauth/callback?x=1","lumivale://a"])");
}

#ifndef Q_OS_WIN
TEST(DeepLinks, SchemeRegistrationWritesAQuotedDesktopEntryAndTheDefaultHandler) {
    QTemporaryDir home;
    // Both variables point into the temporary directory before anything is registered, so the test
    // leaves the user's own desktop entries and defaults alone.
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    // Opening a file does not create its folder, so the config folder is made here. The data
    // folder is left out, so registration has to create it.
    QDir().mkpath(home.filePath("config"));
    // Starts with an older handler for the same scheme, plus an unrelated default and another
    // section that must survive.
    QFile existing(home.filePath("config/mimeapps.list"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write(
        "[Default Applications]\ntext/html=browser.desktop;\nx-scheme-handler/lumivale=old.desktop;\n"
        "[Added Associations]\nimage/png=viewer.desktop;\n");
    // Closing writes the buffered text out before registration reads the file.
    existing.close();

    QString error;
    ASSERT_TRUE(SchemeRegistration::registerScheme("lumivale", "/opt/my apps/lumivale", &error))
        << error.toStdString();
    EXPECT_TRUE(SchemeRegistration::isRegistered("lumivale"));
    QFile entry(home.filePath("data/applications/lumivale.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    // The program path contains a space, so without the quotes it would be split into two
    // arguments. The %u stands for the address being opened.
    EXPECT_TRUE(text.contains("Exec=\"/opt/my apps/lumivale\" %u\n"));
    EXPECT_TRUE(text.contains("MimeType=x-scheme-handler/lumivale;\n"));
    // Reads the file afresh on each call, so it can be used both after registering and after
    // unregistering.
    auto mimeApps = [&] {
        QFile file(home.filePath("config/mimeapps.list"));
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    };
    // Only the value of the scheme's own line changes; the line order and the other section stay
    // as they were.
    EXPECT_EQ(
        mimeApps(),
        "[Default Applications]\ntext/html=browser.desktop;\nx-scheme-handler/lumivale=lumivale.desktop;\n"
        "[Added Associations]\nimage/png=viewer.desktop;\n");

    ASSERT_TRUE(SchemeRegistration::unregisterScheme("lumivale", &error));
    EXPECT_FALSE(SchemeRegistration::isRegistered("lumivale"));
    // Unregistering removes the line altogether and does not bring back old.desktop.
    EXPECT_EQ(mimeApps(), "[Default Applications]\ntext/html=browser.desktop;\n[Added "
                          "Associations]\nimage/png=viewer.desktop;\n");
}
#endif
