/*
 * Keeps recent messages in memory under a mutex, dropping the oldest beyond the capacity, and then
 * forwards each one.
 */
#include "mail/dev_outbox.h"

#include <strings.h>

namespace lumivale::server {

void DevOutbox::send(const CodeMessage& message) {
    {
        const std::scoped_lock lock(m_mutex);
        m_messages.push_back(message);
        if (m_messages.size() > kCapacity)
            m_messages.pop_front();
    }
    // Called after the lock is released, so a slow sender does not hold up sentTo.
    m_next->send(message);
}

std::vector<CodeMessage> DevOutbox::sentTo(const std::string& address) const {
    const std::scoped_lock lock(m_mutex);
    std::vector<CodeMessage> found;
    for (const auto& message : m_messages)
        if (strcasecmp(message.address.c_str(), address.c_str()) == 0)
            found.push_back(message);
    return found;
}

} // namespace lumivale::server
