/*
 * Runs WebSocket connections over Boost.Beast on a small pool of threads sharing one io_context.
 * adopt() wraps a native socket and posts its start; once the handshake is accepted, a read loop
 * reports incoming frames and pump() writes the queue one frame at a time. Each socket's state is
 * touched only on its strand, so it needs no mutex. Errors and kills end in finish(), and stop()
 * kills what is still open before joining the threads.
 */
#include "push/push_socket.h"

#include "log/logger.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/websocket.hpp>

#include <atomic>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace lumivale::server {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using Tcp = asio::ip::tcp;

// Shared by all transports in the process, so ids stay unique across them.
std::atomic<PushSocket::Id> g_nextId{1};

// Must be owned by a shared_ptr: pending operations capture shared_from_this() and keep the socket
// alive until their handlers have run.
class BeastPushSocket final : public PushSocket, public std::enable_shared_from_this<BeastPushSocket> {
public:
    // Only configures the stream. shared_from_this() does not work in a constructor, so the
    // asynchronous part waits for start().
    BeastPushSocket(asio::io_context& context, int nativeSocket, bool v6, const PushPolicy& limits,
                    PushTransport::Handlers handlers)
        : m_id(g_nextId++)
        , m_ws(asio::make_strand(context))
        , m_handlers(std::move(handlers)) {
        beast::get_lowest_layer(m_ws).assign(v6 ? Tcp::v6() : Tcp::v4(), nativeSocket);
        m_ws.read_message_max(limits.maxMessageBytes);
        // Each queued text goes out as a single WebSocket frame.
        m_ws.auto_fragment(false);
        websocket::stream_base::timeout timeouts{};
        timeouts.handshake_timeout = limits.handshakeTimeout;
        // Silence is the hub's to judge (heartbeats), not the socket's.
        timeouts.idle_timeout = websocket::stream_base::none();
        timeouts.keep_alive_pings = false;
        m_ws.set_option(timeouts);
        // Captures plain this because the stream owning the callback is itself a member; a
        // shared_ptr here would form a cycle and the socket would never be freed.
        m_ws.control_callback([this](websocket::frame_type kind, beast::string_view) {
            notifyFrame();
            // The peer is leaving: it is gone for the hub now, not once the closing handshake ends.
            if (kind == websocket::frame_type::close)
                notifyClosed();
        });
    }

    Id id() const override { return m_id; }

    void start(PushUpgrade upgrade) {
        // The adopted handler runs before the handshake, so frames it sends are queued and leave
        // only after m_open is set.
        onStrand([self = shared_from_this(), upgrade = std::move(upgrade)]() mutable {
            if (self->m_handlers.onAdopted)
                self->m_handlers.onAdopted(self);
            if (self->m_finished)
                return;
            auto& request = self->m_upgrade;
            request.method(beast::http::verb::get);
            request.target(upgrade.target);
            request.version(11);
            // insert() keeps repeated header names as separate fields, where set() would replace
            // the earlier one.
            for (auto& [name, value] : upgrade.fields)
                request.insert(name, value);
            self->m_ws.async_accept(request, [self](beast::error_code error) {
                if (error) {
                    self->finish();
                    return;
                }
                self->m_open = true;
                self->read();
                self->pump();
            });
        });
    }

    void send(std::string text, std::function<void()> onWritten) override {
        onStrand(
            [self = shared_from_this(), text = std::move(text), onWritten = std::move(onWritten)]() mutable {
                // Reports a frame that can no longer be sent as done, so a caller counting queued
                // bytes gets them back.
                if (self->m_finished) {
                    if (onWritten)
                        onWritten();
                    return;
                }
                self->m_queue.push_back({std::move(text), std::move(onWritten)});
                self->pump();
            });
    }

    void closeWith(std::uint16_t code) override {
        onStrand([self = shared_from_this(), code] {
            // The first code wins: after closeWith(1000), a later call with another code changes
            // nothing.
            if (!self->m_closeCode)
                self->m_closeCode = code;
            self->pump();
        });
    }

    void kill() override {
        onStrand([self = shared_from_this()] { self->finish(); });
    }

private:
    struct Outgoing {
        std::string text;
        std::function<void()> onWritten;
    };

    // Posts rather than dispatches, so a task never runs inside the call, even when made on the
    // strand. Callers may therefore hold their own lock, and tasks run in the order posted.
    template <class Task> void onStrand(Task&& task) {
        asio::post(m_ws.get_executor(), std::forward<Task>(task));
    }

    void notifyFrame() {
        if (m_handlers.onFrame)
            m_handlers.onFrame(m_id);
    }

    void read() {
        // Exactly one read is pending at a time; its handler starts the next.
        m_ws.async_read(m_input, [self = shared_from_this()](beast::error_code error, std::size_t) {
            if (error) {
                if (error == websocket::error::message_too_big)
                    logging::warn("push connection {} announced a frame above the limit", self->m_id);
                self->finish();
                return;
            }
            // The payload is dropped unread; its arrival is all that counts. Without the clear,
            // messages would pile up in the buffer.
            self->m_input.clear();
            self->notifyFrame();
            self->read();
        });
    }

