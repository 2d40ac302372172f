#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

/// Draws its object's model held by a joint of another object's posed model (a rifle in a
/// hand): the window places the drawing at the joint's animated pose, with the model's
/// `grip` node on the joint. Only the drawing moves; the object's transform, which the game
/// aims and shoots from, stays its own.
class JointAttachment : public Component {
  public:
    /// The object whose MeshFilter model holds the joint.
    ObjectRef holder;
    /// The holder's joint node ("Hand_R").
    std::string joint;
    /// This model's node that sits on the joint ("Grip"); "" puts the model's origin there.
    std::string grip;

    static void Register();
};

}  // namespace engine
