/*
 * Checks what Input reports while no source is installed: rest values for mouse, touches and axis,
 * but exceptions for a bad button or touch index.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/ui/Input.h"

using namespace qel::engine;

namespace {

TEST(InputTest, WithoutAnInputSourceEveryDeviceIsIdle)
{
    EXPECT_EQ(Input::get_mousePosition(), Vector3(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::get_touchCount(), 0);
    EXPECT_THROW(Input::GetMouseButton(3), std::invalid_argument);
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0);
}

} // namespace
