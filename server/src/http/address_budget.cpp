/*
 * Counts open connections in total and per address, and refuses new ones at the caps. A slot is
 * taken by address in inspect, tied to a connection id by the accepted notice, and given back by
 * that id. All counters share one mutex and change together.
 */
#include "http/address_budget.h"

namespace lumivale::server {

restinio::ip_blocker::inspection_result_t
AddressBudget::inspect(const restinio::ip_blocker::incoming_info_t& info) noexcept {
    try {
        const auto address = info.remote_endpoint().address().to_string();
        // Counted here, in the same step as the check: the accepted notice comes later, and a burst
        // of connects would otherwise all pass the cap before the first is counted.
        const std::scoped_lock lock(m_mutex);
        // Tested before the address is looked up, so a refusal for the total adds no map entry.
        if (m_open >= m_total)
            return restinio::ip_blocker::deny();
        auto& open = m_byAddress[address];
        if (open >= m_perAddress)
            return restinio::ip_blocker::deny();
        ++open;
        ++m_open;
        ++m_admitted[address];
        return restinio::ip_blocker::allow();
    } catch (...) {
        // An address that can't be read or counted is refused, since no exception may leave a
        // noexcept function.
        return restinio::ip_blocker::deny();
    }
}

void AddressBudget::state_changed(const restinio::connection_state::notice_t& notice) noexcept {
    try {
        const auto id = notice.connection_id();
        restinio::visit(
            [&](const auto& cause) {
                using Cause = std::decay_t<decltype(cause)>;
                if constexpr (std::is_same_v<Cause, restinio::connection_state::accepted_t>) {
                    auto address = notice.remote_endpoint().address().to_string();
                    const std::scoped_lock lock(m_mutex);
                    // A repeated notice for the same id stops here and isn't counted twice.
                    if (!m_byConnection.emplace(id, address).second)
                        return;
                    // The slot was already counted in inspect, so this uses up one admission
                    // instead of counting again. Without an admission to use, the connection is
                    // counted now.
                    if (const auto admitted = m_admitted.find(address); admitted != m_admitted.end()) {
                        if (--admitted->second == 0)
                            m_admitted.erase(admitted);
                    } else {
                        ++m_byAddress[address];
                        ++m_open;
                    }
                } else {
                    // Causes other than acceptance give the slot back.
                    forget(id);
                }
            },
            notice.cause());
    } catch (...) {
        // Out of memory: the address keeps one slot too many until it reconnects.
    }
}

void AddressBudget::released(std::uint64_t connectionId) noexcept {
    try {
        forget(connectionId);
    } catch (...) {
    }
}

// Includes connections admitted but not yet reported accepted.
std::size_t AddressBudget::openFrom(const std::string& address) const {
    const std::scoped_lock lock(m_mutex);
    const auto found = m_byAddress.find(address);
    return found == m_byAddress.end() ? 0 : found->second;
}

// An unknown id returns before the counters are touched, so releasing twice frees one slot and the
// unsigned total can't wrap.
void AddressBudget::forget(std::uint64_t connectionId) {
    const std::scoped_lock lock(m_mutex);
    const auto found = m_byConnection.find(connectionId);
    if (found == m_byConnection.end())
        return;
    // The decrement is part of the condition: 3 becomes 2 and stays, 1 becomes 0 and the entry
    // goes, so idle addresses take no memory.
    if (const auto address = m_byAddress.find(found->second);
        address != m_byAddress.end() && --address->second == 0)
        m_byAddress.erase(address);
    --m_open;
    m_byConnection.erase(found);
}

} // namespace lumivale::server
