/*
 * Checks that ActionManager takes the id off a received body, hands the other bytes to the route
 * registered under it and sends the route's answer back. Several tests call OnAction on one end of
 * a loopback connection and read the reply at the other; the last lets a TCP reader deliver the
 * body. Action and Reply build the bytes by hand, so the layout is checked apart from the code
 * that writes it. Replies keep their order on a connection, so finding a later reply first shows
 * that an earlier action sent nothing.
 */
#include <gtest/gtest.h>

#include "NetTestSupport.h"
#include "net/ActionManager.h"
#include "net/UserBase.h"

namespace qel::test {
namespace {

// Records what it was given and replies with a fixed answer.
class RecordingRoute : public IRouteAction {
public:
    explicit RecordingRoute(std::optional<Bytes> answer) : answer(std::move(answer)) {}

    // Returns a copy, so one route can answer repeatedly; nullopt means that no reply is to be
    // sent.
    std::optional<Bytes> Serialize() override { return answer; }
    void Deserialized(std::span<const std::uint8_t> data) override { received.emplace_back(data.begin(), data.end()); }
    // Only the address: the user owns this route, so holding the user would make a cycle.
    void TakeAction(const std::shared_ptr<UserBase>& user) override { users.push_back(user.get()); }

    std::optional<Bytes> answer;
    std::vector<Bytes> received;
    std::vector<const UserBase*> users;
};

Bytes Action(std::int32_t id, Bytes data)
{
    auto raw = static_cast<std::uint32_t>(id);
    // The id goes low byte first: 7 gives 7 0 0 0, and -1, as 0xFFFFFFFF, gives four bytes of 255.
    Bytes body{std::uint8_t(raw), std::uint8_t(raw >> 8), std::uint8_t(raw >> 16), std::uint8_t(raw >> 24)};
    body.insert(body.end(), data.begin(), data.end());
    return body;
}

// A reply is a flag byte, the user id in eight bytes (low byte first) only when the flag is 1,
// then the same id and data as an action. Reply(5, 7, {1}) is thus 1 + 8 + 4 + 1 = 14 bytes.
Bytes Reply(std::optional<std::int64_t> userId, std::int32_t id, Bytes data)
{
    Bytes body{std::uint8_t(userId ? 1 : 0)};
    if (userId)
        for (int i = 0; i < 8; ++i)
            body.push_back(std::uint8_t(static_cast<std::uint64_t>(*userId) >> (8 * i)));
    Bytes rest = Action(id, std::move(data));
    body.insert(body.end(), rest.begin(), rest.end());
    return body;
}

TEST(ActionManager, RouteGetsTheBytesAfterTheIdAndItsReplyCarriesTheUserId)
{
    LoopbackPair pair;
    // Eight different bytes in the user id make a wrong byte order or a cut to 32 bits show up in
    // the reply.
    auto user = UserBase::Create(0x0102030405060708, pair.local);
    auto route = std::make_shared<RecordingRoute>(Bytes{9, 8});
    user->get_ActionManager()->AddAction(7, route);

    user->get_ActionManager()->OnAction(*pair.local, Action(7, {1, 2, 3}));

    EXPECT_EQ(route->received, (std::vector<Bytes>{{1, 2, 3}}));
    EXPECT_EQ(route->users, std::vector<const UserBase*>{user.get()});
    EXPECT_EQ(ReadBody(*pair.peer), Reply(0x0102030405060708, 7, {9, 8}));
}

TEST(ActionManager, IgnoresUnroutedAndShortBodies)
{
    LoopbackPair pair;
    auto user = UserBase::Create(5, pair.local);
    auto route = std::make_shared<RecordingRoute>(Bytes{1});
    user->get_ActionManager()->AddAction(7, route);

    user->get_ActionManager()->OnAction(*pair.local, Action(8, {1, 2, 3}));
    // Two bytes cannot hold the four-byte id, so this body is dropped; the next one holds the id
    // alone and is a valid action with empty data.
    user->get_ActionManager()->OnAction(*pair.local, Bytes{7, 0});
    user->get_ActionManager()->OnAction(*pair.local, Action(7, {}));

    EXPECT_EQ(route->received, std::vector<Bytes>{Bytes{}});
    // The first reply on the wire is the routed one: nothing went out before it.
    EXPECT_EQ(ReadBody(*pair.peer), Reply(5, 7, {1}));
}

TEST(ActionManager, ARouteWithoutReplySendsNothing)
{
    LoopbackPair pair;
    auto user = UserBase::Create(5, pair.local);
    auto silent = std::make_shared<RecordingRoute>(std::nullopt);
    auto answering = std::make_shared<RecordingRoute>(Bytes{2});
    user->get_ActionManager()->AddAction(1, silent);
    user->get_ActionManager()->AddAction(2, answering);

    user->get_ActionManager()->OnAction(*pair.local, Action(1, {0}));
    user->get_ActionManager()->OnAction(*pair.local, Action(2, {0}));

    // Proves that the route was reached, so the silence comes from its missing answer and not from
    // a failed lookup.
    EXPECT_EQ(silent->received.size(), 1u);
    EXPECT_EQ(ReadBody(*pair.peer), Reply(5, 2, {2}));
}

TEST(ActionManager, ASecondRegistrationOfAnIdIsIgnored)
{
    LoopbackPair pair;
    // This manager has no user behind it, so the route is still called but gets a null user, as
    // checked below.
    ActionManager manager(1, {});
    auto first = std::make_shared<RecordingRoute>(std::nullopt);
    auto second = std::make_shared<RecordingRoute>(std::nullopt);
    manager.AddAction(4, first);
    manager.AddAction(4, second);
    manager.OnAction(*pair.local, Action(4, {6}));
    EXPECT_EQ(first->received.size(), 1u);
    EXPECT_TRUE(second->received.empty());
    EXPECT_EQ(first->users, std::vector<const UserBase*>{nullptr});
    EXPECT_THROW(manager.AddAction(5, nullptr), std::invalid_argument);
}

TEST(ActionManager, SendWritesTheOutgoingLayout)
{
    LoopbackPair pair;
    ActionManager manager(-2, {});
    EXPECT_EQ(manager.Send(*pair.local, 3, std::nullopt, true), 0);
    // The frame adds 21 bytes to the body. Without a user id the body is 1 + 4 + 2 = 7 bytes; the
    // next call, with one, has 1 + 8 + 4 + 1 = 14.
    EXPECT_EQ(manager.Send(*pair.local, 3, Bytes{4, 5}, false), 21 + 7);
    EXPECT_EQ(manager.Send(*pair.local, -1, Bytes{6}, true), 21 + 14);
    // Both reads share one parser because a single receive may bring bytes of both frames; a new
    // parser for the second read would lose them.
    PackStream parser;
    EXPECT_EQ(ReadBody(*pair.peer, parser), Reply(std::nullopt, 3, {4, 5}));
    EXPECT_EQ(ReadBody(*pair.peer, parser), Reply(-2, -1, {6}));
}

TEST(ActionManager, UserBaseTiesIdClientAndManager)
{
    LoopbackPair pair;
    auto user = UserBase::Create(77, pair.local);
    EXPECT_EQ(user->get_UserId(), 77);
    EXPECT_EQ(user->get_Client(), pair.local);
    ASSERT_TRUE(user->get_ActionManager());
}

TEST(ActionManager, RoutesWhatATcpReaderReceives)
{
    LoopbackPair pair;
    auto user = UserBase::Create(9, pair.local);
    user->get_ActionManager()->AddAction(11, std::make_shared<RecordingRoute>(Bytes{'p', 'o', 'n', 'g'}));
    auto ends = std::make_shared<Mailbox<bool>>();
    PackStream::StartTcpResolving(
        1, pair.local, 32, true, true,
        [user](const std::shared_ptr<TcpClient>& client, Bytes body) { user->get_ActionManager()->Route(*client, body); },
        [ends](bool failed) { ends->Push(failed); });

    SendBody(*pair.peer, Action(11, ToBytes("ping")));
    PackStream parser;
    EXPECT_EQ(ReadBody(*pair.peer, parser), Reply(9, 11, ToBytes("pong")));
    // The reader answers the quit body with the same body and then ends without failure. Pop gives
    // an empty optional on a timeout, which is not equal to false, so a reader that never ends
    // fails the test too.
    SendBody(*pair.peer, PackStream::PackQuit);
    EXPECT_EQ(ReadBody(*pair.peer, parser), PackStream::PackQuit);
    EXPECT_EQ(ends->Pop(), false);
}

} // namespace
} // namespace qel::test
