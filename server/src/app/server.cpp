/*
 * Assembles the service and runs its life cycle. Impl owns the parts and wires them to each other
 * by reference; the Server constructor then migrates, seeds when asked, cleans up stored uploads
 * and mounts the routes. start() opens the listener on a thread pool and waits for the outcome;
 * requests go to the push endpoint when they match it and to the router otherwise. stop() takes
 * the parts down in a fixed order. A set `runner` is what marks the server as running.
 */
#include "app/server.h"

#include "app/periodic_task.h"
#include "app/routes.h"
#include "auth/authenticator.h"
#include "auth/verification_codes.h"
#include "http/address_budget.h"
#include "http/router.h"
#include "log/logger.h"
#include "mail/dev_outbox.h"
#include "mail/log_code_sender.h"
#include "oss/service_secret.h"
#include "push/presence.h"
#include "push/push_endpoint.h"
#include "push/push_hub.h"
#include "release/release_feed.h"
#include "seed/demo_seed.h"
#include "seed/version_seed.h"
#include "storage/database.h"
#include "storage/migrator.h"
#include "storage/schema_migrations.h"

#include <fmt/format.h>
#include <restinio/all.hpp>

#include <atomic>
#include <future>
#include <optional>
#include <stdexcept>
#include <system_error>

#include <sys/resource.h>

namespace lumivale::server {

namespace {

constexpr std::string_view kDatabaseFile = "lumivale.db";

// restinio asks the blocker about each new connection and tells the listener when a connection
// changes state. One type fills both roles, and start() passes the same object for both, so it
// sees arrivals and ends alike.
struct HttpTraits : restinio::default_traits_t {
    using ip_blocker_t = AddressBudget;
    using connection_state_listener_t = AddressBudget;
};

using HttpServer = restinio::http_server_t<HttpTraits>;
using HttpRunner = restinio::on_pool_runner_t<HttpServer>;

// Returns the database path inside the directory. Permissions are narrowed only when this call
// creates the directory; an existing one keeps its own.
std::filesystem::path prepareDataDir(const std::filesystem::path& dir) {
    std::error_code error;
    if (std::filesystem::create_directories(dir, error)) {
        // It holds password hashes: nobody else needs to read it.
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all, error);
    }
    if (!std::filesystem::is_directory(dir))
        throw std::runtime_error("cannot create the data directory " + dir.string());
    return dir / kDatabaseFile;
}

// Codes go to the log; in development also to an outbox the dev routes read back.
std::unique_ptr<CodeSender> codeSender(bool dev) {
    // Impl casts the sender to DevOutbox when `dev` is on, so this branch must keep returning that
    // type.
    if (dev)
        return std::make_unique<DevOutbox>(std::make_unique<LogCodeSender>(true));
    return std::make_unique<LogCodeSender>(false);
}

// The signing key is read only here and dropped once the packages are signed.
std::optional<ReleaseFeed> loadReleaseFeed(const ServerConfig& config) {
    if (!config.releaseDir || !config.signingKey)
        return std::nullopt;
    auto key = MinisignSecretKey::load(*config.signingKey);
    ReleaseFeed feed(*config.releaseDir, key);
    sodium_memzero(key.secretKey.data(), key.secretKey.size());
    return feed;
}

// Every budget needs descriptors: the soft open-file limit goes up to the hard one, and a limit still
// below the budgets is reported rather than found out under load.
void raiseOpenFileLimit(const ServerConfig& config) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return;
    // Raising the soft limit to the hard one needs no privilege. The second read shows the limit
    // in force, whether or not the raise worked.
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
        getrlimit(RLIMIT_NOFILE, &limit);
    }
    // Both connection budgets plus 64: with 1024 and 8192 the sum is 9280.
    const auto wanted = config.limits.maxConnections + config.push.maxConnections + 64;
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted)
        logging::warn("open-file limit {} is below the connection budgets ({})", limit.rlim_cur, wanted);
}

} // namespace

