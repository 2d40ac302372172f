#include "engine/EngineTypes.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace engine {

void RegisterEngineTypes() {
    UiRect::Register();
    Text::Register();
    Button::Register();
    Image::Register();
    Canvas::Register();
}

}  // namespace engine
