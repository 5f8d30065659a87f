// norvex_save_loop [CHANGES [TIMES]]: opens the database in the current folder for writing, as
// the editor does, and saves translations, comments, state bits and Twins exchanges into its
// set M through the same layout functions as the windows: CHANGES of them, or until it is
// killed. It says "ready" on its standard output once the set is open; the kill test stops it
// at random moments after that. With TIMES, it writes the time each change took, in
// microseconds, one a line, into that file at the end.
//
// Record r's translation is always "Перевод r / i" and its comment "Note r / i" for some i,
// so whatever a check finds can be told apart from a garbled text.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "codepage/cp1251.h"
#include "layout/database.h"
#include "layout/link_writes.h"
#include "layout/twin_links.h"
#include "tests/layout/opened_set.h"

namespace {

// 2004-03-14 12:30:10 UTC: change i is stamped i seconds after it.
constexpr std::time_t kFirstStamp = 1079267410;

// Change i of the loop, to record r.
layout::WriteError MakeChange(OpenedSet& set, uint32_t i, uint32_t r, uint32_t count) {
    const uint32_t stamp = layout::MakeTimestamp(kFirstStamp + i);
    const std::string suffix = std::to_string(r) + " / " + std::to_string(i);
    const std::string translation = cp1251::FromUtf8Literal("Перевод ") + suffix;
    layout::WriteError error =
        layout::StoreText(*set.link, r, layout::kLinkText, translation.c_str(),
                          layout::StoredLength(translation), stamp);
    if (!error && i % 3 == 0) {
        const std::string comment = "Note " + suffix;
        error = layout::StoreText(*set.link, r, layout::kLinkComment, comment.c_str(),
                                  layout::StoredLength(comment), stamp);
    }
    if (!error && i % 5 == 0) {
        error = layout::SetStateFlags(*set.link, r, static_cast<uint8_t>(i % 8), stamp);
    }
    if (!error && i % 7 == 0) {
        error = layout::ExchangeTwins(*set.link, *set.mapper, r, r % count + 1);
    }
    return error;
}

}  // namespace

int main(int argc, char** argv) {
    const uint32_t changes =
        argc > 1 ? static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 0;
    layout::DatabaseOptions options;
    options.access = layout::Access::write;
    options.holder = "the editor";
    layout::OpenError openError;
    const std::unique_ptr<layout::Database> database =
        layout::Database::Open(".", options, openError);
    if (!database) {
        std::fprintf(stderr, "norvex_save_loop: %s\n", openError.Describe().c_str());
        return 2;
    }
    OpenedSet set;
    if (!set.IsOpen()) {
        std::fprintf(stderr, "norvex_save_loop: set M does not open\n");
        return 2;
    }
    const uint32_t count = set.link->GetRecordCount();
    std::printf("ready\n");
    std::fflush(stdout);
    std::vector<int64_t> times;
    for (uint32_t i = 1; changes == 0 || i <= changes; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const layout::WriteError error = MakeChange(set, i, i % count + 1, count);
        times.push_back(std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::steady_clock::now() - start)
                            .count());
        if (error) {
            std::fprintf(stderr, "norvex_save_loop: %s\n", error.Describe().c_str());
            return 1;
        }
    }
    if (argc > 2) {
        std::ofstream out(argv[2]);
        for (const int64_t time : times) {
            out << time << '\n';
        }
    }
    return 0;
}
