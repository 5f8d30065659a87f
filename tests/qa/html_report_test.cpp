// The HTML report as a browser shows it: the page is loaded in headless Chromium with a probe
// script added at its end, which clicks column headings the way a reviewer does and writes
// what the tables then show into the page; the test reads the rendered page back.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "qa/report_writers.h"
#include "tests/qa/cp1251_text.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr const char* kChromium = "/usr/bin/chromium";

// Clicks the Record heading of the placeholders table twice and the Source heading of the
// terminology table once, then writes every table's rows, as the page shows them, as JSON.
constexpr const char* kProbe = R"(<script>
const heading = (table, text) =>
  Array.from(document.querySelectorAll('#' + table + ' th')).find(th => th.textContent === text);
const rows = table => Array.from(document.querySelectorAll('#' + table + ' tbody tr'))
  .map(tr => Array.from(tr.cells).map(td => td.textContent));
const result = {before: rows('placeholders-table')};
heading('placeholders-table', 'Record').click();
result.ascending = rows('placeholders-table');
heading('placeholders-table', 'Record').click();
result.descending = rows('placeholders-table');
result.sortState = heading('placeholders-table', 'Record').getAttribute('aria-sort');
heading('terminology-table', 'Source').click();
result.bySource = rows('terminology-table');
result.progress = rows('progress-table');
result.headings = Array.from(document.querySelectorAll('h2')).map(h => h.textContent);
result.visible = document.querySelector('#placeholders-table').getBoundingClientRect().height > 0;
const probe = document.createElement('pre');
probe.id = 'probe';
probe.textContent = JSON.stringify(result);
document.body.appendChild(probe);
</script>
)";

std::string Report() {
    std::ostringstream html;
    std::string unknown;
    const auto checks = *qa::CheckSelection::Parse("placeholders,terminology,state", unknown);
    const std::unique_ptr<qa::ReportWriter> writer = qa::MakeHtmlReport(html, checks);
    writer->Add({'M', 12, qa::Check::placeholders, "Cannot open %s", Cp("Не открыть"),
                 "placeholders missing from the translation: %s"});
    writer->Add({'M', 3, qa::Check::placeholders, "<b>Bold</b> & more", Cp("Жирный"),
                 "placeholders missing from the translation: <b> </b>"});
    writer->Add({'U', 100, qa::Check::placeholders, "%d files", Cp("файлы"),
                 "placeholders missing from the translation: %d"});
    writer->Add({'M', 7, qa::Check::terminology, "Save file", Cp("Записать документ"),
                 Cp("\"file\": expected файл")});
    writer->Add({'M', 9, qa::Check::terminology, "Open file", Cp("Открыть документ"),
                 Cp("\"file\": expected файл")});
    qa::QaSummary summary;
    qa::SetSummary m;
    m.set = 'M';
    m.records = 20;
    m.translated = 5;
    m.findings[static_cast<size_t>(qa::Check::placeholders)] = 2;
    m.findings[static_cast<size_t>(qa::Check::terminology)] = 2;
    summary.sets = {m};
    writer->Finish(summary);
    return html.str();
}

std::string Unescaped(std::string text) {
    for (const auto& [entity, character] :
         {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}}) {
        for (size_t at = text.find(entity); at != std::string::npos;
             at = text.find(entity, at + 1)) {
            text.replace(at, std::string(entity).size(), character);
        }
    }
    return text;
}

// The page as Chromium renders it, after its scripts ran.
std::string RenderedPage(const TempDir& dir, const std::string& page) {
    const std::string path = dir.File("report.html");
    std::ofstream(path, std::ios::binary) << page;
    const std::string command =
        std::string("timeout 120 ") + kChromium +
        " --headless --no-sandbox --disable-gpu --disable-quic --no-first-run"
        " --disable-background-networking --disable-component-update --disable-sync"
        " --user-data-dir=" +
        dir.File("profile") + " --dump-dom file://" + path + " 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string dom;
    char buffer[4096];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) {
        dom += buffer;
    }
    return dom;
}

TEST(HtmlReport, IsOneFileWithoutExternalAssets) {
    const std::string page = Report();
    for (const char* external : {"src=", "href=", "@import", "url(", "http"}) {
        EXPECT_EQ(page.find(external), std::string::npos) << external;
    }
    EXPECT_NE(page.find("&lt;b&gt;Bold&lt;/b&gt; &amp; more"), std::string::npos);
}

TEST(HtmlReport, ShowsSortableTablesInABrowser) {
    if (::access(kChromium, X_OK) != 0) {
        GTEST_SKIP() << kChromium << " is not installed (Debian package chromium)";
    }
    TempDir dir;
    std::string page = Report();
    page.insert(page.rfind("</body>"), kProbe);
    const std::string dom = RenderedPage(dir, page);
    const size_t start = dom.find("<pre id=\"probe\">");
    ASSERT_NE(start, std::string::npos) << "the page did not render:\n" << dom.substr(0, 2000);
    const size_t from = start + std::string("<pre id=\"probe\">").size();
    const nlohmann::json result =
        nlohmann::json::parse(Unescaped(dom.substr(from, dom.find("</pre>", from) - from)));

    using Rows = std::vector<std::vector<std::string>>;
    EXPECT_EQ(
        result["before"].get<Rows>(),
        (Rows{{"M", "12", "Cannot open %s", "Не открыть",
               "placeholders missing from the translation: %s"},
              {"M", "3", "<b>Bold</b> & more", "Жирный",
               "placeholders missing from the translation: <b> </b>"},
              {"U", "100", "%d files", "файлы", "placeholders missing from the translation: %d"}}));
    auto column = [&](const char* key, size_t index) {
        std::vector<std::string> cells;
        for (const auto& row : result[key].get<Rows>()) {
            cells.push_back(row[index]);
        }
        return cells;
    };
    // Record numbers sort as numbers: 3 before 12 before 100.
    EXPECT_EQ(column("ascending", 1), (std::vector<std::string>{"3", "12", "100"}));
    EXPECT_EQ(column("descending", 1), (std::vector<std::string>{"100", "12", "3"}));
    EXPECT_EQ(result["sortState"], "descending");
    EXPECT_EQ(column("bySource", 1), (std::vector<std::string>{"9", "7"}));
    EXPECT_EQ(result["progress"][0][0], "M");
    EXPECT_EQ(result["progress"][0][3], "25.0");
    EXPECT_EQ(
        result["headings"].get<std::vector<std::string>>(),
        (std::vector<std::string>{"Progress", "state (0)", "terminology (2)", "placeholders (2)"}));
    EXPECT_TRUE(result["visible"].get<bool>());
}

}  // namespace
