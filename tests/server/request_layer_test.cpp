// The request layer as every handler meets it: envelopes, typed body fields, body limits, unknown
// routes and handler failures, over real HTTP against an in-process service with a probe route table.
#include "http/envelope.h"
#include "support/in_process_server.h"
#include "support/tcp_connection.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace lumivale::server;
using namespace lumivale::test;

namespace {

// Twice the route limit leaves a band between the two. A body of kJsonBodyLimit + 1 still gets
// through the transport and can be answered with 413, while one over this limit loses its
// connection.
constexpr std::size_t kTransportLimit = 2 * kJsonBodyLimit;

// Reads its input the way the service's handlers do and answers what it understood.
RouteTable probeRoutes() {
    return {
        {restinio::http_method_post(), "/profile/:id",
         [](const Request& request) {
             // The handler catches nothing: a bad body or field has to become a parameter error
             // without its help, which is what BadBodyTest checks. Fields are read in the order
             // name, age, subscribed.
             const auto body = request.jsonBody();
             const auto name = body.required<std::string>("name");
             const auto age = body.required<std::int64_t>("age");
             // A missing value is allowed and answered as false, but a value of the wrong type is
             // still an error.
             const auto subscribed = body.optional<bool>("subscribed");
             return success({{"id", request.pathParam("id")},
                             {"name", name},
                             {"age", age},
                             {"subscribed", subscribed.value_or(false)},
                             {"lang", request.query("lang").value_or("")},
                             {"agent", request.header("User-Agent").value_or("")}});
         }},
        {restinio::http_method_get(), "/fault",
         [](const Request&) -> Response { throw std::runtime_error("disk on fire at /var/secret"); }},
    };
}

class RequestLayerTest : public ::testing::Test {
protected:
    HttpClient client() const { return m_server.client(); }

    // Must stay declared before m_server: members are built in order, the server's initializer
    // uses this path, and the directory is then destroyed after the server.
    TempDir m_dir;
    InProcessServer m_server{m_dir.path() / "data",
                             [](ServerConfig& config) { config.limits.maxRequestBytes = kTransportLimit; },
                             {{"/api/probe", probeRoutes()}}};
};

// A profile body padded with spaces to exactly `size` bytes.
std::string profileBodyOfSize(std::size_t size) {
    std::string body = R"({"name":"x","age":1})";
    // The spaces go right after the opening brace, where JSON ignores them, so the body stays
    // valid. The unpadded body is 20 bytes, so a size of 25 inserts 5 spaces; a size below 20
    // would wrap the unsigned subtraction.
    body.insert(1, size - body.size(), ' ');
    return body;
}

// Checks the HTTP status and the envelope code separately, since many parameter errors travel with
// status 200. The data key must be present even when its value is null; a missing code or message
// makes at() throw and fails the test.
void expectEnvelope(const HttpResponse& response, int status, int code) {
    EXPECT_EQ(response.status, status);
    EXPECT_EQ(response.header("Content-Type"), "application/json; charset=utf-8");
    const auto json = response.json();
    EXPECT_EQ(json.at("code"), code);
    EXPECT_TRUE(json.at("message").is_string());
    EXPECT_TRUE(json.contains("data"));
}

TEST_F(RequestLayerTest, ReadsFieldsPathQueryAndHeadersIntoSuccessEnvelope) {
    // The same character decodes differently by place: '+' stays a plus in the path but becomes a
    // space in the query. So a%40b+c is read as "a@b+c" and zh%2DCN+%E4%BD%A0 as "zh-CN 你". The
    // parameter x is one the handler never asks for.
    const auto response = client().postJson("/api/probe/profile/a%40b+c?x=1&lang=zh%2DCN+%E4%BD%A0",
                                            R"({"name":"李雷","age":30})", {{"User-Agent", "probe/1.0"}});

    expectEnvelope(response, 200, 20000);
    const auto json = response.json();
    EXPECT_EQ(json["message"], "操作成功");
    // Compares the whole object, so an extra field fails too. The body leaves out subscribed,
    // hence false.
    EXPECT_EQ(json["data"], (nlohmann::json{{"id", "a@b+c"},
                                            {"name", "李雷"},
                                            {"age", 30},
                                            {"subscribed", false},
                                            {"lang", "zh-CN 你"},
                                            {"agent", "probe/1.0"}}));
}

struct BadBody {
    std::string name;
    std::string body;
    std::string messagePart;
};

// The inherited server isn't static, so each case runs against a fresh one.
class BadBodyTest : public RequestLayerTest, public ::testing::WithParamInterface<BadBody> {};

TEST_P(BadBodyTest, AnswersParamErrNamingTheProblem) {
    const auto response = client().postJson("/api/probe/profile/1", GetParam().body);

    expectEnvelope(response, 200, 40003);
    const auto json = response.json();
    EXPECT_NE(json["message"].get<std::string>().find(GetParam().messagePart), std::string::npos)
        << json["message"];
    EXPECT_TRUE(json["data"].is_null());
}

// The overflow case is 2^64 - 1, which doesn't fit std::int64_t and must be refused rather than
// wrap to -1. DeepNesting is valid JSON in a field the handler never reads, so the depth limit
// covers the whole body. The unterminated case must report depth, not bad syntax, so nesting has
// to be noticed before the missing end. The name generator may return only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Bodies, BadBodyTest,
    ::testing::Values(
        BadBody{"Truncated", R"({"name": "x", )", "不是合法的 JSON"}, BadBody{"Empty", "", "请求体为空"},
        BadBody{"Array", "[1, 2]", "应为 JSON 对象"}, BadBody{"String", R"("name")", "应为 JSON 对象"},
        BadBody{"InvalidUtf8", "{\"name\":\"\xff\",\"age\":1}", "不是合法的 JSON"},
        BadBody{"MissingField", R"({"age":1})", "缺少参数 name"},
        BadBody{"NullField", R"({"name":null,"age":1})", "缺少参数 name"},
        BadBody{"NumberForString", R"({"name":5,"age":1})", "参数 name 应为字符串"},
        BadBody{"StringForInteger", R"({"name":"x","age":"30"})", "参数 age 应为整数"},
        BadBody{"FractionForInteger", R"({"name":"x","age":1.5})", "参数 age 应为整数"},
        BadBody{"IntegerOverflow", R"({"name":"x","age":18446744073709551615})", "参数 age 应为整数"},
        BadBody{"StringForBoolean", R"({"name":"x","age":1,"subscribed":"yes"})",
                "参数 subscribed 应为布尔值"},
        BadBody{"DeepNesting",
                R"({"name":"x","age":1,"extra":)" + std::string(100, '[') + std::string(100, ']') + "}",
                "嵌套超过"},
        BadBody{"UnterminatedDeepNesting", std::string(500000, '['), "嵌套超过"}),
    [](const auto& info) { return info.param.name; });

