#include "platform/qt/modal_runs.h"

#include <algorithm>
#include <vector>

namespace platform {
namespace {

struct Runs {
    std::vector<ModalRun*> running;  // innermost last
    bool refused = false;
};

Runs& TheRuns() {
    static Runs runs;
    return runs;
}

}  // namespace

ModalRun::ModalRun() {
    TheRuns().running.push_back(this);
}

ModalRun::~ModalRun() {
    std::vector<ModalRun*>& running = TheRuns().running;
    running.erase(std::remove(running.begin(), running.end(), this), running.end());
}

bool ModalRunsRefused() {
    return TheRuns().refused;
}

void EndModalRuns() {
    Runs& runs = TheRuns();
    runs.refused = true;
    // A copy, though a run leaves the list only once its loop has returned, after this.
    const std::vector<ModalRun*> running = runs.running;
    std::for_each(running.rbegin(), running.rend(), [](ModalRun* run) { run->EndUnanswered(); });
}

void AllowModalRuns() {
    TheRuns().refused = false;
}

}  // namespace platform
