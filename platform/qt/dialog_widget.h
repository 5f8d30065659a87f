// DialogWidget: the top-level widget of a dialog. It turns the window's own events into the
// messages of the dialog object attached to it: a close request (the title bar's button, the
// window manager's Alt+F4) into WM_CLOSE, painting into WM_PAINT, and a right click on the
// dialog's background into its system menu. A disabled window (the owner of a running modal
// dialog) ignores close requests.
#pragma once

#include <QWidget>

namespace platform {

class DialogWidget final : public QWidget {
public:
    explicit DialogWidget(Qt::WindowFlags flags);

protected:
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace platform
