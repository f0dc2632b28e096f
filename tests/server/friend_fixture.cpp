/*
 * Implements the helpers that friend and group tests use to reach the service. Requests pass
 * through call(), which code() narrows to the result code; idOf() and createGroup() build on it
 * and throw when the world is not as they need. pushes() reads a socket up to a marker frame it
 * sends itself, so a test can tell that nothing arrived without waiting for a timeout.
 * ownPicture() writes a database row directly.
 */
#include "friend_fixture.h"

#include <stdexcept>

namespace lumivale::test {

namespace {

// Unassigned, so no client would act on it.
constexpr int kMarker = 7;

} // namespace

nlohmann::json SocialWorld::call(std::string_view method, const std::string& path, const std::string& token,
                                 const nlohmann::json& body) const {
    return service.call(method, "/api" + path, token, body);
}

// get<int> throws if the answer has no numeric code, so a malformed answer is not mistaken for
// some result.
int SocialWorld::code(std::string_view method, const std::string& path, const std::string& token,
                      const nlohmann::json& body) const {
    return call(method, path, token, body)["code"].get<int>();
}

// Reads until the marker comes back. Frames of other types are consumed and dropped, so a second
// call for another type will not find them. The socket must belong to userId, or the marker never
// reaches it.
std::vector<nlohmann::json> SocialWorld::pushes(WsClient& socket, std::int64_t userId, int type) const {
    service.push({userId}, kMarker, {{"marker", true}});
    std::vector<nlohmann::json> found;
    for (;;) {
        auto frame = socket.nextJson();
        if (frame["data"]["type"] == kMarker)
            return found;
        if (frame["data"]["type"] == type)
            found.push_back(frame["data"]["data"]);
    }
}

std::string SocialWorld::ownPicture(std::int64_t userId) const {
    // The counter keeps keys unique within one world: user 12 gets image/test/12-1.png, then
    // image/test/12-2.png.
    const auto key = "image/test/" + std::to_string(userId) + "-" + std::to_string(++m_pictures) + ".png";
    service.exec(
        "INSERT INTO oss_objects (object_key, owner_id, size, content_type, etag, created_at) VALUES ('" +
        key + "', " + std::to_string(userId) + ", 1, 'image/png', 'etag', 0)");
    return key;
}

// Searches as Alice and reads the first five hits. The search can match more than the exact name,
// so each username is compared in full.
std::int64_t SocialWorld::idOf(const std::string& username) const {
    const auto found = call("POST", "/chat/user/friend/user/1/5", alice, {{"keyWord", username}})["data"];
    for (const auto& record : found["records"])
        if (record["username"] == username)
            return std::stoll(record["id"].get<std::string>());
    throw std::runtime_error("no user " + username);
}

std::int64_t SocialWorld::createGroup(const std::string& token, std::int64_t ownerId,
                                      const std::vector<std::int64_t>& uids) const {
    const auto created =
        call("POST", "/chat/room/group", token, {{"avatar", ownPicture(ownerId)}, {"uidList", uids}});
    if (created["code"] != 20000)
        throw std::runtime_error("group not created: " + created.dump());
    // The room id is taken from the creator's group list as the highest one, which relies on later
    // rooms having higher ids.
    std::int64_t newest = 0;
    const auto page = call("GET", "/chat/room/group/page?pageSize=100", token);
    for (const auto& group : page["data"]["list"])
        newest = std::max(newest, group["roomId"].get<std::int64_t>());
    if (newest == 0)
        throw std::runtime_error("no group listed: " + page.dump());
    return newest;
}

} // namespace lumivale::test
