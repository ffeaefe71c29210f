/*
 * Registers ConfigManager, LanguageManager and TextTranslate with the given registry, so that they
 * are known as engine types.
 */
#include "config/ConfigTypes.h"

#include "config/ConfigManager.h"
#include "config/LanguageManager.h"
#include "config/TextTranslate.h"

namespace qel {

void RegisterConfigTypes(engine::TypeRegistry& registry)
{
    registry.Register<ConfigManager>();
    registry.Register<LanguageManager>();
    registry.Register<TextTranslate>();
}

} // namespace qel
