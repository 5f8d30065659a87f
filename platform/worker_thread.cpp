#include "platform/worker_thread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <atomic>
#include <thread>

bool AfxRunWorkerThread(const std::function<bool(const WorkProgress&)>& work,
                        const std::function<void(double)>& onProgress) {
    // Reports and the end come to the receiver as queued calls, in the order they were made.
    QObject receiver;
    QEventLoop loop;
    std::atomic<bool> result = false;
    const WorkProgress report = [&receiver, &onProgress](double share) {
        QMetaObject::invokeMethod(
            &receiver,
            [&onProgress, share] {
                if (onProgress) {
                    onProgress(share);
                }
            },
            Qt::QueuedConnection);
    };
    std::thread worker([&] {
        result = work(report);
        QMetaObject::invokeMethod(
            &receiver, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    return result;
}
