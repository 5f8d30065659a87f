// AfxRunWorkerThread: a long piece of work (writing a database) run on a thread of its own,
// while the program's windows go on painting and taking input: the program stays responsive
// and can show the work's progress. The work must not touch the windows; what it reports
// reaches the program's own thread.
#pragma once

#include <functional>

// How the work reports its share done, from 0 to 1; callable from the work's thread.
using WorkProgress = std::function<void(double)>;

// Runs work(report) on a thread of its own and waits for it in an event loop. Each report
// reaches onProgress (which may be empty) on the program's own thread, in order, all of them
// before this returns. A caller that wants no input meanwhile disables its controls first. The
// end of the session does not cut the work short: work that writes is never stopped half-way.
// Returns work's result.
bool AfxRunWorkerThread(const std::function<bool(const WorkProgress&)>& work,
                        const std::function<void(double)>& onProgress);
