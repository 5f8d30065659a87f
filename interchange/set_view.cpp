#include "interchange/set_view.h"

#include "layout/database_files.h"

namespace interchange {

std::string SetView::Open(const std::string& root, int set) {
    const layout::SetFiles files = layout::SetFilesOf(root, set);
    for (const auto& [table, tableFiles] :
         {std::pair{&m_english, &files.english}, std::pair{&m_link, &files.link}}) {
        if (const layout::ReadFailure failure = layout::OpenReadOnly(*table, *tableFiles)) {
            return failure.Describe();
        }
    }
    m_reader.emplace(&m_english, m_link);
    return {};
}

}  // namespace interchange
