/*
 * Checks the two gates that decide what a page may ask of the host. OriginPolicy sorts a page's
 * URL into application, trusted remote or other, and CommandRouter compares such a kind with the
 * access level given when the command was added. The router tests pass the kind in directly, so
 * the two halves are tested apart. A refusal comes back through the same callback as a success,
 * with an error that contains the command's name.
 */
#include "lib/commandrouter.h"
#include "lib/originpolicy.h"

#include <gtest/gtest.h>

TEST(OriginPolicy, ClassifiesPagesByOrigin) {
    const OriginPolicy policy(QUrl("app://localhost"), "lumivale.chat");
    const struct {
        const char* url;
        OriginKind kind;
    } cases[] = {
        {"app://localhost/login", OriginKind::Application},
        {"app://localhost/", OriginKind::Application},
        {"app://evil/login", OriginKind::Other},
        {"https://www.lumivale.chat/page", OriginKind::TrustedRemote},
        {"https://a.b.lumivale.chat/", OriginKind::TrustedRemote},
        {"https://lumivale.chat/", OriginKind::Other},    // the pattern is "https://*." + domain
        {"http://www.lumivale.chat/", OriginKind::Other}, // https only
        {"https://www.lumivale.chat.evil.com/", OriginKind::Other},
        {"https://evil-lumivale.chat/", OriginKind::Other},
        {"http://localhost:3000/", OriginKind::Other},
        {"", OriginKind::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(policy.classify(QUrl(c.url)), c.kind) << c.url;
}

TEST(OriginPolicy, DevServerIsTheApplicationDuringDevelopment) {
    const OriginPolicy policy(QUrl("http://localhost:3000"), "lumivale.chat");
    EXPECT_EQ(policy.classify(QUrl("http://localhost:3000/login")), OriginKind::Application);
    EXPECT_EQ(policy.classify(QUrl("http://localhost:3001/login")), OriginKind::Other);
    EXPECT_EQ(policy.classify(QUrl("app://localhost/login")), OriginKind::Other);
}

TEST(CommandRouter, ChecksTheCallersOriginPerCommand) {
    CommandRouter router;
    router.addSync("exit_app", CommandAccess::ApplicationOnly,
                   [](const CommandCall&) { return CommandResult::success(); });
    router.addSync("os|platform", CommandAccess::Facility,
                   [](const CommandCall&) { return CommandResult::success("linux"); });
    const struct {
        const char* command;
        OriginKind origin;
        bool allowed;
    } cases[] = {
        {"exit_app", OriginKind::Application, true},      {"exit_app", OriginKind::TrustedRemote, false},
        {"exit_app", OriginKind::Other, false},           {"os|platform", OriginKind::Application, true},
        {"os|platform", OriginKind::TrustedRemote, true}, {"os|platform", OriginKind::Other, false},
    };
    for (const auto& c : cases) {
        CommandResult answer;
        // Counting the calls catches a router that answers twice or not at all, which looking at
        // the last answer alone would miss.
        int answers = 0;
        router.dispatch({c.command, {}, "main", c.origin}, [&](const CommandResult& r) {
            answer = r;
            ++answers;
        });
        EXPECT_EQ(answers, 1) << c.command;
        EXPECT_EQ(answer.ok, c.allowed) << c.command << " from origin kind " << int(c.origin);
        if (!c.allowed)
            EXPECT_TRUE(answer.error.contains(c.command)) << answer.error.toStdString();
    }
}

TEST(CommandRouter, UnknownCommandIsRejectedByName) {
    CommandRouter router;
    CommandResult answer;
    // The call comes from the application itself, so the refusal must be due to the name and not
    // to the caller's origin.
    router.dispatch({"os|nonsense", {}, "login", OriginKind::Application},
                    [&](const CommandResult& r) { answer = r; });
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.error, "unknown command: os|nonsense");
}
