// The platform tests run on Qt's offscreen platform unless another is asked for, so that they
// need no display (test discovery runs this program at build time).
#include <gtest/gtest.h>

#include <QApplication>
#include <cstring>

#include "tests/platform/mutex_holder.h"
#include "tests/support/temp_dir.h"

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], kMutexHolderFlag) == 0) {
        return RunMutexHolder(argv[2]);
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The application's settings go to a folder of the run's own, fixed before the first use.
    const TempDir settings;
    qputenv("XDG_CONFIG_HOME", settings.Path().c_str());
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
