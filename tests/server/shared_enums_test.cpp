// The enumerations the service shares with the client, against contract/enums.json, which the client's
// own test reads too: the same enumerations, members, values and result messages on both sides.
#include "contact/apply_status.h"
#include "contact/chat_offline_type.h"
#include "group/invite_permission.h"
#include "group/member_change_type.h"
#include "http/result_code.h"
#include "model/chat_room_role.h"
#include "model/code_channel.h"
#include "model/gender.h"
#include "model/message_type.h"
#include "model/room_type.h"
#include "model/user_type.h"
#include "push/push_type.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace lumivale::server;

namespace {

using Members = std::map<std::string, nlohmann::json>;

// Compares the service's enumeration tables and result messages with the shared JSON contract. The
// two members overloads bring both sides into one shape, a map from member name to JSON value, so
// the same comparison serves numbers and message texts. serviceTables supplies the service's side
// and contract the other; differences collects every mismatch as text, so one failing run lists
// them all instead of stopping at the first.
template <class Value, std::size_t N> Members members(const std::array<NamedValue<Value>, N>& table) {
    Members result;
    for (const auto& [name, value] : table)
        result.emplace(name, value);
    return result;
}

// By the client's names; CodeChannel is the client's CodeTargetType.
const std::map<std::string, Members>& serviceTables() {
    // Built on the first call and then reused. Each key has to equal the enumeration's name in the
    // contract, because the first test compares the two sets of names.
    static const std::map<std::string, Members> tables{
        {"ResultCode", members(kResultCodes)},
        {"MessageType", members(kMessageTypes)},
        {"PushType", members(kPushTypes)},
        {"ClientFrameType", members(kClientFrameTypes)},
        {"RoomType", members(kRoomTypes)},
        {"ChatRoomRoleEnum", members(kChatRoomRoles)},
        {"Gender", members(kGenders)},
        {"UserType", members(kUserTypes)},
        {"CodeTargetType", members(kCodeChannels)},
        {"ChatOfflineType", members(kChatOfflineTypes)},
        {"InvitePermission", members(kInvitePermissions)},
        {"MemberChangeType", members(kMemberChangeTypes)},
        {"ChatApplyStatusType", members(kChatApplyStatusTypes)},
    };
    return tables;
}

nlohmann::json contract() {
    // The path is a macro that has to be defined when this test is compiled. If the file cannot be
    // opened, parse throws on the empty input, so the test fails rather than comparing nothing.
    std::ifstream in(LUMIVALE_CONTRACT_FILE);
    return nlohmann::json::parse(in);
}

Members members(const nlohmann::json& object) {
    Members result;
    for (const auto& [name, value] : object.items())
        result.emplace(name, value);
    return result;
}

// What differs between the contract and the service, one line per difference.
std::vector<std::string> differences(const Members& expected, const Members& actual) {
    // Goes through the contract for missing or changed members, then through the service for extra
    // ones. With A=1, B=2 in the contract and A=1, B=3, C=4 in the service it returns two lines,
    // "B is 3, the contract says 2" and "C = 4 is not in the contract".
    std::vector<std::string> found;
    for (const auto& [name, value] : expected) {
        const auto it = actual.find(name);
        if (it == actual.end())
            found.push_back(name + " is missing (contract: " + value.dump() + ")");
        else if (it->second != value)
            found.push_back(name + " is " + it->second.dump() + ", the contract says " + value.dump());
    }
    for (const auto& [name, value] : actual)
        if (!expected.contains(name))
            found.push_back(name + " = " + value.dump() + " is not in the contract");
    return found;
}

std::string lines(const std::vector<std::string>& texts) {
    std::string text;
    for (const auto& line : texts)
        text += "\n  " + line;
    return text;
}

TEST(SharedEnumsTest, EveryEnumerationHasTheContractsMembersAndValues) {
    // Copied, because contract() returns a temporary and at() only gives a reference into it.
    const auto enums = contract().at("enums");
    std::set<std::string> serviceNames;
    for (const auto& [name, table] : serviceTables())
        serviceNames.insert(name);
    std::set<std::string> contractNames;
    for (const auto& [name, table] : enums.items())
        contractNames.insert(name);
    // Not fatal, so the members of the enumerations both sides know are still compared when a name
    // is missing on one of them.
    EXPECT_EQ(serviceNames, contractNames);

    for (const auto& [name, table] : serviceTables()) {
        // Already reported by the comparison of names; at() would throw here and end the test
        // before the remaining enumerations.
        if (!enums.contains(name))
            continue;
        const auto found = differences(members(enums.at(name)), table);
        EXPECT_TRUE(found.empty()) << name << ":" << lines(found);
    }
}

TEST(SharedEnumsTest, EveryResultCodeHasTheContractsMessage) {
    Members messages;
    // Messages are looked up per code through resultMessage and keyed by the code's name, the way
    // the contract lists them.
    for (const auto& [name, value] : kResultCodes)
        messages.emplace(name, resultMessage(static_cast<ResultCode>(value)));
    const auto found = differences(members(contract().at("messages").at("ResultCode")), messages);
    EXPECT_TRUE(found.empty()) << "ResultCode messages:" << lines(found);
    // The loop above visits only codes in kResultCodes, so a message stored for some other code
    // would show only as a larger map.
    EXPECT_EQ(resultMessageMap.size(), kResultCodes.size()) << "one message per code";
}

} // namespace
