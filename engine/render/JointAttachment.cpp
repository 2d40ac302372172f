#include "engine/render/JointAttachment.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

void JointAttachment::Register() {
    TypeRegistry::Register<JointAttachment>("JointAttachment")
        .Field("holder", &JointAttachment::holder)
        .Field("joint", &JointAttachment::joint)
        .Field("grip", &JointAttachment::grip);
}

}  // namespace engine
