#pragma once

namespace Vesk
{

class Component;
class GameObject;
class GameLogicSystem;
class Hash_String;
class SceneBuffer;

// How triggers and game functions find the objects they act on. Both take the first object of a scene
// buffer's active objects, in list order, whose "Name" has the hash of the name. Main thread only.

// In the scene of the part's owner: null without an owner, without a buffer or without such an object.
GameObject* FindInOwnerScene(const Component& part, const Hash_String& name);

// The game logic system (its place in the engine's list), or null when there is none.
GameLogicSystem* GameLogic();
// The shown scene: the game logic system's front buffer, or null without that system.
SceneBuffer* ShownScene();
// In the shown scene: null without the game logic system or without such an object.
GameObject* FindInShownScene(const Hash_String& name);

} // namespace Vesk
