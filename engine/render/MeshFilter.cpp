#include "engine/render/MeshFilter.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

void MeshFilter::Register() {
    TypeRegistry::Register<MeshFilter>("MeshFilter")
        .Field("mesh", &MeshFilter::mesh)
        .Field("model", &MeshFilter::model)
        .Field("materialSwaps", &MeshFilter::materialSwaps)
        .Field("parts", &MeshFilter::parts);
}

}  // namespace engine
