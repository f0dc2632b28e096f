// GET /api/res/system/constant: the upload kinds and message limits the client loads at start, and
// the same values the service itself enforces.
#include "res/system_constants.h"
#include "support/server_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace lumivale::server;
using namespace lumivale::test;

namespace {

// All tests in the suite share one server process. That works because they only send GET requests,
// so no test can change what the next one sees.
class SystemConstantTest : public ::testing::Test {
protected:
    // The directory has to exist before the server, whose data and log paths lie inside it.
    static void SetUpTestSuite() {
        s_dir = std::make_unique<TempDir>();
        s_server = std::make_unique<ServerProcess>(s_dir->path() / "data", s_dir->path() / "server.log");
    }
    // Reverse order of the set-up: the server goes first, while the directory it was given still
    // exists.
    static void TearDownTestSuite() {
        s_server.reset();
        s_dir.reset();
    }

    // Asks the server anew on each call and checks the common envelope before handing out its
    // data. The checks are EXPECT rather than ASSERT because ASSERT needs a function returning
    // void.
    static nlohmann::json constants() {
        const auto response = s_server->client().get("/api/res/system/constant");
        EXPECT_EQ(response.status, 200);
        const auto json = response.json();
        EXPECT_EQ(json["code"], 20000);
        EXPECT_EQ(json["message"], "操作成功");
        return json["data"];
    }

    static inline std::unique_ptr<TempDir> s_dir;
    static inline std::unique_ptr<ServerProcess> s_server;
};

TEST_F(SystemConstantTest, UploadKindsMatchTheClientDefaults) {
    // The sizes are whole multiples of 1024 * 1024: 3145728 is 3 of them, 52428800 is 50.
    const auto expected = nlohmann::json::parse(R"({
        "image": {"type": "image", "path": "image/", "code": 0, "timeOut": 12000, "fileSize": 3145728,
                  "fileType": "image/*"},
        "file":  {"type": "file", "path": "file/", "code": 2, "timeOut": 12000, "fileSize": 52428800,
                  "fileType": "!image/*;!video/*"},
        "video": {"type": "video", "path": "video/", "code": 1, "timeOut": 12000, "fileSize": 20971520,
                  "fileType": "video/*;"},
        "audio": {"type": "audio", "path": "audio/", "code": 4, "timeOut": 12000, "fileSize": 10485760,
                  "fileType": "audio/mp3;audio/x-mpeg;audio/mpeg;audio/webm;audio/wav;video/webm;"},
        "font":  {"type": "font", "path": "font/", "code": 3, "timeOut": 12000, "fileSize": 12582912,
                  "fileType": "font/*"}
    })");

    // Compares whole JSON values, so an added kind or field fails as well as a changed one; key
    // order does not matter.
    EXPECT_EQ(constants()["ossInfo"], expected);
}

TEST_F(SystemConstantTest, MessageLimitsAreKeyedByMessageType) {
    const auto expected = nlohmann::json::parse(R"({
        "1": {"maxLength": 2048}, "3": {"maxLength": 2048}, "6": {"maxLength": 2048}, "4": {"maxLength": 2048},
        "8": {"maxLength": 10240}, "9": {"maxLength": 8192}, "13": {"maxLength": 4096}
    })");

    EXPECT_EQ(constants()["msgInfo"], expected);
}

TEST_F(SystemConstantTest, EnforcementReadsTheServedValues) {
    // Kept in a named variable because items() refers to the JSON it iterates and a temporary
    // could be gone before the loop body runs.
    const auto served = constants();

    for (const auto& [kind, info] : served["ossInfo"].items()) {
        // Looked up by direct call in the test process, then compared with what came over HTTP.
        const auto* enforced = SystemConstants::findUploadKind(kind);
        ASSERT_NE(enforced, nullptr) << kind;
        EXPECT_EQ(enforced->fileSize, info["fileSize"].get<std::uint64_t>()) << kind;
        EXPECT_EQ(enforced->path, info["path"].get<std::string>()) << kind;
    }
    EXPECT_EQ(SystemConstants::findUploadKind("avatar"), nullptr);

    // JSON object keys are strings, so "13" is turned back into the number 13 before the cast to
    // the enum.
    for (const auto& [type, info] : served["msgInfo"].items())
        EXPECT_EQ(SystemConstants::maxMessageLength(static_cast<MessageType>(std::stoi(type))),
                  info["maxLength"].get<std::size_t>())
            << type;
    // A type without a limit answers nullopt, which is distinct from a limit of zero.
    EXPECT_EQ(SystemConstants::maxMessageLength(MessageType::SOUND), std::nullopt);
}

} // namespace
