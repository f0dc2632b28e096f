#pragma once

#include "lib/windowrecipe.h"

namespace WindowRecipes {
// The fixed recipes of `main`, `login` and `msgbox`; nothing for other labels.
std::optional<WindowRecipe> fixed(const QString& label, bool shadow);
// An `extend` window showing the given application route and title.
WindowRecipe extend(const QString& route, const QString& title, bool shadow);
} // namespace WindowRecipes
