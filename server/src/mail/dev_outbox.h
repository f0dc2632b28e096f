#pragma once

#include "mail/code_sender.h"

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace lumivale::server {

// Development only: keeps the latest codes so tests and developers can read them back
// (GET /dev/outbox), and passes each on to the next sender.
class DevOutbox : public CodeSender {
public:
    static constexpr std::size_t kCapacity = 1000;

    explicit DevOutbox(std::unique_ptr<CodeSender> next)
        : m_next(std::move(next)) {}

    void send(const CodeMessage& message) override;
    // Oldest first; the address compared without regard to case.
    std::vector<CodeMessage> sentTo(const std::string& address) const;

private:
    std::unique_ptr<CodeSender> m_next;
    mutable std::mutex m_mutex;
    std::deque<CodeMessage> m_messages;
};

} // namespace lumivale::server
