#include "qa/state_check.h"

#include "layout/db_layout.h"

#include "qa/text_rules.h"

namespace qa {
namespace {

void Append(std::string& message, const char* part) {
    AppendItem(message, "; ", part);
}

}  // namespace

std::string CheckState(const LinkTexts& texts, bool bookmarks) {
    std::string message;
    const bool translated = (texts.flags & layout::kFlagTranslated) != 0;
    const bool checked = (texts.flags & layout::kFlagChecked) != 0;
    if ((translated || checked) && texts.translation.empty()) {
        Append(message, translated && checked
                            ? "ticked translated and checked, but the translation is empty"
                        : translated ? "ticked translated, but the translation is empty"
                                     : "ticked checked, but the translation is empty");
    }
    const bool hasBit = (texts.flags & layout::kFlagHasTranslation) != 0;
    if (!texts.held.empty() && !hasBit) {
        Append(message, "holds a translation, but its \"has translation\" bit is clear");
    } else if (texts.held.empty() && hasBit) {
        Append(message, "its \"has translation\" bit is set, but it holds no translation");
    }
    if (bookmarks && (texts.flags & layout::kFlagBookmark) != 0) {
        Append(message, "bookmarked");
    }
    return message;
}

}  // namespace qa
