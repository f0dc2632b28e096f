#pragma once

#include "http/address_budget.h"
#include "http/cors_policy.h"
#include "push/push_hub.h"
#include "push/push_socket.h"
#include "session/session.h"

#include <restinio/all.hpp>
#include <restinio/request_handler.hpp>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace lumivale::server {

// `/ws/?Authorization=<token>`: the push channel. The token is checked before the upgrade, so a bad
// one gets an HTTP answer with the refusing code and never a socket. Upgraded sockets leave the HTTP
// layer (and its connection budget) for the push transport.
class PushEndpoint {
public:
    PushEndpoint(TokenCheck checkToken, PushHub& hub, PushTransport& transport, const CorsPolicy& origins,
                 AddressBudget& addresses)
        : m_checkToken(std::move(checkToken))
        , m_hub(hub)
        , m_transport(transport)
        , m_origins(origins)
        , m_addresses(addresses) {}

    static bool matches(const restinio::request_t& request);

    // Traits: the server's own, which taking the connection over needs.
    template <class Traits>
    restinio::request_handling_status_t handle(const restinio::request_handle_t& request) {
        const auto started = std::chrono::steady_clock::now();
        const auto token = tokenOf(*request);
        const auto admitted =
            originAllowed(*request) ? admit(*request, token) : AuthResult{ResultCode::PERMISSION_ERR, {}};
        if (!admitted.ok()) {
            logAnswer(refuse(request, admitted), started);
            return restinio::request_accepted();
        }
        const auto address = request->remote_endpoint().address().to_string();
        if (!m_hub.admits(admitted.session, address)) {
            logAnswer(refuse(request, {ResultCode::BUSY_ERR, {}}), started);
            return restinio::request_accepted();
        }
        auto connection = std::move(restinio::impl::access_req_connection(*request));
        auto internals =
            dynamic_cast<restinio::impl::connection_t<Traits>&>(*connection).move_upgrade_internals();
        m_addresses.released(request->connection_id());
        asio::error_code error;
        const bool v6 = internals.m_socket.local_endpoint(error).address().is_v6();
        const auto native = internals.m_socket.release(error);
        if (error)
            return restinio::request_accepted(); // the socket is gone already
        open(native, v6, *request, token.value_or(""), admitted.session, address);
        logAnswer(101, started);
        return restinio::request_accepted();
    }

private:
    static std::optional<std::string> tokenOf(const restinio::request_t& request);
    bool originAllowed(const restinio::request_t& request) const;
    AuthResult admit(const restinio::request_t& request, const std::optional<std::string>& token) const;
    void open(int native, bool v6, const restinio::request_t& request, std::string token,
              const Session& session, const std::string& address);
    // Answers the HTTP status sent.
    static int refuse(const restinio::request_handle_t& request, const AuthResult& result);
    // The same access line as every other answer: path and status, never the query with its token.
    static void logAnswer(int status, std::chrono::steady_clock::time_point started);

    TokenCheck m_checkToken;
    PushHub& m_hub;
    PushTransport& m_transport;
    const CorsPolicy& m_origins;
    AddressBudget& m_addresses;
};

} // namespace lumivale::server
