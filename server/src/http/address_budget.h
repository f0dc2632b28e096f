#pragma once

#include <restinio/connection_state_listener.hpp>
#include <restinio/ip_blocker.hpp>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace lumivale::server {

// HTTP connections in all and per client address: past either cap a new one is closed at accept, so
// one address cannot take the connection budget from the others. Both RESTinio's IP blocker and its
// connection state listener; upgraded push sockets leave through `released`. It stands in for
// RESTinio's own connection limiter, which never gives back the slot of a connection the blocker
// refuses (0.6.16), so refused connects would shrink the budget for everyone.
class AddressBudget {
public:
    AddressBudget(std::size_t total, std::size_t perAddress)
        : m_total(total)
        , m_perAddress(perAddress) {}

    restinio::ip_blocker::inspection_result_t
    inspect(const restinio::ip_blocker::incoming_info_t& info) noexcept;
    void state_changed(const restinio::connection_state::notice_t& notice) noexcept;
    void released(std::uint64_t connectionId) noexcept;

    std::size_t openFrom(const std::string& address) const;

private:
    void forget(std::uint64_t connectionId);

    const std::size_t m_total;
    const std::size_t m_perAddress;
    std::size_t m_open = 0;
    mutable std::mutex m_mutex;
    std::unordered_map<std::uint64_t, std::string> m_byConnection;
    std::unordered_map<std::string, std::size_t> m_byAddress;
    // Let in by `inspect` and already counted, but not yet reported accepted.
    std::unordered_map<std::string, std::size_t> m_admitted;
};

} // namespace lumivale::server
