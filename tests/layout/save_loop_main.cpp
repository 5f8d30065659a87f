// norvex_save_loop: saves translations, comments, state bits and Twins exchanges into set M of
// the database in the current folder, through the same layout functions as the windows, until
// it is killed. It says "ready" on its standard output once the set is open; the kill test
// stops it at random moments after that.
//
// Record r's translation is always "Перевод r / i" and its comment "Note r / i" for some i,
// so whatever a check finds can be told apart from a garbled text.
#include <cstdio>
#include <string>

#include "codepage/cp1251.h"
#include "layout/link_writes.h"
#include "layout/twin_links.h"
#include "tests/layout/opened_set.h"

int main() {
    OpenedSet set;
    if (!set.IsOpen()) {
        std::fprintf(stderr, "norvex_save_loop: set M does not open\n");
        return 2;
    }
    const uint32_t count = set.link->GetRecordCount();
    std::printf("ready\n");
    std::fflush(stdout);
    for (uint32_t i = 1;; ++i) {
        const uint32_t r = i % count + 1;
        const std::string suffix = std::to_string(r) + " / " + std::to_string(i);
        const std::string translation = cp1251::FromUtf8Literal("Перевод ") + suffix;
        layout::WriteError error =
            layout::StoreText(*set.link, r, layout::kLinkText, translation.c_str(),
                              layout::StoredLength(translation), i);
        if (!error && i % 3 == 0) {
            const std::string comment = "Note " + suffix;
            error = layout::StoreText(*set.link, r, layout::kLinkComment, comment.c_str(),
                                      layout::StoredLength(comment), i);
        }
        if (!error && i % 5 == 0) {
            error = layout::SetStateFlags(*set.link, r, static_cast<uint8_t>(i % 8), i);
        }
        if (!error && i % 7 == 0) {
            error = layout::ExchangeTwins(*set.link, *set.mapper, r, r % count + 1);
        }
        if (error) {
            std::fprintf(stderr, "norvex_save_loop: %s\n", error.Describe().c_str());
            return 1;
        }
    }
}
