/*
 * Builds a window from a recipe: page and bridge first, then flags, colour, place and close
 * behaviour, then registration, loading and showing. The order carries meaning, since later steps
 * read what earlier ones set. The finished window sends its file drags back through the shared
 * context to its own page.
 */
#include "lib/windowfactory.h"

#include "lib/appconfig.h"
#include "lib/apppage.h"
#include "lib/bridge.h"
#include "lib/compositor.h"
#include "lib/hostcontext.h"
#include "lib/hostlog.h"
#include "lib/webwindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWebChannel>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

WindowFactory::WindowFactory(HostContext& context, QWebEngineProfile* profile)
    : m_context(context)
    , m_profile(profile) {}

// A taken label gives null and a message in `*error`, so `error` must not be null; success leaves
// it untouched.
WebWindow* WindowFactory::build(const WindowRecipe& recipe, QString* error) {
    if (m_context.windows().find(recipe.label)) {
        *error = QStringLiteral("a window with label `%1` already exists").arg(recipe.label);
        return nullptr;
    }
    // A transparent recipe still gets an opaque window where nothing composites, and the page
    // script is told so.
    const bool translucent = recipe.transparent && Compositor::translucencyWorks();
    auto* window = new WebWindow(recipe.label);
    attachPage(window, !translucent);

    Qt::WindowFlags flags = Qt::Window;
    if (!recipe.decorations)
        flags |= Qt::FramelessWindowHint;
    if (recipe.alwaysOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    if (recipe.skipTaskbar)
        flags |= Qt::Tool;
    if (!recipe.shadow)
        flags |= Qt::NoDropShadowWindowHint;
    // Set while the window is still hidden, because Qt hides a visible window when its flags
    // change.
    window->setWindowFlags(flags);
    // Must precede setBackgroundColour, which reads this attribute and leaves translucent windows
    // alone.
    window->setAttribute(Qt::WA_TranslucentBackground, translucent);
    window->setBackgroundColour(m_background.colour());
    window->setAttribute(Qt::WA_ShowWithoutActivating, !recipe.focused);
    window->setWindowTitle(recipe.title);
    place(window, recipe);
    attachBehaviour(window, recipe);

    // Registered before loading, so events addressed to this label can find the window from the
    // page's first moments.
    m_context.windows().add(window);
    // The window as context ends the connection with it. The lambda uses `this`, so the factory
    // must outlive its windows.
    QObject::connect(window, &WebWindow::fileDrag, window,
                     [this, label = recipe.label](const QString& event, const QString& payload) {
                         m_context.emitEventTo(label, event, payload);
                     });
    window->load(AppConfig::clientUrl(recipe.route));
    if (recipe.visible)
        window->show();
    return window;
}

// Wires the page to the host: the bridge is published on a web channel under the name `host`, and
// a script is injected to go with it. All of this is done before build() loads the URL, so the
// first document already has it.
void WindowFactory::attachPage(WebWindow* window, bool opaque) {
    auto* page = new AppPage(m_profile, m_context.originPolicy(), window);
    auto* channel = new QWebChannel(page);
    auto* bridge = new Bridge(&m_context, window->label(), page, page);
    channel->registerObject(QStringLiteral("host"), bridge);
    page->setWebChannel(channel);

    const QString applicationOrigin = AppConfig::clientBaseUrl().adjusted(QUrl::RemovePath).toString();
    QWebEngineScript script;
    script.setName(QStringLiteral("lumivale-host"));
    // Runs before the document's own scripts, and in their world, so they can use what it defines;
    // subframes get it as well.
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(true);
    script.setSourceCode(
        Bridge::pageScript(window->label(), {applicationOrigin}, AppConfig::serviceDomain(), opaque));
    page->scripts().insert(script);

    window->setPage(page);
    // Until this is set, HostContext skips the window when it sends events.
    window->setBridge(bridge);
}

void WindowFactory::place(WebWindow* window, const WindowRecipe& recipe) {
    if (recipe.resizable) {
        window->resize(recipe.innerSize);
        if (recipe.minimumSize)
            window->setMinimumSize(*recipe.minimumSize);
    } else {
        // Minimum and maximum become the same size, so a recipe's minimumSize has no effect here.
        window->setFixedSize(recipe.innerSize);
    }
    // An explicit position wins over centring; with neither, placement is left to the window
    // system.
    if (recipe.position) {
        window->move(*recipe.position);
    } else if (recipe.centred) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            // An 800x600 window in a free area of 1920x1040 at the origin lands at (560, 220). The
            // size leaves out the frame's decorations.
            QRect frame(QPoint(), recipe.innerSize);
            frame.moveCenter(screen->availableGeometry().center());
            window->move(frame.topLeft());
        }
    }
}

// A handler that returns false keeps the window alive; destroyWindow() gets past each of them.
void WindowFactory::attachBehaviour(WebWindow* window, const WindowRecipe& recipe) {
    window->setHideOnFocusLoss(recipe.hideOnFocusLoss);
    switch (recipe.closeBehaviour) {
    case CloseBehaviour::HideWithNotice:
        window->setCloseRequestHandler([](WebWindow& w) {
            HostLog::out(QString::fromUtf8(WindowRecipe::kCloseNotice));
            // Hidden rather than closed, so the page keeps its state and reveal() can bring it
            // back.
            w.hide();
            return false;
        });
        break;
    case CloseBehaviour::RefuseWithNotice:
        window->setCloseRequestHandler([](WebWindow&) {
            HostLog::out(QString::fromUtf8(WindowRecipe::kCloseNotice));
            return false;
        });
        break;
    case CloseBehaviour::RefuseSilently:
        window->setCloseRequestHandler([](WebWindow&) { return false; });
        break;
    // No handler is attached, so closeEvent accepts the close.
    case CloseBehaviour::Close:
        break;
    }
}
