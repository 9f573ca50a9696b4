/*
 * Feeds key and cursor events to the input system without a window and checks both ways they come
 * out: the key maps that are asked for state, and the messages on the bus. Key messages are posted
 * and need Deliver(), while cursor messages arrive at once. The key functions are static, so the
 * tests call them on the class, and SetUp() runs Init() to begin with empty maps.
 */
#include <string>
#include <vector>

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include "core/InputSystem.hpp"
#include "support/BusFixture.hpp"

namespace
{
using namespace Vesk;

struct KeyEvent
{
    int key;
    int action;
    int mods;
};

struct Heard
{
    std::vector<KeyEvent> keys;
    std::vector<std::pair<float, float>> cursor;
};

// The key maps with a live bus. Without a window InputSystem::Update only takes the copy of the current
// map; the key events that a poll would deliver are then handed to OnKey, as the polling does.
class InputSystemTest : public Test::BusFixture
{
protected:
    void SetUp() override
    {
        BusFixture::SetUp();
        input.Init();
        listeners.Listen(MessageType::Input, [](MessageData* m, void* owner) {
            auto* in = static_cast<InputMessageData*>(m);
            static_cast<Heard*>(owner)->keys.push_back({in->key, in->action, in->mods});
        });
        listeners.Listen(MessageType::Mouse, [](MessageData* m, void* owner) {
            auto* mouse = static_cast<MouseMessageData*>(m);
            static_cast<Heard*>(owner)->cursor.emplace_back(mouse->x, mouse->y);
        });
        Deliver();
    }
    void TearDown() override
    {
        // Done before the base is torn down, so the listeners go while the fixture is still set
        // up.
        listeners.Clear();
        BusFixture::TearDown();
    }

    // Update() has to come first: its copy then holds the state before these events, and a key is
    // triggered when it is down now but was not in the copy. With the order reversed, a fresh
    // press would already be in the copy and never count as triggered.
    void Poll(const std::vector<KeyEvent>& events)
    {
        input.Update(0.0f);
        for (const KeyEvent& e : events)
            InputSystem::OnKey(nullptr, e.key, 0, e.action, e.mods);
    }

    InputSystem input;
    Heard heard;
    // Declared after the record whose address it holds, so it is destroyed first.
    ListenerList listeners{&heard};
};

struct PollCase
{
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    std::string name;
    std::vector<std::vector<KeyEvent>> polls;
    // Needs one entry for each poll, as does the next list, because the test indexes both by poll
    // number without a check.
    std::vector<bool> down;      // IsKeyDown(GLFW_KEY_A) after each poll
    std::vector<bool> triggered; // IsKeyTriggered(GLFW_KEY_A) after each poll
};

void PrintTo(const PollCase& c, std::ostream* out) { *out << c.name; }

constexpr int A = GLFW_KEY_A;

class InputPollTest : public InputSystemTest, public ::testing::WithParamInterface<PollCase>
{
};

TEST_P(InputPollTest, KeyMapsFollowThePolls)
{
    const PollCase& c = GetParam();
    for (std::size_t i = 0; i < c.polls.size(); ++i)
    {
        Poll(c.polls[i]);
        EXPECT_EQ(InputSystem::IsKeyDown(A), c.down[i]) << "after poll " << i;
        EXPECT_EQ(InputSystem::IsKeyTriggered(A), c.triggered[i]) << "after poll " << i;
    }
}

// A press and release within one poll cancel out in the maps, and a release and press leave a held
// key untriggered. A repeat alone does not put a key down.
INSTANTIATE_TEST_SUITE_P(
    Polls, InputPollTest,
    ::testing::Values(
        PollCase{"PressedHeldReleased",
                 {{{A, GLFW_PRESS, 0}}, {}, {}, {{A, GLFW_RELEASE, 0}}, {}},
                 {true, true, true, false, false},
                 {true, false, false, false, false}},
        PollCase{"PressedAndReleasedInOnePollIsNeverDown",
                 {{{A, GLFW_PRESS, 0}, {A, GLFW_RELEASE, 0}}, {}},
                 {false, false},
                 {false, false}},
        PollCase{"ReleasedAndPressedAgainInOnePollStaysDown",
                 {{{A, GLFW_PRESS, 0}}, {{A, GLFW_RELEASE, 0}, {A, GLFW_PRESS, 0}}, {}},
                 {true, true, true},
                 {true, false, false}},
        PollCase{"RepeatsChangeNothing",
                 {{{A, GLFW_REPEAT, 0}}, {{A, GLFW_PRESS, 0}}, {{A, GLFW_REPEAT, 0}, {A, GLFW_REPEAT, 0}}},
                 {false, true, true},
                 {false, true, false}},
        PollCase{"OtherKeysLeaveItAlone",
                 {{{A, GLFW_PRESS, 0}, {GLFW_KEY_D, GLFW_PRESS, 0}}, {{GLFW_KEY_D, GLFW_RELEASE, 0}}},
                 {true, true},
                 {true, false}}),
    [](const ::testing::TestParamInfo<PollCase>& info) { return info.param.name; });

TEST_F(InputSystemTest, EveryKeyActionIsPostedForTheNextBusUpdate)
{
    // Unlike the maps, the messages keep each action and its order, even when the press and
    // release fall in one poll.
    Poll({{A, GLFW_PRESS, GLFW_MOD_SHIFT}, {A, GLFW_REPEAT, GLFW_MOD_SHIFT}, {A, GLFW_RELEASE, 0}});
    EXPECT_TRUE(heard.keys.empty());
    Deliver();
    ASSERT_EQ(heard.keys.size(), 3u);
    EXPECT_EQ(heard.keys[0].action, GLFW_PRESS);
    EXPECT_EQ(heard.keys[0].mods, GLFW_MOD_SHIFT);
    EXPECT_EQ(heard.keys[1].action, GLFW_REPEAT);
    EXPECT_EQ(heard.keys[2].action, GLFW_RELEASE);
    for (const KeyEvent& e : heard.keys)
        EXPECT_EQ(e.key, A);
}

TEST_F(InputSystemTest, CursorMovesAreSentAtOnce)
{
    // There is no Deliver() here: the message has been heard when the call returns.
    InputSystem::OnCursor(nullptr, 12.75, 640.5);
    ASSERT_EQ(heard.cursor.size(), 1u);
    EXPECT_FLOAT_EQ(heard.cursor[0].first, 12.75f);
    EXPECT_FLOAT_EQ(heard.cursor[0].second, 640.5f);
}

TEST_F(InputSystemTest, InitEmptiesTheKeyMaps)
{
    Poll({{A, GLFW_PRESS, 0}});
    // A held key is dropped without any release event.
    input.Init();
    EXPECT_FALSE(InputSystem::IsKeyDown(A));
    EXPECT_FALSE(InputSystem::IsKeyTriggered(A));
}

} // namespace