// Members are built in declaration order, whatever the order of the initialiser list, and
// destroyed in reverse. `config` is first because the others read it, and `domains` comes after
// the parts it refers to. Check both directions before moving a member.
struct Server::Impl {
    explicit Impl(ServerConfig c)
        : config(std::move(c))
        , database(prepareDataDir(config.dataDir), config.limits.databaseReaders)
        , origins(config.corsOrigins)
        , addresses(std::make_shared<AddressBudget>(config.limits.maxConnections,
                                                    config.limits.maxConnectionsPerAddress))
        , slowWork(config.limits.slowThreads, config.limits.slowQueue)
        , router(std::make_shared<Router>(CorsPolicy(config.corsOrigins), config.limits.maxRequestBytes))
        , sender(codeSender(config.dev))
        , authenticator(database, config.accounts)
        , codes(database, config.accounts, *sender)
        , transport(config.push)
        , presence(database, hub)
        , hub(config.push)
        , push(std::make_shared<PushEndpoint>(
              [this](std::string_view token) { return authenticator.authenticate(token); }, hub, transport,
              origins, *addresses))
        , oss(config.dataDir, database, loadServiceSecret(config.secretFile, config.dataDir), authenticator,
              config.limits.maxRequestBytes, config.limits.ownerQuotaBytes,
              config.limits.uploadSessionLifetime)
        , release(loadReleaseFeed(config))
        , fonts(config.fontDir)
        , domains{
              .auth = {database, config.accounts, authenticator, codes, hub},
              .user = {database, config.accounts, authenticator, codes, hub, oss.store,
                       config.limits.maxRequestBytes},
              .community = {database, config.accounts, authenticator},
              .contact = {database, authenticator},
              .chat = {database, authenticator, hub, config.accounts.clock},
              .group = {database, authenticator},
              .ai = {database, authenticator},
              .oss = oss,
              .release = {database, release ? &*release : nullptr},
              .fonts = fonts,
              .dev = config.dev
                         ? std::optional(DevServices{static_cast<DevOutbox&>(*sender), hub, domains.chat})
                         : std::nullopt,
          } {
        router->setSlowWork(&slowWork);
        // Hooked up in the body, when both the hub and presence exist. The lambda holds `this`, so
        // Impl must stay at one address, which Server's unique_ptr ensures.
        hub.setPresenceListener(
            [this](std::int64_t userId, bool online) { presence.announce(userId, online); });
    }

    ServerConfig config;
    Database database;
    CorsPolicy origins;
    std::shared_ptr<AddressBudget> addresses;
    WorkerPool slowWork;
    std::shared_ptr<Router> router;
    std::unique_ptr<CodeSender> sender;
    Authenticator authenticator;
    VerificationCodes codes;
    // Before the hub, which holds its sockets.
    PushTransport transport;
    // Before the hub: the hub's sweeper may still announce while the hub shuts down.
    Presence presence;
    // Presence is handed a reference to the hub before the hub is built, so its constructor must
    // not use it.
    PushHub hub;
    std::shared_ptr<PushEndpoint> push;
    OssServices oss;
    // `domains.release` gets a pointer into this optional, so it must not be reset while routes
    // can run.
    std::optional<ReleaseFeed> release;
    FontDirectory fonts;
    // Fields are filled in declaration order, so `dev` can be built from `domains.chat`; it must
    // stay after `chat`.
    DomainServices domains;
    // Written by the bind hook, which may run on another thread than a caller of port(); 0 until a
    // bind succeeds.
    std::atomic<std::uint16_t> boundPort{0};
    std::optional<HttpServer> http;
    // Set by start() and cleared by stop(). It refers to `http`, so it is declared after it and
    // must be dropped first.
    std::optional<HttpRunner> runner;
    std::optional<PeriodicTask> uploadExpiry;
};

Server::Server(ServerConfig config)
    : m_impl(std::make_unique<Impl>(std::move(config))) {
    auto& impl = *m_impl;
    if (impl.config.logFile)
        logging::toFile(impl.config.logFile->string(), impl.config.logMaxBytes);
    applyMigrations(impl.database, schemaMigrations());
    if (impl.config.seed == DemoSeed::kName) {
        if (DemoSeed(impl.config.demoPassword).apply(impl.database, impl.oss.store))
            logging::info("demo world created");
        if (seedVersionLog(impl.database))
            logging::info("demo version log created");
    }
    if (impl.config.dev)
        logging::warn("development mode is on: never use it in production");
    impl.oss.store.sweep();
    // Drops uploads that expired while the service was down; the periodic task waits one whole
    // interval before its first round.
    impl.oss.uploads.dropExpired();
    mountRoutes(*impl.router, impl.domains);
}

