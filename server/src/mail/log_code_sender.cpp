#include "mail/log_code_sender.h"

#include "log/logger.h"

namespace lumivale::server {

namespace {

// Enough of the address to tell requests apart in the log, not enough to collect addresses from it.
std::string masked(const std::string& address) {
    const auto at = address.find('@');
    const auto visible = std::min<std::size_t>(2, at == std::string::npos ? address.size() / 4 : at);
    const auto tail = at == std::string::npos
                          ? address.substr(address.size() - std::min<std::size_t>(2, address.size()))
                          : address.substr(at);
    return address.substr(0, visible) + "***" + tail;
}

} // namespace

void LogCodeSender::send(const CodeMessage& message) {
    const auto channel = message.channel == CodeChannel::EMAIL ? "e-mail" : "phone";
    if (m_revealCodes)
        logging::info("{} code for {} to {}: {}", message.purpose, channel, message.address, message.code);
    else
        logging::info("{} code sent by {} to {}", message.purpose, channel, masked(message.address));
}

} // namespace lumivale::server
