// The main of the GUI test programs: an application object and a QApplication on Qt's
// offscreen platform unless another is asked for, so that the tests need no display (test
// discovery runs the program at build time).
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/win_app.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    CWinApp application;
    QApplication toolkit(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
