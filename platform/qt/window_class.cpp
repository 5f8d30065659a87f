#include "platform/qt/window_class.h"

#include <QVariant>

namespace platform {
namespace {

constexpr char kClassProperty[] = "norvexWindowClass";
constexpr char kSerialProperty[] = "norvexWindowClassSerial";

}  // namespace

void SetWindowClass(QWidget& widget, const QByteArray& className) {
    static qulonglong nextSerial = 0;
    widget.setProperty(kClassProperty, className);
    widget.setProperty(kSerialProperty, nextSerial++);
}

QByteArray WindowClass(const QWidget& widget) {
    return widget.property(kClassProperty).toByteArray();
}

qulonglong WindowClassSerial(const QWidget& widget) {
    return widget.property(kSerialProperty).toULongLong();
}

}  // namespace platform
