/*
 * Turns request input into checked group settings and decides by role who may act on a member or
 * invite. An update body goes through change, which picks the single setting it names, has that
 * value checked and answers a GroupChange. Failed checks throw before a GroupChange exists, so a
 * caller holding one can store it without checking again. The role rules work on their arguments
 * alone and touch no database.
 */
#include "group/group_rules.h"

#include "chat/message_rules.h"
#include "contact/social_rules.h"
#include "http/api_error.h"

#include <fmt/format.h>

namespace lumivale::server::group_rules {

namespace {

// Trims before measuring, so blanks around a name don't count toward kMaxName and a name of blanks
// alone is refused as empty.
std::string name(const std::string& value) {
    auto text = social_rules::trimmed(value);
    if (text.empty() || message_rules::characters(text) > kMaxName)
        throw paramError(fmt::format("参数 name：群名称应为 1 到 {} 个字符", kMaxName));
    return text;
}

// Compares at 64 bits, so 4294967296 is refused rather than narrowed to 0. A text "1" or a
// fraction 1.0 fails the integer test first.
bool isPermission(const nlohmann::json& value) {
    if (!value.is_number_integer())
        return false;
    for (const auto& [member, number] : kInvitePermissions)
        if (number == value.get<std::int64_t>())
            return true;
    return false;
}

GroupChange detailChange(const nlohmann::json& detail) {
    if (!detail.is_object() || detail.size() != 1)
        throw paramError("参数 detail：应只含 notice 或 invitePermission 之一");
    if (const auto notice = detail.find("notice"); notice != detail.end()) {
        if (!notice->is_string())
            throw paramError("参数 detail.notice 应为字符串");
        // An empty notice passes, which is how a notice is cleared; a name, by contrast, must keep
        // at least one character.
        auto text = social_rules::trimmed(notice->get<std::string>());
        if (message_rules::characters(text) > kMaxNotice)
            throw paramError(fmt::format("参数 detail.notice：群公告最多 {} 个字符", kMaxNotice));
        return {GroupField::NOTICE, std::move(text)};
    }
    // The object has exactly one entry and it isn't notice, so begin() is the entry to judge.
    const auto& permission = detail.begin().value();
    if (detail.begin().key() != "invitePermission" || !isPermission(permission))
        throw paramError("参数 detail.invitePermission：应为 0、1 或 2");
    return {GroupField::INVITE_PERMISSION, permission.get<int>()};
}

} // namespace

// Equal ranks answer false, so an admin can't act on another admin, nor anyone on themselves.
bool outranks(ChatRoomRoleEnum actor, ChatRoomRoleEnum target) {
    // Smaller values rank higher.
    return static_cast<int>(actor) < static_cast<int>(target);
}

bool mayInvite(InvitePermission permission, ChatRoomRoleEnum role) {
    switch (permission) {
    case InvitePermission::ANY:
        return true;
    case InvitePermission::ADMIN:
        return role != ChatRoomRoleEnum::MEMBER;
    case InvitePermission::OWNER_ONLY:
        return role == ChatRoomRoleEnum::OWNER;
    }
    // Reached when a stored number was cast to a value outside the enum; nobody may invite then.
    return false;
}

GroupChange change(const JsonObject& body) {
    const auto& object = body.value();
    // Checked first so that the order of the tests below can't matter: a body with both name and
    // avatar is refused instead of losing one of them.
    if (object.size() != 1)
        throw paramError("请求体应只含 name、avatar、detail 之一");
    if (object.contains("name"))
        return {GroupField::NAME, name(body.required<std::string>("name"))};
    if (object.contains("avatar"))
        return {GroupField::AVATAR, avatarKey(body)};
    if (object.contains("detail"))
        return detailChange(object.at("detail"));
    throw paramError("请求体应只含 name、avatar、detail 之一");
}

std::int64_t roomParam(const Request& request) {
    return message_rules::pathId("roomId", request.pathParam("roomId"));
}

std::string avatarKey(const JsonObject& body) {
    auto key = social_rules::trimmed(body.required<std::string>("avatar"));
    // This limit counts bytes, unlike the name and notice limits, which count characters.
    if (key.empty() || key.size() > kMaxAvatarKey)
        throw paramError(fmt::format("参数 avatar：应为 1 到 {} 字节的文件键", kMaxAvatarKey));
    return key;
}

} // namespace lumivale::server::group_rules
