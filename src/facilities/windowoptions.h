#pragma once

#include "lib/commandargs.h"
#include "lib/windowrecipe.h"

// A window recipe from the options of `window|create`; `args` keeps the first bad option.
WindowRecipe windowRecipeFromOptions(const QJsonObject& options, CommandArgs& args);