    // Writes the next queued frame, or the close once nothing is left; one write at a time.
    void pump() {
        // Safe to call after any change: it does nothing before the handshake, during a write or
        // close, or after the end.
        if (!m_open || m_writing || m_finished)
            return;
        if (!m_queue.empty()) {
            m_writing = true;
            m_ws.text(true);
            // The buffer only points at the front entry's text, so that entry must stay in the
            // queue until the write completes. Adding to or removing from the back of a deque
            // leaves it in place.
            m_ws.async_write(asio::buffer(m_queue.front().text),
                             [self = shared_from_this()](beast::error_code error, std::size_t) {
                                 self->m_writing = false;
                                 // Runs before the error check, so the entry's callback fires for
                                 // a failed write too, and finish() then drops only the others.
                                 self->written();
                                 if (error) {
                                     self->finish();
                                     return;
                                 }
                                 self->pump();
                             });
            return;
        }
        if (m_closeCode) {
            // Also set for the close, so a frame queued meanwhile cannot start a write alongside
            // it.
            m_writing = true;
            m_ws.async_close(websocket::close_reason(*m_closeCode),
                             [self = shared_from_this()](beast::error_code) {
                                 self->m_writing = false;
                                 self->finish();
                             });
        }
    }

    void written() {
        auto done = std::move(m_queue.front().onWritten);
        m_queue.pop_front();
        if (done)
            done();
    }

    // Closing the socket makes the pending read or write complete with an error, and their
    // handlers then release the object. Errors are ignored because the peer may already be gone.
    void finish() {
        if (m_finished)
            return;
        m_finished = true;
        beast::error_code ignored;
        beast::get_lowest_layer(m_ws).shutdown(Tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(m_ws).close(ignored);
        // A write still in flight completes with an error and takes its own entry.
        while (m_queue.size() > (m_writing ? 1U : 0U)) {
            auto done = std::move(m_queue.back().onWritten);
            m_queue.pop_back();
            if (done)
                done();
        }
        notifyClosed();
    }

    // Reached from both a received close frame and finish(); the flag lets only the first one
    // through.
    void notifyClosed() {
        if (m_closedNotified)
            return;
        m_closedNotified = true;
        if (m_handlers.onClosed)
            m_handlers.onClosed(m_id);
    }

    const Id m_id;
    websocket::stream<Tcp::socket> m_ws;
    PushTransport::Handlers m_handlers;
    beast::http::request<beast::http::empty_body> m_upgrade; // kept until the handshake is answered
    beast::flat_buffer m_input;
    std::deque<Outgoing> m_queue;
    bool m_open = false;
    bool m_writing = false;
    std::optional<std::uint16_t> m_closeCode;
    bool m_finished = false;
    bool m_closedNotified = false;
};

} // namespace

struct PushTransport::Impl {
    explicit Impl(const PushPolicy& l)
        : limits(l)
        , work(asio::make_work_guard(context)) {
        // At least one thread runs even if the policy says 0. They start in the constructor body,
        // when the running counter and the other members already exist.
        for (std::size_t i = 0; i < std::max<std::size_t>(1, limits.threads); ++i)
            threads.emplace_back([this] {
                context.run();
                --running;
            });
    }

    PushPolicy limits;
    asio::io_context context;
    // Keeps run() from returning while there are no sockets to serve.
    asio::executor_work_guard<asio::io_context::executor_type> work;
    std::vector<std::thread> threads;
    std::atomic<std::size_t> running{std::max<std::size_t>(1, limits.threads)};
    std::mutex mutex;
    // Weak, so the list lets stop() find live sockets without keeping finished ones alive.
    std::vector<std::weak_ptr<PushSocket>> sockets;
};

PushTransport::PushTransport(const PushPolicy& limits)
    : m_impl(std::make_unique<Impl>(limits)) {}

PushTransport::~PushTransport() {
    stop();
}

std::shared_ptr<PushSocket> PushTransport::adopt(int nativeSocket, bool v6, PushUpgrade upgrade,
                                                 Handlers handlers) {
    auto socket = std::make_shared<BeastPushSocket>(m_impl->context, nativeSocket, v6, m_impl->limits,
                                                    std::move(handlers));
    // The handlers run on the transport's threads and may already be called before this function
    // returns.
    socket->start(std::move(upgrade));
    const std::scoped_lock lock(m_impl->mutex);
    // Each adoption clears out entries of destroyed sockets, which keeps the list from growing
    // forever.
    std::erase_if(m_impl->sockets, [](const auto& known) { return known.expired(); });
    m_impl->sockets.push_back(socket);
    return socket;
}

// Must not be called from a socket handler, since a thread cannot join itself. A second call finds
// no threads and returns, so the destructor may follow an explicit stop.
void PushTransport::stop() {
    auto& impl = *m_impl;
    if (impl.threads.empty())
        return;
    {
        // Closed sockets end their pending operations, so the threads run out of work and return.
        const std::scoped_lock lock(impl.mutex);
        for (const auto& known : impl.sockets)
            if (const auto socket = known.lock())
                socket->kill();
        impl.sockets.clear();
    }
    impl.work.reset();
    // A timer still armed (a closing handshake) would keep the threads a while: they get a moment.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (impl.running > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Ends run() in threads still busy after the 500 ms grace period; without it join() could wait
    // for the remaining timers.
    impl.context.stop();
    for (auto& thread : impl.threads)
        thread.join();
    impl.threads.clear();
}

} // namespace lumivale::server
