#pragma once

#include <QWebEngineView>
#include <functional>

class Bridge;

// A top-level window showing one page of the client. What a close request or a loss of focus does
// is attached when the window is built.
class WebWindow : public QWebEngineView {
    Q_OBJECT
public:
    WebWindow(QString label, QWidget* parent = nullptr);

    const QString& label() const { return m_label; }
    Bridge* bridge() const { return m_bridge; }
    void setBridge(Bridge* bridge) { m_bridge = bridge; }

    // Returns true when the window may close; otherwise the close is refused.
    void setCloseRequestHandler(std::function<bool(WebWindow&)> handler) {
        m_onCloseRequest = std::move(handler);
    }
    void setHideOnFocusLoss(bool hide) { m_hideOnFocusLoss = hide; }

    bool translucent() const { return testAttribute(Qt::WA_TranslucentBackground); }
    // What an opaque window and its page show where the page paints nothing; translucent windows
    // keep showing what lies behind them.
    void setBackgroundColour(const QColor& colour);

    // Un-minimises, shows and focuses the window.
    void reveal();
    // Closes for real, bypassing the close request handler.
    void destroyWindow();

signals:
    // The window accepted a close and is going away; its label is free from now on.
    void closed();
    // Local files entered, left or were dropped on the window (`FileDragEvent`); the page still
    // receives the drag itself.
    void fileDrag(const QString& event, const QString& payloadJson);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QString m_label;
    Bridge* m_bridge = nullptr;
    std::function<bool(WebWindow&)> m_onCloseRequest;
    bool m_hideOnFocusLoss = false;
    bool m_destroying = false;
    // A leave is reported only for a drag whose entry was.
    bool m_fileDragInside = false;
};
