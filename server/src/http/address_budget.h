#pragma once

#include <restinio/connection_state_listener.hpp>
#include <restinio/ip_blocker.hpp>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace lumivale::server {

// HTTP connections per client address: past the cap a new one is closed at accept, so one address
// cannot take the connection budget from the others. Both RESTinio's IP blocker and its connection
// state listener; upgraded push sockets leave through `released`.
class AddressBudget {
public:
    explicit AddressBudget(std::size_t perAddress)
        : m_perAddress(perAddress) {}

    restinio::ip_blocker::inspection_result_t
    inspect(const restinio::ip_blocker::incoming_info_t& info) noexcept;
    void state_changed(const restinio::connection_state::notice_t& notice) noexcept;
    void released(std::uint64_t connectionId) noexcept;

    std::size_t openFrom(const std::string& address) const;

private:
    void forget(std::uint64_t connectionId);

    const std::size_t m_perAddress;
    mutable std::mutex m_mutex;
    std::unordered_map<std::uint64_t, std::string> m_byConnection;
    std::unordered_map<std::string, std::size_t> m_byAddress;
};

} // namespace lumivale::server
