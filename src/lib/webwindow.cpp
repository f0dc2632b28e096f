/*
 * Gives a web view its window behaviour: guarded closing, hiding on lost focus and reports of file
 * drags. Qt's events drive it, and the handler and flags set beforehand decide the outcome. Drag
 * events still go on to the base class, so the page sees them too.
 */
#include "lib/webwindow.h"

#include "lib/filedrop.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QEvent>
#include <QWebEnginePage>
#include <utility>

WebWindow::WebWindow(QString label, QWidget* parent)
    : QWebEngineView(parent)
    , m_label(std::move(label)) {
    // Qt deletes the object after an accepted close, so a pointer kept elsewhere needs a QPointer
    // or the closed signal.
    setAttribute(Qt::WA_DeleteOnClose);
}

void WebWindow::reveal() {
    // Clears just the minimised bit, so a maximised window stays maximised.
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
    // Set before close(), which calls closeEvent before it returns.
    m_destroying = true;
    close();
}

void WebWindow::closeEvent(QCloseEvent* event) {
    // The order matters: a forced close never asks the handler, and a window without one simply
    // closes.
    if (m_destroying || !m_onCloseRequest || m_onCloseRequest(*this)) {
        event->accept();
        emit closed();
        return;
    }
    event->ignore();
}

void WebWindow::changeEvent(QEvent* event) {
    QWebEngineView::changeEvent(event);
    // The event comes for gained focus as well, hence the isActiveWindow test.
    if (event->type() == QEvent::ActivationChange && m_hideOnFocusLoss && isVisible() && !isActiveWindow())
        hide();
}

void WebWindow::dragEnterEvent(QDragEnterEvent* event) {
    const QString payload = fileDropPayload(*event->mimeData(), event->position(), devicePixelRatioF());
    m_fileDragInside = !payload.isEmpty();
    if (m_fileDragInside)
        emit fileDrag(QString::fromLatin1(FileDragEvent::kEnter), payload);
    QWebEngineView::dragEnterEvent(event);
}

void WebWindow::dragLeaveEvent(QDragLeaveEvent* event) {
    // Clears the flag while reading it, so one entry yields at most one leave.
    if (std::exchange(m_fileDragInside, false))
        emit fileDrag(QString::fromLatin1(FileDragEvent::kLeave), QStringLiteral("null"));
    QWebEngineView::dragLeaveEvent(event);
}

void WebWindow::dropEvent(QDropEvent* event) {
    // A drop ends the drag without a leave event, so the flag is reset here.
    m_fileDragInside = false;
    if (const QString payload = fileDropPayload(*event->mimeData(), event->position(), devicePixelRatioF());
        !payload.isEmpty())
        emit fileDrag(QString::fromLatin1(FileDragEvent::kDrop), payload);
    QWebEngineView::dropEvent(event);
}
