// Delivery under load and failure: every member's every device gets each message once and in order while
// several clients send at once, and a killed service keeps exactly the messages it acknowledged.
#include "chat_fixture.h"
#include "support/server_process.h"
#include "support/sqlite_rows.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <map>
#include <mutex>
#include <set>
#include <thread>

using namespace lumivale::test;
using nlohmann::json;

namespace {

constexpr int kMessagePush = 1;

// Four tokens send at once, two of them Alice's, and each token also has a socket with its own
// listener thread. With 250 messages per sender, each socket must deliver 4 * 250 = 1000 message
// frames. The senders collect the client ids that were answered, and the end of the test compares
// each socket's frames with that set.
TEST(ChatDeliveryTest, AThousandMessagesFromSeveralClientsReachEveryDeviceOnceAndInOrder) {
    constexpr int kPerSender = 250;
    ChatWorld world;
    const auto aliceLaptop = world.service.signIn("alice_demo", LiveService::kDemoPassword, "laptop-agent");
    const std::vector<std::string> senders{world.alice, aliceLaptop, world.bob, world.carol};

    std::vector<std::unique_ptr<WsClient>> sockets;
    for (const auto& token : senders)
        sockets.push_back(world.service.connectPush(token));
    // Sized before the threads start and not resized afterwards. Each listener appends only to its
    // own element, so no lock is needed here.
    std::vector<std::vector<json>> received(sockets.size());
    std::vector<std::thread> listeners;
    for (std::size_t i = 0; i < sockets.size(); ++i)
        listeners.emplace_back([&, i] {
            // An exception that left the thread function would end the whole test program, so it
            // stops here and the short list fails the comparison later.
            try {
                // Stops after 1000 frames whatever they contain. A frame delivered twice therefore
                // takes the place of another one, and the set of client ids comes out too small.
                while (received[i].size() < senders.size() * kPerSender)
                    received[i].push_back(nextPush(*sockets[i], kMessagePush));
            } catch (const std::exception&) {
                // Too few frames: the counts below say so.
            }
        });

    // Clears Bob's unread count for the group, so the count checked at the end comes from this
    // test's messages alone.
    world.service.call("PUT", "/api/chat/message/msg/read/" + std::to_string(world.group), world.bob);
    std::set<std::string> acknowledged;
    std::mutex lock;
    std::vector<std::thread> threads;
    for (std::size_t s = 0; s < senders.size(); ++s)
        threads.emplace_back([&, s] {
            for (int i = 0; i < kPerSender; ++i) {
                // Sender and index make the id unique over the whole run, such as temp_2_17 for
                // Bob's eighteenth message.
                const auto clientId = "temp_" + std::to_string(s) + "_" + std::to_string(i);
                const auto reply = world.send(senders[s], ChatWorld::text(world.group, "load", clientId));
                if (reply["code"] == 20000 && reply["data"]["clientId"] == clientId) {
                    const std::scoped_lock guard(lock);
                    acknowledged.insert(clientId);
                }
            }
        });
    // Both groups are joined before anything is checked, so the main thread can read the results
    // without the lock. The listeners come second because they wait for frames that the senders
    // still produce.
    for (auto& thread : threads)
        thread.join();
    for (auto& listener : listeners)
        listener.join();

    // Requires 1000 distinct answered ids first, otherwise the comparison per socket would be made
    // against an incomplete set.
    ASSERT_EQ(acknowledged.size(), senders.size() * kPerSender);
    for (const auto& frames : received) {
        std::set<std::string> clientIds;
        // Starting below the first valid id makes the strict comparison also reject an id of zero.
        // A repeated id fails as well as one out of order.
        std::int64_t previous = 0;
        for (const auto& record : frames) {
            const std::int64_t id = record["message"]["id"];
            EXPECT_GT(id, previous);
            previous = id;
            clientIds.insert(record["clientId"].get<std::string>());
        }
        EXPECT_EQ(clientIds, acknowledged);
    }
    // Bob's own 250 messages do not count as unread for him, which leaves the 750 from Alice's two
    // devices and Carol.
    EXPECT_EQ(world.contact(world.bob, world.group)["unreadCount"], 3 * kPerSender);
}

// Three threads send without pause until the process is killed, noting the id of each answered
// message. A second process then opens the same data directory, where sending each noted client id
// again must return the id from before the kill. The database file is inspected last, once that
// process has ended.
TEST(ChatDeliveryTest, AKilledServiceKeepsEveryAcknowledgedMessageOnceAndARetryFindsIt) {
    TempDir dir;
    const auto data = dir.path() / "data";
    const auto log = dir.path() / "server.log";
    const auto signIn = [](const ServerProcess& server) {
        return server.client()
            .postJson("/api/user/login/pwd/all", R"({"username":"alice_demo","password":"lumivale123"})")
            .json()["data"]
            .get<std::string>();
    };
    const auto post = [](const ServerProcess& server, const std::string& token, const json& form) {
        return server.client().request("POST", "/api/chat/message",
                                       {{"Authorization", token}, {"Content-Type", "application/json"}},
                                       form.dump());
    };

    // These three outlive the first server's block because the second server is asked with the
    // same token, room and client ids. The sign-in must therefore survive the kill too.
    std::map<std::string, std::int64_t> acknowledged;
    std::int64_t room = 0;
    std::string token;
    {
        ServerProcess server(data, log, {"--seed", "demo"});
        token = signIn(server);
        const auto contacts =
            server.client().get("/api/chat/contact/page?pageSize=10", {{"Authorization", token}}).json();
        // Takes a type 2 conversation, the last one if the page holds several. The room stays 0
        // when there is none.
        for (const auto& contact : contacts["data"]["list"])
            if (contact["type"] == 2)
                room = contact["roomId"];
        // Both checks stand before the threads start, because a failed ASSERT returns from the
        // test and destroying a thread that is not joined ends the program.
        ASSERT_NE(room, 0);
        ASSERT_FALSE(token.empty());
        std::mutex lock;
        std::atomic<int> stopped{0};
        std::vector<std::thread> senders;
        for (int s = 0; s < 3; ++s)
            senders.emplace_back([&, s] {
                // Has no upper bound: a sender leaves only through the exception its request
                // raises once the service no longer answers.
                for (int i = 0;; ++i) {
                    const auto clientId = "crash_" + std::to_string(s) + "_" + std::to_string(i);
                    try {
                        const auto reply =
                            post(server, token, ChatWorld::text(room, "burst", clientId)).json();
                        // Taken after the answer has arrived, so the requests themselves overlap
                        // and only the map is guarded. A message whose answer was cut off does not
                        // get into the map.
                        const std::scoped_lock guard(lock);
                        acknowledged[clientId] = reply["data"]["message"]["id"];
                    } catch (const std::exception&) {
                        ++stopped; // the service is gone
                        return;
                    }
                }
            });
        // Polls until 150 messages are acknowledged or a sender has given up; without the second
        // condition an early failure would leave this waiting forever. The lambda releases the
        // lock before the sleep, so the senders can go on recording.
        while ([&] {
            const std::scoped_lock guard(lock);
            return acknowledged.size() < 150 && stopped == 0;
        }())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // SIGKILL cannot be caught, so the process gets no chance to flush or close anything. It
        // has to come before the joins, since the senders run until their requests fail.
        server.stop(SIGKILL);
        for (auto& sender : senders)
            sender.join();
    }
    // Fails when the wait above ended because a sender stopped early, rather than by reaching the
    // count.
    ASSERT_GE(acknowledged.size(), 150u);

    ServerProcess server(data, log, {"--seed", "demo"});
    for (const auto& [clientId, id] : acknowledged) {
        // Repeats the form under the old client id. A lost message would be stored anew, and its
        // id would have to match the recorded one by chance.
        const auto retry = post(server, token, ChatWorld::text(room, "burst", clientId)).json();
        ASSERT_EQ(retry["code"], 20000);
        EXPECT_EQ(retry["data"]["message"]["id"], id) << clientId;
    }
    // Waits for an orderly exit with status 0 before the database file is queried directly.
    ASSERT_EQ(server.stop(SIGTERM), 0);
    const auto db = data / "lumivale.db";
    EXPECT_EQ(queryRows(db, "PRAGMA integrity_check"), (Rows{{"ok"}}));
    // Each burst message once; the ones cut off before their answer at most once.
    EXPECT_EQ(queryRows(db,
                        "SELECT COUNT(*) FROM (SELECT client_id FROM messages WHERE client_id LIKE 'crash%' "
                        "GROUP BY client_id HAVING COUNT(*) > 1)"),
              (Rows{{"0"}}));
    // Every conversation of the room points at its newest message: no message without its contact update.
    EXPECT_EQ(queryRows(db, "SELECT COUNT(*) FROM contacts WHERE room_id = " + std::to_string(room) +
                                " AND last_msg_id <> (SELECT MAX(id) FROM messages WHERE room_id = " +
                                std::to_string(room) + ")"),
              (Rows{{"0"}}));
}

} // namespace
