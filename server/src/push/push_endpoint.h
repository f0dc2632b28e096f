#pragma once

#include "push/push_hub.h"
#include "session/session.h"

#include <restinio/all.hpp>
#include <restinio/request_handler.hpp>
#include <restinio/websocket/websocket.hpp>

#include <chrono>
#include <string_view>
#include <utility>

namespace lumivale::server {

// `/ws/?Authorization=<token>`: the push channel. The token is checked before the upgrade, so a bad
// one gets an HTTP answer with the refusing code and never a socket.
class PushEndpoint {
public:
    PushEndpoint(TokenCheck checkToken, PushHub& hub)
        : m_checkToken(std::move(checkToken))
        , m_hub(hub) {}

    static bool matches(const restinio::request_t& request);

    // Traits: the server's own, which the upgrade needs to take over the connection.
    template <class Traits>
    restinio::request_handling_status_t handle(const restinio::request_handle_t& request) {
        const auto started = std::chrono::steady_clock::now();
        const auto admitted = admit(*request);
        if (!admitted.ok()) {
            logAnswer(refuse(request, admitted), started);
            return restinio::request_accepted();
        }
        namespace ws = restinio::websocket::basic;
        auto socket = ws::upgrade<Traits>(
            *request, ws::activation_t::delayed,
            [this](ws::ws_handle_t handle, ws::message_handle_t message) { onMessage(handle, *message); });
        m_hub.attach(socket, admitted.session);
        activate(*socket);
        // The 101 went out before the attach: a sign-out in between would have missed this connection.
        if (const auto again = admit(*request); !again.ok())
            m_hub.endSessions({admitted.session.id}, again.code);
        logAnswer(101, started);
        return restinio::request_accepted();
    }

private:
    AuthResult admit(const restinio::request_t& request) const;
    // Answers the HTTP status sent.
    static int refuse(const restinio::request_handle_t& request, const AuthResult& result);
    // The same access line as every other answer: path and status, never the query with its token.
    static void logAnswer(int status, std::chrono::steady_clock::time_point started);
    void onMessage(const restinio::websocket::basic::ws_handle_t& handle,
                   const restinio::websocket::basic::message_t& message);

    TokenCheck m_checkToken;
    PushHub& m_hub;
};

} // namespace lumivale::server
