#pragma once

#include "release/release_feed.h"
#include "release/version_store.h"
#include "storage/database.h"

namespace lumivale::server {

// What the update feed, package and version-log routes need; owned by the server, outlives every route.
struct ReleaseServices {
    Database& database;
    // The release the feed announces; none when no release is published.
    const ReleaseFeed* feed;
    VersionStore versions{};
};

} // namespace lumivale::server
