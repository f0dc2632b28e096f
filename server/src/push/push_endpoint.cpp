/*
 * Handles the HTTP side of opening a push channel, up to the point where the socket belongs to the
 * transport. The token read by tokenOf goes to admit, whose result leads either to open, with the
 * session, or to refuse, with the code. After open, the callbacks keep the hub in step with the
 * socket: attach, touch on each frame, detach on close.
 */
#include "push/push_endpoint.h"

#include "http/envelope.h"
#include "log/logger.h"

#include <restinio/uri_helpers.hpp>

namespace lumivale::server {

namespace {

constexpr std::uint16_t kTryAgainLater = 1013;

} // namespace

bool PushEndpoint::matches(const restinio::request_t& request) {
    const auto path = request.header().path();
    return request.header().method() == restinio::http_method_get() && (path == "/ws" || path == "/ws/");
}

// Has three outcomes: the token, an empty string when the parameter is absent, and nullopt when
// the query cannot be parsed. Only the last makes admit skip the token check.
std::optional<std::string> PushEndpoint::tokenOf(const restinio::request_t& request) {
    try {
        const auto params =
            restinio::parse_query<restinio::parse_query_traits::relaxed>(request.header().query());
        // Copied into a string because the value is a view that must not outlive the parsed
        // parameters.
        if (const auto token = params.get_param("Authorization"))
            return std::string(token->data(), token->size());
        return std::string();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

AuthResult PushEndpoint::admit(const restinio::request_t& request,
                               const std::optional<std::string>& token) const {
    const auto upgrade = request.header().opt_value_of(restinio::http_field::upgrade);
    // The whole header value is compared without regard to case, so "WebSocket" passes too.
    if (!upgrade || !restinio::impl::is_equal_caseless(*upgrade, "websocket"))
        return {ResultCode::PARAM_ERR, {}};
    if (!token)
        return {};
    return m_checkToken(*token);
}

// Hands the native socket to the transport together with the request's target and header fields.
// The callbacks run later, so the token, session and address are captured by value, while the
// endpoint is captured as a bare pointer and must outlive the sockets it opened.
void PushEndpoint::open(int native, bool v6, const restinio::request_t& request, std::string token,
                        const Session& session, const std::string& address) {
    PushUpgrade upgrade{std::string(request.header().request_target()), {}};
    request.header().for_each_field(
        [&upgrade](const auto& field) { upgrade.fields.emplace_back(field.name(), field.value()); });
    m_transport.adopt(native, v6, std::move(upgrade),
                      {
                          // Attached before the 101 goes out; a sign-out that ran before the attach is caught
                          // by checking the token again once attached.
                          .onAdopted =
                              [this, token = std::move(token), session,
                               address](const std::shared_ptr<PushSocket>& socket) {
                                  // The caps were checked before the upgrade; a race past them ends here
                                  // ("try again later").
                                  if (!m_hub.attach(socket, session, address)) {
                                      // The hub did not take this socket, so the second token
                                      // check is skipped.
                                      socket->closeWith(kTryAgainLater);
                                      return;
                                  }
                                  // The session may have ended between admit and attach, when the
                                  // hub did not yet know this socket. The code of the second check
                                  // is passed on to the hub.
                                  if (const auto again = m_checkToken(token); !again.ok())
                                      m_hub.endSessions({session.id}, again.code);
                              },
                          .onFrame = [this](PushSocket::Id id) { m_hub.touch(id); },
                          .onClosed = [this](PushSocket::Id id) { m_hub.detach(id); },
                      });
}

bool PushEndpoint::originAllowed(const restinio::request_t& request) const {
    // Native clients send no Origin; a page may open the channel only from an allowed origin.
    const auto origin = request.header().opt_value_of(restinio::http_field::origin);
    return !origin || m_origins.allows(*origin);
}

// Busy becomes 429, a permission error 403, a bad parameter 400, and every other code 401. The
// numeric status is returned so the caller can log what was sent.
int PushEndpoint::refuse(const restinio::request_handle_t& request, const AuthResult& result) {
    const auto status = result.code == ResultCode::BUSY_ERR         ? restinio::status_too_many_requests()
                        : result.code == ResultCode::PERMISSION_ERR ? restinio::status_forbidden()
                        : result.code == ResultCode::PARAM_ERR      ? restinio::status_bad_request()
                                                                    : restinio::status_unauthorized();
    const auto answer = failure(result.code, {}, status);
    request->create_response(answer.status)
        .append_header(restinio::http_field::content_type, answer.contentType)
        .connection_close()
        .set_body(answer.body)
        .done();
    return answer.status.status_code().raw_code();
}

void PushEndpoint::logAnswer(int status, std::chrono::steady_clock::time_point started) {
    // A floating-point duration keeps fractions of a millisecond, so 1,500 microseconds is logged
    // as 1.5 ms.
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - started;
    // The path is fixed text, not the request's target, which keeps the token in the query out of
    // the log.
    logging::info("GET /ws/ {} {:.1f} ms", status, took.count());
}

} // namespace lumivale::server
