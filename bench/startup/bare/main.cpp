#include "pagescheme.h"

#include <QApplication>
#include <QUrl>
#include <QWebEngineProfile>
#include <QWebEngineView>

// One frameless window of the login window's size on a persistent profile, like the host's first window.
int main(int argc, char** argv) {
    QCoreApplication::setApplicationName(QStringLiteral("lumivale-bench-bare"));
    PageScheme::registerScheme();
    QApplication app(argc, argv);

    QWebEngineProfile profile(QStringLiteral("bare"));
    profile.installUrlSchemeHandler("app", new PageScheme(&profile));

    QWebEngineView view;
    view.setPage(new QWebEnginePage(&profile, &view));
    view.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    view.setFixedSize(340, 472);
    view.load(QUrl(QStringLiteral("app://localhost/login")));
    view.show();
    return app.exec();
}
