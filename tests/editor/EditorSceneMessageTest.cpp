/*
 * Calls OnEditorSceneMessage directly, without a world or drawn windows: the open flag starts true
 * and must outlast LOADING_END and a key message, so only the last call can clear it.
 */
#include <gtest/gtest.h>

#include "core/MessageData.hpp"
#include "core/ProgramFlags.hpp"
#include "editor/SystemEditor.hpp"

namespace Vesk
{
namespace
{

TEST(EditorSceneMessage, AnotherSceneClosesTheEditorAndTheLoadNoticeDoesNot)
{
    EditorOpen() = true;
    SceneMessageData loaded(Hash_String("LOADING_END"));
    OnEditorSceneMessage(&loaded, nullptr);
    EXPECT_TRUE(EditorOpen());
    InputMessageData key(65, 1, 0);
    OnEditorSceneMessage(&key, nullptr);
    EXPECT_TRUE(EditorOpen());
    SceneMessageData menu(Hash_String("Game_MainMenu"));
    OnEditorSceneMessage(&menu, nullptr);
    EXPECT_FALSE(EditorOpen());
}

} // namespace
} // namespace Vesk
