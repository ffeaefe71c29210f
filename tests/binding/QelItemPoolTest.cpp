// The item pool: copies made one per frame towards its target, the queue order of what is given
// back, the reset of a returned copy, the end handler and its missing-handler error.
#include "ListFixture.h"
#include "binding/QelItemPool.h"

namespace qel::testing {
namespace {

// Makes the inherited target setter public so that tests can drive it directly; the pool's
// behaviour is unchanged.
class TargetPool final : public QelItemPool {
    QEL_CLASS(TargetPool, (QelItemPool), (), (), ())

public:
    using QelItemPool::set_mPrepareNumber;
};

// Fixture for an active pool that starts with no copies. The template is set before activation so
// that it is there when the pool wakes.
class QelItemPoolTest : public ListTest {
protected:
    void SetUp() override
    {
        engine::GameObject& object = Inactive("Pool");
        pool = &object.AddComponent<TargetPool>();
        pool->ItemTemplate = &CellTemplate("Cell");
        object.SetActive(true);
    }
    TargetPool* pool = nullptr;
};

TEST_F(QelItemPoolTest, ATargetOfThreeIsReachedOneCopyPerFrameThenTheEndRuns)
{
    int ends = 0;
    pool->OnCreateEnd = [&] { ++ends; };
    pool->set_mPrepareNumber(3);
    // Setting the target makes nothing straight away. The three copies arrive one in each of the
    // next frames, the end handler runs once in the third, and a fourth frame adds neither a copy
    // nor a call.
    EXPECT_EQ(ends, 0);
    for (int frame = 1; frame <= 3; ++frame) {
        runtime.Frame();
        EXPECT_EQ(pool->get_count(), frame);
    }
    EXPECT_EQ(ends, 1);
    runtime.Frame();
    EXPECT_EQ(pool->get_count(), 3);
    EXPECT_EQ(ends, 1);
}

TEST_F(QelItemPoolTest, AReturnedCopyIsTheNextHandedOutReset)
{
    engine::GameObject* first = pool->GetItem();
    ASSERT_NE(first, nullptr);
    // A copy made on demand is still inactive and under the pool when handed out. One that has
    // been through the queue comes back with no parent, as the second GetItem shows.
    EXPECT_EQ(first->get_transform().get_parent(), &pool->get_transform());
    EXPECT_FALSE(first->get_activeSelf());
    first->SetActive(true);
    first->get_transform().localScale = {3, 3, 3};
    first->get_transform().set_localEulerAngles({0, 0, 45});
    pool->Discard(first);
    EXPECT_FALSE(first->get_activeSelf());
    EXPECT_EQ(pool->get_count(), 1);
    engine::GameObject* again = pool->GetItem();
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->get_transform().get_parent(), nullptr);
    EXPECT_EQ(again->get_transform().localScale, engine::Vector3(1, 1, 1));
    EXPECT_EQ(again->get_transform().localRotation, engine::Quaternion(1, 0, 0, 0));
    // External counts the copies currently out. This one went out, came back and went out again,
    // so it counts once.
    EXPECT_EQ(pool->External(), 1);
}

TEST_F(QelItemPoolTest, TheQueueHandsCopiesOutInTheOrderTheyCameBack)
{
    engine::GameObject* a = pool->GetItem();
    engine::GameObject* b = pool->GetItem();
    // b goes back before a and is handed out first, so the copy returned longest ago is the next
    // one used.
    pool->Discard(b);
    pool->Discard(a);
    EXPECT_EQ(pool->GetItem(), b);
    EXPECT_EQ(pool->GetItem(), a);
}

TEST_F(QelItemPoolTest, ACopyTakenUnderAParentKeepsItsWorldOrItsLocalPlacement)
{
    engine::Transform& holder = engine::GameObject::Create("Holder").get_transform();
    holder.localPosition = {50, 0, 0};
    holder.localScale = {2, 2, 2};
    engine::GameObject* a = pool->GetItem();
    engine::GameObject* b = pool->GetItem();
    for (engine::GameObject* copy : {a, b})
        dynamic_cast<engine::RectTransform&>(copy->get_transform()).anchoredPosition = {10, 0};
    pool->Discard(a);
    pool->Discard(b);

    ASSERT_EQ(pool->GetItemUnder(holder, true), a);
    auto& kept = dynamic_cast<engine::RectTransform&>(a->get_transform());
    EXPECT_EQ(kept.get_parent(), &holder);
    // Keeping the world placement converts it into the holder's space: (10 - 50) / 2 = -20, with a
    // scale of 1 / 2 = 0.5. The other copy keeps its local values, so the holder moves and
    // enlarges it instead.
    EXPECT_EQ(kept.anchoredPosition, engine::Vector2(-20, 0));
    EXPECT_EQ(kept.localScale, engine::Vector3(0.5f, 0.5f, 0.5f));
    ASSERT_EQ(pool->GetItemUnder(holder, false), b);
    auto& local = dynamic_cast<engine::RectTransform&>(b->get_transform());
    EXPECT_EQ(local.get_parent(), &holder);
    EXPECT_EQ(local.anchoredPosition, engine::Vector2(10, 0));
    EXPECT_EQ(local.localScale, engine::Vector3(1, 1, 1));
    EXPECT_EQ(pool->External(), 2);
    EXPECT_EQ(pool->get_count(), 0);
}

TEST_F(QelItemPoolTest, QueuedCopiesGoToTheHandlerAndAMissingEndHandlerIsAnError)
{
    engine::GameObject* a = pool->GetItem();
    engine::GameObject* b = pool->GetItem();
    pool->Discard(a);
    pool->Discard(b);
    runtime.Frame(); // running dry twice raised the target to 4: two more are made over frames
    runtime.Frame();
    ASSERT_EQ(pool->get_count(), 4);
    pool->set_mPrepareNumber(2); // no handler: the copies stay queued and the end needs its handler
    EXPECT_EQ(pool->get_count(), 4);
    EXPECT_EQ(ErrorsLogged(), 0u);
    std::vector<engine::GameObject*> received;
    pool->OnCreateGO = [&](engine::GameObject* copy) { received.push_back(copy); };
    pool->set_mPrepareNumber(3);
    // The handler takes the three copies asked for out of the four queued. They count as external
    // from then on and one stays behind. The missing end handler is logged as an error but does
    // not stop the delivery.
    EXPECT_EQ(received.size(), 3u);
    EXPECT_TRUE(Logged("OnCreateEnd == null"));
    EXPECT_EQ(pool->get_count(), 1);
    EXPECT_EQ(pool->External(), 3);
    pool->DestroyAll();
    EXPECT_EQ(pool->get_count(), 0);
    // DestroyAll also resets the external count, although three copies had been handed out.
    EXPECT_EQ(pool->External(), 0);
    EXPECT_THROW(pool->Discard(nullptr), std::invalid_argument);
}

} // namespace
} // namespace qel::testing
