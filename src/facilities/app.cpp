/*
 * Serves fixed application constants as synchronous commands; the text is converted to a QString
 * once, at registration, and the handler's own copy answers each call.
 */
#include "facilities/app.h"

#include "lib/appconfig.h"
#include "lib/commandrouter.h"

void registerAppFacility(CommandRouter& router) {
    const auto constant = [&router](const QString& name, const char* value) {
        router.addSync(name, CommandAccess::Facility, [text = QString::fromUtf8(value)](const CommandCall&) {
            return CommandResult::success(text);
        });
    };
    constant("app|version", AppConfig::kVersion);
    constant("app|name", AppConfig::kProductName);
    constant("app|identifier", AppConfig::kIdentifier);
}
