#include "push/push_endpoint.h"

#include "http/envelope.h"
#include "log/logger.h"

#include <restinio/uri_helpers.hpp>

namespace lumivale::server {

namespace ws = restinio::websocket::basic;

bool PushEndpoint::matches(const restinio::request_t& request) {
    const auto path = request.header().path();
    return request.header().method() == restinio::http_method_get() && (path == "/ws" || path == "/ws/");
}

AuthResult PushEndpoint::admit(const restinio::request_t& request) const {
    const auto upgrade = request.header().opt_value_of(restinio::http_field::upgrade);
    if (!upgrade || !restinio::impl::is_equal_caseless(*upgrade, "websocket"))
        return {ResultCode::PARAM_ERR, {}};
    try {
        const auto params =
            restinio::parse_query<restinio::parse_query_traits::relaxed>(request.header().query());
        const auto token = params.get_param("Authorization");
        return m_checkToken(token ? std::string_view(token->data(), token->size()) : "");
    } catch (const std::exception&) {
        return {};
    }
}

int PushEndpoint::refuse(const restinio::request_handle_t& request, const AuthResult& result) {
    const auto status = result.code == ResultCode::PARAM_ERR ? restinio::status_bad_request()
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
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - started;
    logging::info("GET /ws/ {} {:.1f} ms", status, took.count());
}

void PushEndpoint::onMessage(const ws::ws_handle_t& handle, const ws::message_t& message) {
    const auto id = handle->connection_id();
    switch (message.opcode()) {
    case ws::opcode_t::connection_close_frame:
        // The library has answered the close (or the socket failed); only our books are left.
        m_hub.detach(id);
        return;
    case ws::opcode_t::ping_frame:
        handle->send_message(ws::final_frame, ws::opcode_t::pong_frame, message.payload());
        m_hub.touch(id);
        return;
    default:
        // Any frame, the heartbeat {"type":2,"data":null} included, shows the client is alive.
        m_hub.touch(id);
    }
}

} // namespace lumivale::server
