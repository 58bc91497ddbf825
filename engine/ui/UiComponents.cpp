/*
 * Fills the shared component registry, pairing each UI class with a string name; changing a string
 * here cuts off the scene files that still use the old one.
 */
#include "engine/ui/UiComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"

namespace engine {

void registerUiComponents() {
    ComponentRegistry& r = componentRegistry();
    r.add<Canvas>("Canvas");
    r.add<RectTransform>("RectTransform");
    r.add<Text>("Text");
    r.add<Image>("Image");
    r.add<Button>("Button");
    r.add<TextInput>("TextInput");
    r.add<Scrollbar>("Scrollbar");
}

}  // namespace engine
