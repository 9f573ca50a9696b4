// What the editor's own sources share of one another; not for other layers.
#pragma once

#include <optional>

#include <glm/vec2.hpp>
#include <imgui.h>

namespace Vesk
{

class GameLogicSystem;
class GameObject;
class ManagerSpriteLayers;
class Transform;

// Colours of the editor's texts.
namespace EditorColours
{
inline const ImVec4 Yellow(1.0f, 1.0f, 0.0f, 1.0f);       // titles
inline const ImVec4 LightBlue(0.04f, 0.9f, 1.0f, 1.0f);   // field labels
inline const ImVec4 Teal(0.0f, 1.0f, 0.8f, 1.0f);         // the add and remove rows
inline const ImVec4 White(1.0f, 1.0f, 1.0f, 1.0f);
} // namespace EditorColours

// The game logic system at place 6, or null.
GameLogicSystem* EditorLogicSystem();

// The size of the object's box for picking and for the overlay: its Transform's Width and Height, but for
// a Spine skeleton its rectangle collider's (a skeleton's Transform does not describe its extent); none
// for a skeleton without a rectangle collider.
std::optional<glm::vec2> EditorBoxSize(const GameObject& object, const Transform& transform);

// A disabled "(?)" (or the given text) with a tooltip while it is hovered.
void HelpMarker(const char* tip, const char* text = "(?)");

// Object list (ObjectList.cpp): the sprite-layer switches of the manager (nothing without one), and the
// camera moved to an object (not for a HUD sprite or an object without a Transform).
void DrawSpriteLayerTrees(ManagerSpriteLayers* layers);
void FocusCameraOnObject(GameObject* object);
void ResetObjectListState();

// Inspector (Inspector.cpp): its floating copy while it lives, the end of its placement (the copy is
// marked dead) and its process-wide state put back.
GameObject* InspectorFloatingCopy();
void EndInspectorPlacement();
void ResetInspectorState();

} // namespace Vesk