Server::~Server() {
    stop();
}

void Server::mount(std::string_view prefix, RouteTable routes) {
    if (m_impl->runner)
        throw std::logic_error("routes are fixed once the server runs");
    m_impl->router->mount(prefix, std::move(routes));
}

void Server::start() {
    auto& impl = *m_impl;
    if (impl.runner)
        throw std::logic_error("the server is already running");
    const auto& limits = impl.config.limits;
    raiseOpenFileLimit(impl.config);
    impl.http.emplace(restinio::own_io_context(), [&](auto& settings) {
        settings.address(impl.config.host)
            .port(impl.config.port)
            .request_handler(
                [router = impl.router, push = impl.push](const restinio::request_handle_t& request) {
                    // Push requests are picked out first, so the router does not see them. The
                    // handler holds shared pointers of its own to both targets.
                    if (PushEndpoint::matches(*request))
                        return push->handle<HttpTraits>(request);
                    return router->handle(request);
                })
            .read_next_http_message_timelimit(limits.readTimeout)
            .handle_request_timeout(limits.handleTimeout)
            .write_http_response_timelimit(limits.writeTimeout)
            .ip_blocker(impl.addresses)
            .connection_state_listener(impl.addresses)
            .incoming_http_msg_limits(restinio::incoming_http_msg_limits_t{}
                                          .max_body_size(limits.maxRequestBytes)
                                          .max_url_size(limits.maxUrlBytes)
                                          .max_field_name_size(limits.maxHeaderNameBytes)
                                          .max_field_value_size(limits.maxHeaderValueBytes)
                                          .max_field_count(limits.maxHeaderCount))
            .acceptor_post_bind_hook([&impl](asio::ip::tcp::acceptor& acceptor) {
                // With port 0 the system picks the port, and only the bound acceptor can tell
                // which.
                impl.boundPort = acceptor.local_endpoint().port();
            });
    });
    impl.runner.emplace(limits.threads, *impl.http);

    // The runner reports the open through callbacks; the promise turns that into a wait, so
    // start() returns or throws with a known result. The callbacks hold it by reference, so
    // start() must not leave before one has run.
    std::promise<void> opened;
    impl.runner->start([&opened]() noexcept { opened.set_value(); },
                       [&opened](std::exception_ptr error) noexcept { opened.set_exception(error); });
    // A colon in the host marks an IPv6 address, shown in brackets: `::1` with port 8080 prints as
    // `[::1]:8080`.
    const bool ipv6 = impl.config.host.find(':') != std::string::npos;
    const auto address = fmt::format("{}{}{}", ipv6 ? "[" : "", impl.config.host, ipv6 ? "]" : "");
    try {
        opened.get_future().get();
    } catch (const std::exception& e) {
        // The runner's own stop on a failed open can race with its start and miss; stop the loop here.
        impl.http->io_context().stop();
        impl.runner->wait();
        // Clearing the runner leaves the server marked as not running, so start() may be tried
        // again.
        impl.runner.reset();
        impl.http.reset();
        throw std::runtime_error(
            fmt::format("cannot listen on {}:{}: {}", address, impl.config.port, e.what()));
    }
    impl.uploadExpiry.emplace(limits.uploadSweepInterval, [&impl] { impl.oss.uploads.dropExpired(); });
    logging::info("listening on {}:{}", address, port());
}

std::uint16_t Server::port() const {
    return m_impl->boundPort;
}

void Server::stop() {
    auto& impl = *m_impl;
    // The destructor calls stop() even after an explicit one, or when start() never ran; both end
    // here.
    if (!impl.runner)
        return;
    // Sockets are let go while their I/O loop still runs.
    impl.uploadExpiry.reset();
    impl.hub.closeAll();
    // stop() only begins the shutdown; wait() returns once the pool's threads have ended. From
    // then on no request handler runs on the pool, so the transport and the slow workers can be
    // stopped without new requests arriving from it.
    impl.runner->stop();
    impl.runner->wait();
    impl.transport.stop();
    impl.slowWork.stop();
    impl.runner.reset();
    impl.http.reset();
}

} // namespace lumivale::server
