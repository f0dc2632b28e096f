#include "app/server.h"

#include "auth/account_services.h"
#include "auth/auth_routes.h"
#include "auth/authenticator.h"
#include "auth/verification_codes.h"
#include "chat/friend_apply_routes.h"
#include "community/community_routes.h"
#include "dev/dev_routes.h"
#include "http/router.h"
#include "log/logger.h"
#include "mail/dev_outbox.h"
#include "mail/log_code_sender.h"
#include "oss/avatar_routes.h"
#include "oss/object_routes.h"
#include "oss/object_storage.h"
#include "oss/qiniu_routes.h"
#include "oss/service_secret.h"
#include "oss/upload_routes.h"
#include "push/presence.h"
#include "push/push_endpoint.h"
#include "push/push_hub.h"
#include "release/release_feed.h"
#include "release/release_routes.h"
#include "release/version_log.h"
#include "release/version_routes.h"
#include "release/version_seed.h"
#include "res/res_routes.h"
#include "seed/demo_seed.h"
#include "storage/database.h"
#include "storage/migrator.h"
#include "storage/schema_migrations.h"
#include "user/device_routes.h"
#include "user/user_routes.h"

#include <fmt/format.h>
#include <restinio/all.hpp>

#include <atomic>
#include <future>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace lumivale::server {

namespace {

constexpr std::string_view kDatabaseFile = "lumivale.db";

struct HttpTraits : restinio::default_traits_t {
    static constexpr bool use_connection_count_limiter = true;
};

using HttpServer = restinio::http_server_t<HttpTraits>;
using HttpRunner = restinio::on_pool_runner_t<HttpServer>;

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

} // namespace

struct Server::Impl {
    explicit Impl(ServerConfig c)
        : config(std::move(c))
        , database(prepareDataDir(config.dataDir))
        , router(std::make_shared<Router>(CorsPolicy(config.corsOrigins), config.limits.maxRequestBytes))
        , sender(codeSender(config.dev))
        , authenticator(database, config.accounts)
        , codes(database, config.accounts, *sender)
        , presence(database, hub)
        , hub(config.push)
        , accounts{database, config.accounts, authenticator, codes, hub}
        , push(std::make_shared<PushEndpoint>(authenticator, hub))
        , storage(config.dataDir, database, loadServiceSecret(config.secretFile, config.dataDir))
        , versions(database)
        , release(loadReleaseFeed(config)) {
        hub.setPresenceListener(
            [this](std::int64_t userId, bool online) { presence.announce(userId, online); });
    }

    ServerConfig config;
    Database database;
    std::shared_ptr<Router> router;
    std::unique_ptr<CodeSender> sender;
    Authenticator authenticator;
    VerificationCodes codes;
    // Before the hub: the hub's sweeper may still announce while the hub shuts down.
    Presence presence;
    PushHub hub;
    AccountServices accounts;
    std::shared_ptr<PushEndpoint> push;
    ObjectStorage storage;
    VersionLog versions;
    std::optional<ReleaseFeed> release;
    std::atomic<std::uint16_t> boundPort{0};
    std::optional<HttpServer> http;
    std::optional<HttpRunner> runner;
};

Server::Server(ServerConfig config)
    : m_impl(std::make_unique<Impl>(std::move(config))) {
    applyMigrations(m_impl->database, schemaMigrations());
    if (m_impl->config.seed == DemoSeed::kName &&
        DemoSeed(m_impl->config.demoPassword).apply(m_impl->database))
        logging::info("demo world created");
    if (m_impl->config.dev)
        logging::warn("development mode is on: never use it in production");
    m_impl->router->mount("/api", resRoutes());
    m_impl->router->mount("/api", authRoutes(m_impl->accounts));
    m_impl->router->mount("/api", userRoutes(m_impl->accounts));
    m_impl->router->mount("/api", deviceRoutes(m_impl->accounts));
    m_impl->router->mount("/api", communityRoutes(m_impl->accounts));
    m_impl->router->mount("/api", friendApplyRoutes(m_impl->accounts));
    m_impl->storage.uploads.dropExpired();
    if (m_impl->config.seed == DemoSeed::kName && seedVersionLog(m_impl->database))
        logging::info("demo version log created");
    auto& impl = *m_impl;
    const auto* release = impl.release ? &*impl.release : nullptr;
    impl.router->mount("/api", uploadRoutes(impl.storage, impl.authenticator));
    const auto transportLimit = impl.config.limits.maxRequestBytes;
    impl.router->mount("/api", avatarRoutes(impl.storage.store, impl.authenticator, transportLimit));
    impl.router->mount("/api", versionRoutes(impl.versions));
    impl.router->mount("/api", releaseManifestRoutes(release));
    // Uploads are the only requests allowed to reach the connection's full body limit.
    impl.router->mount("", qiniuRoutes(impl.storage, transportLimit));
    impl.router->mount("", objectRoutes(impl.storage.store));
    impl.router->mount("", releasePackageRoutes(release));
    if (m_impl->config.dev)
        m_impl->router->mount("/api", devRoutes(static_cast<DevOutbox&>(*m_impl->sender), m_impl->hub));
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
    impl.http.emplace(restinio::own_io_context(), [&](auto& settings) {
        settings.address(impl.config.host)
            .port(impl.config.port)
            .request_handler(
                [router = impl.router, push = impl.push](const restinio::request_handle_t& request) {
                    if (PushEndpoint::matches(*request))
                        return push->handle<HttpTraits>(request);
                    return router->handle(request);
                })
            .read_next_http_message_timelimit(limits.readTimeout)
            .handle_request_timeout(limits.handleTimeout)
            .write_http_response_timelimit(limits.writeTimeout)
            .max_parallel_connections(limits.maxConnections)
            .incoming_http_msg_limits(restinio::incoming_http_msg_limits_t{}
                                          .max_body_size(limits.maxRequestBytes)
                                          .max_url_size(limits.maxUrlBytes)
                                          .max_field_name_size(limits.maxHeaderNameBytes)
                                          .max_field_value_size(limits.maxHeaderValueBytes)
                                          .max_field_count(limits.maxHeaderCount))
            .acceptor_post_bind_hook([&impl](asio::ip::tcp::acceptor& acceptor) {
                impl.boundPort = acceptor.local_endpoint().port();
            });
    });
    impl.runner.emplace(limits.threads, *impl.http);

    std::promise<void> opened;
    impl.runner->start([&opened]() noexcept { opened.set_value(); },
                       [&opened](std::exception_ptr error) noexcept { opened.set_exception(error); });
    const bool ipv6 = impl.config.host.find(':') != std::string::npos;
    const auto address = fmt::format("{}{}{}", ipv6 ? "[" : "", impl.config.host, ipv6 ? "]" : "");
    try {
        opened.get_future().get();
    } catch (const std::exception& e) {
        // The runner's own stop on a failed open can race with its start and miss; stop the loop here.
        impl.http->io_context().stop();
        impl.runner->wait();
        impl.runner.reset();
        impl.http.reset();
        throw std::runtime_error(
            fmt::format("cannot listen on {}:{}: {}", address, impl.config.port, e.what()));
    }
    logging::info("listening on {}:{}", address, port());
}

std::uint16_t Server::port() const {
    return m_impl->boundPort;
}

void Server::stop() {
    auto& impl = *m_impl;
    if (!impl.runner)
        return;
    // Sockets are let go while their I/O loop still runs.
    impl.hub.closeAll();
    impl.runner->stop();
    impl.runner->wait();
    impl.runner.reset();
    impl.http.reset();
}

} // namespace lumivale::server
