#pragma once

#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "core/Hash_String.hpp"

namespace Vesk
{

// What a Transform reads of its parent's skeleton to ride on one of its bones. The skeletal animation
// component implements it; a Transform asks the parent's first component of the "Animation" family.
// Answers for the pose of the skeleton's last update. Main thread only.
class BoneSource
{
public:
    // Where a bone is: its world position in the skeleton's space, x already mirrored while the skeleton
    // is drawn flipped horizontally, and its local rotation in degrees.
    struct Pose
    {
        glm::vec2 offset;
        float rotationDegrees;
    };

    // The family of the components that may implement it.
    static const Hash_String& Family()
    {
        static const Hash_String family("Animation");
        return family;
    }

    // The named bone's pose, or nothing without a skeleton or without a bone of that name.
    virtual std::optional<Pose> FindBonePose(const std::string& name) const = 0;

protected:
    ~BoneSource() = default;
};

} // namespace Vesk
