/*
 * Stores, reads, replaces and deletes secrets through a keyring daemon started for the test, then
 * checks two refusals that need no daemon: a caller that is not the application, and a missing
 * name. The fixture starts the daemon and waits for it before it registers the commands. The round
 * trip is one ordered script in which each step depends on what the earlier ones left in the
 * store.
 */
#include "commandcall.h"
#include "facilities/credentials.h"
#include "sessiondaemon.h"

#include <QObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// A real Secret Service: gnome-keyring with a fresh, unlocked login keyring in a home of its own.
class DesktopCredentialsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        // The changed copy of the environment goes to the daemon alone. With its home and data
        // folders inside the temporary one, the daemon does not open the keyring of whoever runs
        // the tests.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home.path());
        environment.insert("XDG_DATA_HOME", home.filePath("data"));
        environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
        keyring = std::make_unique<SessionDaemon>(
            "gnome-keyring-daemon", QStringList{"--foreground", "--unlock", "--components=secrets"},
            "org.freedesktop.secrets", environment);
        // A fresh login keyring is only made for a non-empty password; this one guards nothing.
        keyring->process().write("throwaway");
        // With --unlock the daemon reads the password from standard input up to its end, so the
        // channel must be closed before waiting for it to become ready.
        keyring->process().closeWriteChannel();
        // An empty string means ready; otherwise the text is printed with the failure. A fatal
        // failure in SetUp keeps the test body from running.
        ASSERT_EQ(keyring->waitUntilReady(), QString());
        registerCredentialsFacility(router, &context);
    }
    CommandResult call(const QString& command, const QJsonObject& args) {
        return callCommand(router, command, args);
    }

    // Members are destroyed in reverse order, so declaring the folder first keeps it in place
    // until the daemon object is gone.
    QTemporaryDir home;
    std::unique_ptr<SessionDaemon> keyring;
    QObject context;
    CommandRouter router;
};
} // namespace

TEST_F(DesktopCredentialsTest, SecretsRoundTripThroughTheSecretService) {
    const QString secret = "c2TrbcK1GZlrjO3wXDRmJbc0rh==";
    // Reading an unknown name succeeds with null, and so does deleting a name that is already
    // gone. Setting an existing name replaces its secret, and the second secret shows that text
    // outside ASCII survives.
    const struct {
        const char* command;
        QJsonObject args;
        QJsonValue expected;
    } steps[] = {
        {"credentials|get", {{"name", "account-history-key"}}, QJsonValue::Null},
        {"credentials|set", {{"name", "account-history-key"}, {"secret", secret}}, QJsonValue::Null},
        {"credentials|get", {{"name", "account-history-key"}}, secret},
        {"credentials|get", {{"name", "another-name"}}, QJsonValue::Null},
        {"credentials|set", {{"name", "account-history-key"}, {"secret", "密钥 replaced"}}, QJsonValue::Null},
        {"credentials|get", {{"name", "account-history-key"}}, "密钥 replaced"},
        {"credentials|delete", {{"name", "account-history-key"}}, QJsonValue::Null},
        {"credentials|get", {{"name", "account-history-key"}}, QJsonValue::Null},
        {"credentials|delete", {{"name", "account-history-key"}}, QJsonValue::Null},
    };
    int step = 0;
    for (const auto& s : steps) {
        const CommandResult result = call(s.command, s.args);
        // Later steps build on this one, so a failed command ends the run, whereas a wrong value
        // is noted and the script goes on.
        ASSERT_TRUE(result.ok) << "step " << step << ": " << result.error.toStdString();
        EXPECT_EQ(result.value, s.expected) << "step " << step;
        ++step;
    }
}

// Even a trusted remote page, which may call Facility commands, is refused here. Name and secret
// are both supplied, so the refusal cannot be about a missing argument.
TEST(CredentialsAccessTest, RemotePagesNeverReachTheStore) {
    QObject context;
    CommandRouter router;
    registerCredentialsFacility(router, &context);
    for (const char* command : {"credentials|get", "credentials|set", "credentials|delete"}) {
        std::optional<CommandResult> answer;
        router.dispatch({command, {{"name", "n"}, {"secret", "s"}}, "main", OriginKind::TrustedRemote},
                        [&](const CommandResult& result) { answer = result; });
        // This tells "no answer came" from "the answer was a refusal", and it protects the
        // optional from being read while empty.
        ASSERT_TRUE(answer.has_value()) << command;
        EXPECT_FALSE(answer->ok) << command;
        EXPECT_EQ(answer->error, QString(command) + " not allowed for this page");
    }
}

// The secret is given and the name is not, so the error must point at the name. No keyring daemon
// is started for this case.
TEST(CredentialsAccessTest, ANameIsRequired) {
    QObject context;
    CommandRouter router;
    registerCredentialsFacility(router, &context);
    const CommandResult result = callCommand(router, "credentials|set", {{"secret", "s"}});
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains("missing required key name")) << result.error.toStdString();
}
