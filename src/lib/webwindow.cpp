#include "lib/webwindow.h"

#include "lib/filedrop.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QEvent>
#include <QWebEnginePage>

WebWindow::WebWindow(QString label, QWidget* parent)
    : QWebEngineView(parent)
    , m_label(std::move(label)) {
    setAttribute(Qt::WA_DeleteOnClose);
}

void WebWindow::reveal() {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void WebWindow::setBackgroundColour(const QColor& colour) {
    if (translucent())
        return;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colour);
    setPalette(palette);
    setAutoFillBackground(true);
    page()->setBackgroundColor(colour);
}

void WebWindow::destroyWindow() {
    m_destroying = true;
    close();
}

void WebWindow::closeEvent(QCloseEvent* event) {
    if (m_destroying || !m_onCloseRequest || m_onCloseRequest(*this)) {
        event->accept();
        emit closed();
        return;
    }
    event->ignore();
}

void WebWindow::changeEvent(QEvent* event) {
    QWebEngineView::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && m_hideOnFocusLoss && isVisible() && !isActiveWindow())
        hide();
}

void WebWindow::dropEvent(QDropEvent* event) {
    if (const QString payload = fileDropPayload(*event->mimeData(), event->position(), devicePixelRatioF());
        !payload.isEmpty())
        emit filesDropped(payload);
    QWebEngineView::dropEvent(event);
}
