/*
 * Builds plain components, whose hooks do nothing until a subclass overrides them.
 */
#include "engine/scene/Component.h"

namespace whisk {

Component* Component::create() { return createAutoreleased<Component>(); }

}  // namespace whisk
