/*
 * Turns the JSON options of a new window into a recipe, filling in a default for each option but
 * the label, which is required.
 */
#include "facilities/windowoptions.h"

WindowRecipe windowRecipeFromOptions(const QJsonObject& options, CommandArgs& args) {
    // Presents the options as a call's arguments so the same readers work on them and errors name
    // the nested key. The reader keeps a reference to this call, so it must be a named local.
    const CommandCall call{QStringLiteral("window|create"), options, {}, {}};
    CommandArgs read(call);
    WindowRecipe recipe;
    recipe.label = read.string("label");
    recipe.route = read.optionalString("url", QStringLiteral("/"));
    recipe.title = read.optionalString("title", recipe.label);
    recipe.innerSize = QSize(int(read.optionalNumber("width", 800)), int(read.optionalNumber("height", 600)));
    const double minWidth = read.optionalNumber("minWidth", 0);
    const double minHeight = read.optionalNumber("minHeight", 0);
    // One positive side is enough to set a minimum; the other may stay 0, meaning no limit.
    if (minWidth > 0 || minHeight > 0)
        recipe.minimumSize = QSize(int(minWidth), int(minHeight));
    recipe.resizable = read.optionalBoolean("resizable", true);
    recipe.centred = read.optionalBoolean("center", false);
    // A lone coordinate gets 0 for its partner: x 40 without y gives (40, 0).
    if (options.contains("x") || options.contains("y"))
        recipe.position = QPoint(int(read.optionalNumber("x", 0)), int(read.optionalNumber("y", 0)));
    recipe.visible = read.optionalBoolean("visible", true);
    recipe.focused = read.optionalBoolean("focus", true);
    recipe.alwaysOnTop = read.optionalBoolean("alwaysOnTop", false);
    recipe.skipTaskbar = read.optionalBoolean("skipTaskbar", false);
    recipe.shadow = read.optionalBoolean("shadow", true);
    recipe.decorations = read.optionalBoolean("decorations", true);
    recipe.transparent = read.optionalBoolean("transparent", false);
    if (!read.ok())
        args.adopt(read);
    return recipe;
}
