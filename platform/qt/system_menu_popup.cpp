#include "platform/qt/system_menu_popup.h"

#include <QMenu>

#include "platform/menu.h"
#include "platform/qt/widget_text.h"
#include "platform/qt/window_handle.h"
#include "platform/wnd.h"

namespace platform {

void OpenSystemMenu(CWnd& window, QPoint globalPosition) {
    const CMenu* items = window.GetSystemMenu(FALSE);
    QWidget* widget = WidgetOf(&window);
    if (items == nullptr || widget == nullptr) {
        return;
    }
    auto* menu = new QMenu(widget);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const HWND target = window.GetSafeHwnd();
    for (const CMenu::Item& item : items->Items()) {
        if (item.flags & MF_SEPARATOR) {
            menu->addSeparator();
            continue;
        }
        const UINT_PTR id = item.id;
        QObject::connect(menu->addAction(UnicodeFromCp1251(item.text)), &QAction::triggered,
                         [target, id] {
                             if (CWnd* owner = CWnd::FromHandle(target)) {
                                 owner->PostMessage(WM_SYSCOMMAND, WPARAM(id), 0);
                             }
                         });
    }
    menu->popup(globalPosition);
}

}  // namespace platform
