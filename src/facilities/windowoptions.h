#pragma once

#include "desktops/setup/windowrecipes.h"
#include "lib/commandargs.h"

// A window recipe from the options of `window|create`; `args` keeps the first bad option.
WindowRecipe windowRecipeFromOptions(const QJsonObject& options, CommandArgs& args);
