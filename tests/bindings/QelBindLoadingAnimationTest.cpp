// The busy ring: its fill swings between the bounds at LengthSpeed hundredths per second and the
// ring turns clockwise at RotateSpeed degrees per second while IsAnimate; the gradient follows
// the object's z angle; cleared IsAnimate stops it all.
#include "MediaBindingFixture.h"
#include "bindings/QelBindLoadingAnimation.h"

namespace qel::testing {
namespace {

class QelBindLoadingAnimationTest : public MediaBindingTest {
protected:
    void SetUp() override
    {
        loading = &Add<QelBindLoadingAnimation>("Busy", [this](QelBindLoadingAnimation& l) {
            l.get_gameObject().AddComponent<engine::RectTransform>();
            ring = &l.get_gameObject().AddComponent<Annulus>();
            ring->set_fillAmount(0.5f);
            gradient = &l.get_gameObject().AddComponent<UIGradient>();
            l.AnnulusScirpt = *ring;
            l.GraditentScript = *gradient;
            l.LengthSpeed = 30;
            l.RotateSpeed = 90;
        });
    }

    QelBindLoadingAnimation* loading = nullptr;
    Annulus* ring = nullptr;
    UIGradient* gradient = nullptr;
};

TEST_F(QelBindLoadingAnimationTest, TheFillSwingsBetweenItsBoundsAndTheRingTurnsClockwise)
{
    runtime.Frame();
    EXPECT_FLOAT_EQ(loading->lengthSpeed, 30);
    float low = 1, high = 0;
    RunFor(1); // 0.3 of the turn per second: 0.5 reaches 0.7 within the second
    for (int frame = 0; frame < 600; ++frame) {
        runtime.Frame();
        low = std::min(low, ring->get_fillAmount());
        high = std::max(high, ring->get_fillAmount());
    }
    EXPECT_LT(low, 0.2f);
    EXPECT_GT(low, 0.19f);
    EXPECT_GT(high, 0.7f);
    EXPECT_LT(high, 0.71f);
    const float z = loading->get_transform().get_localEulerAngles().z;
    EXPECT_NEAR(gradient->Angle, z, 1e-3);
    EXPECT_NEAR(std::fmod(z + 360, 360.0f), std::fmod(360 - std::fmod(90 * engine::Time::get_time(), 360.0), 360.0), 2);
}

TEST_F(QelBindLoadingAnimationTest, ClearedIsAnimateStopsTheRing)
{
    loading->IsAnimate = false;
    RunFor(1);
    EXPECT_FLOAT_EQ(ring->get_fillAmount(), 0.5f);
    EXPECT_NEAR(loading->get_transform().get_localEulerAngles().z, 0, 1e-3);
}

} // namespace
} // namespace qel::testing
