/*
 * Describes windows as plain data that WindowFactory::build turns into real ones. Each recipe
 * starts from the defaults of WindowRecipe and sets only what is particular to its label, so a
 * change to those defaults reaches the windows that leave the field alone.
 */
#include "desktops/setup/windowrecipes.h"

namespace WindowRecipes {

std::optional<WindowRecipe> fixed(const QString& label, bool shadow) {
    WindowRecipe recipe;
    recipe.label = label;
    recipe.shadow = shadow;
    if (label == QLatin1String("main")) {
        recipe.route = "/";
        recipe.title = "岚讯";
        recipe.innerSize = {1280, 860};
        recipe.minimumSize = QSize(375, 780);
        recipe.closeBehaviour = CloseBehaviour::HideWithNotice;
    } else if (label == QLatin1String("login")) {
        recipe.route = "/login";
        recipe.title = "岚讯 - 登录";
        recipe.innerSize = {340, 472};
        recipe.resizable = false;
        recipe.visible = true;
        recipe.closeBehaviour = CloseBehaviour::RefuseSilently;
    } else if (label == QLatin1String("msgbox")) {
        recipe.route = "/msg";
        recipe.title = "消息通知";
        recipe.innerSize = {240, 300};
        recipe.resizable = false;
        recipe.centred = false;
        // This is the negated inner size: a 240 by 300 window with its top left corner here ends
        // exactly at (0, 0), just off a screen that begins there.
        recipe.position = QPoint(-240, -300);
        recipe.alwaysOnTop = true;
        recipe.focused = false;
        recipe.skipTaskbar = true;
        recipe.hideOnFocusLoss = true;
        recipe.closeBehaviour = CloseBehaviour::RefuseWithNotice;
    } else {
        // Callers with a label from outside must test for this; create_window does so before it
        // builds.
        return std::nullopt;
    }
    return recipe;
}

WindowRecipe extend(const QString& route, const QString& title, bool shadow) {
    WindowRecipe recipe;
    // The label is the same for each call, and the factory refuses a taken label, so a second
    // `extend` window cannot be built while the first is registered.
    recipe.label = "extend";
    recipe.route = route;
    recipe.title = title;
    recipe.innerSize = {1024, 960};
    recipe.minimumSize = QSize(375, 780);
    recipe.shadow = shadow;
    return recipe;
}

} // namespace WindowRecipes