TEST_F(RequestLayerTest, ParseErrorsDoNotEchoTheBody) {
    // The value lacks quotes, so parsing fails right at it, the spot where a parser's own message
    // would quote the input.
    const auto response = client().postJson("/api/probe/profile/1", R"({"name":"x","password": hunter2})");

    expectEnvelope(response, 200, 40003);
    EXPECT_EQ(response.body.find("hunter2"), std::string::npos) << response.body;
}

struct BadTarget {
    std::string name;
    std::string target;
    int status;
    std::string message;
};

class BadTargetTest : public RequestLayerTest, public ::testing::WithParamInterface<BadTarget> {};

TEST_P(BadTargetTest, AnswersParamErrEnvelope) {
    // The body is valid in each case, which leaves only the target to object to.
    const auto response = client().postJson(GetParam().target, R"({"name":"x","age":1})");

    // The code is the same for all targets but the status is not: a bad escape in the query gets
    // 200 like other parameter errors, one in the path gets 400.
    expectEnvelope(response, GetParam().status, 40003);
    EXPECT_EQ(response.json()["message"], GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, BadTargetTest,
    ::testing::Values(BadTarget{"BadQueryEscape", "/api/probe/profile/1?lang=%ZZ", 200, "查询字符串格式错误"},
                      BadTarget{"TruncatedPathEscape", "/api/probe/profile/a%4", 400, "请求路径格式错误"},
                      BadTarget{"BadPathHex", "/api/probe/profile/%G0", 400, "请求路径格式错误"}),
    [](const auto& info) { return info.param.name; });

TEST_F(RequestLayerTest, BodyAtTheRouteLimitIsRead) {
    const auto response = client().postJson("/api/probe/profile/1", profileBodyOfSize(kJsonBodyLimit));

    expectEnvelope(response, 200, 20000);
}

// One byte past the size accepted in the test above, so together they fix the limit as inclusive.
TEST_F(RequestLayerTest, BodyOverTheRouteLimitIs413Envelope) {
    const auto response = client().postJson("/api/probe/profile/1", profileBodyOfSize(kJsonBodyLimit + 1));

    expectEnvelope(response, 413, 40003);
    EXPECT_EQ(response.json()["message"], "请求体过大，上限为 1 MiB");
}

TEST_F(RequestLayerTest, BodyOverTheTransportLimitDropsOnlyThatConnection) {
    // No envelope comes back here, because the connection ends before a response and the client
    // throws.
    EXPECT_THROW(client().postJson("/api/probe/profile/1", profileBodyOfSize(kTransportLimit + 1)),
                 TransportError);

    // A normal answer afterwards shows that the service itself survived the dropped connection.
    expectEnvelope(client().get("/api/res/system/constant"), 200, 20000);
}

TEST_F(RequestLayerTest, HandlerFailureIs500WithoutItsDetails) {
    const auto response = client().get("/api/probe/fault");

    expectEnvelope(response, 500, 40005);
    EXPECT_EQ(response.json()["message"], "操作错误，请重试！");
    // The exception text names this path, so finding it would mean the handler's message had
    // leaked into the answer.
    EXPECT_EQ(response.body.find("/var/secret"), std::string::npos);
}

struct UnknownRoute {
    std::string name;
    std::string method;
    std::string target;
    std::string messagePart;
};

class UnknownRouteTest : public RequestLayerTest, public ::testing::WithParamInterface<UnknownRoute> {};

TEST_P(UnknownRouteTest, Answers404EnvelopeNamingIt) {
    const auto response = client().request(GetParam().method, GetParam().target);

    expectEnvelope(response, 404, 20003);
    // Compares the whole message, so the query must be left out: for the first case "?token=t" may
    // not follow the path.
    EXPECT_EQ(response.json()["message"], "接口不存在：" + GetParam().messagePart);
}

// The last case shows that :id doesn't match an empty segment, so the request finds no route
// instead of reaching the handler with an empty id.
INSTANTIATE_TEST_SUITE_P(Routes, UnknownRouteTest,
                         ::testing::Values(UnknownRoute{"UnknownPath", "GET", "/api/nothing/here?token=t",
                                                        "GET /api/nothing/here"},
                                           UnknownRoute{"OutsideApi", "GET", "/nothing", "GET /nothing"},
                                           UnknownRoute{"MissingPathParam", "POST", "/api/probe/profile/",
                                                        "POST /api/probe/profile/"}),
                         [](const auto& info) { return info.param.name; });

} // namespace
