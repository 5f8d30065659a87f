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
// Clicks the Record heading of the placeholders table twice and the Source heading of the
// terminology table once, untick set M and then the terminology check in the filter, and
// writes what the page then shows as JSON.
constexpr const char* kProbe = R"(<script>
const heading = (table, text) =>
  Array.from(document.querySelectorAll('#' + table + ' th')).find(th => th.textContent === text);
const rows = table => Array.from(document.querySelectorAll('#' + table + ' tbody tr'))
  .filter(tr => !tr.hidden).map(tr => Array.from(tr.cells).map(td => td.textContent));
const untick = value => {
  const box = document.querySelector('#filter input[value="' + value + '"]');
  box.click();
};
const result = {before: rows('placeholders-table')};
heading('placeholders-table', 'Record').click();
result.ascending = rows('placeholders-table');
heading('placeholders-table', 'Record').click();
result.descending = rows('placeholders-table');
result.sortState = heading('placeholders-table', 'Record').getAttribute('aria-sort');
heading('terminology-table', 'Source').click();
result.bySource = rows('terminology-table');
result.progress = rows('progress-table');
result.contents = rows('contents-table');
result.headings = Array.from(document.querySelectorAll('h2')).map(h => h.textContent);
result.wide = document.documentElement.scrollWidth > window.innerWidth;
result.width = window.innerWidth;
const link = document.querySelector('#placeholders-table a');
result.link = link.getAttribute('href');
result.context = document.querySelector(link.getAttribute('href') + ' pre').textContent;
untick('M');
result.withoutM = rows('placeholders-table');
result.shownWithoutM = document.querySelector('section[data-check="placeholders"] .shown')
  .textContent;
untick('terminology');
result.terminologyShown =
  document.querySelector('section[data-check="terminology"]').getBoundingClientRect().height > 0;
result.placeholdersShown = document.querySelector('#placeholders-table')
  .getBoundingClientRect().height > 0;
const probe = document.createElement('pre');
probe.id = 'probe';
probe.textContent = JSON.stringify(result);
document.body.appendChild(probe);
</script>
)";

qa::Finding MakeFinding(char set, uint32_t record, qa::Check check, const char* source,
                        const char* translation, const char* message) {
    qa::Finding finding;
    finding.set = set;
    finding.record = record;
    finding.check = check;
    finding.source = Cp(source);
    finding.translation = Cp(translation);
    finding.comment = Cp("Заметка");
    finding.message = Cp(message);
    return finding;
}

std::string Report() {
    std::string unknown;
    qa::QaResult result;
    // A text without a space to break it at must not widen the page.
    const std::string unbroken = "https://example.org/" + std::string(400, 'x');
    result.findings = {
        MakeFinding('M', 3, qa::Check::placeholders, "<b>Bold</b> & more", "Жирный",
                    "placeholders missing from the translation: <b> </b>"),
        MakeFinding('M', 7, qa::Check::terminology, "Save file", "Записать документ",
                    "\"file\": expected файл"),
        MakeFinding('M', 9, qa::Check::terminology, "Open file", "Открыть документ",
                    "\"file\": expected файл"),
        MakeFinding('M', 12, qa::Check::placeholders, "Cannot open %s", "Не открыть",
                    "placeholders missing from the translation: %s"),
        MakeFinding('U', 100, qa::Check::placeholders, "%d files", "файлы",
                    "placeholders missing from the translation: %d"),
        MakeFinding('U', 101, qa::Check::literals, unbroken.c_str(), "Ссылка",
                    "literals missing from the translation"),
    };
    qa::QaSummary& summary = result.summary;
    summary.checks = *qa::CheckSelection::Parse("placeholders,terminology,state,literals", unknown);
    qa::SetSummary m;
    m.set = 'M';
    m.records = 20;
    m.translated = 5;
    m.findings[static_cast<size_t>(qa::Check::placeholders)] = 2;
    m.findings[static_cast<size_t>(qa::Check::terminology)] = 2;
    qa::SetSummary u;
    u.set = 'U';
    u.records = 200;
    u.findings[static_cast<size_t>(qa::Check::placeholders)] = 1;
    u.findings[static_cast<size_t>(qa::Check::literals)] = 1;
    summary.sets = {m, u};
    std::ostringstream html;
    qa::WriteHtmlReport(html, result);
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
        " --window-size=1280,900"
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
    for (const char* external : {"src=", "href=\"http", "@import", "url("}) {
        EXPECT_EQ(page.find(external), std::string::npos) << external;
    }
    EXPECT_NE(page.find("&lt;b&gt;Bold&lt;/b&gt; &amp; more"), std::string::npos);
}

TEST(HtmlReport, ShowsSortableFilteredTablesInABrowser) {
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
        (Rows{{"M", "3", "<b>Bold</b> & more", "Жирный",
               "placeholders missing from the translation: <b> </b>"},
              {"M", "12", "Cannot open %s", "Не открыть",
               "placeholders missing from the translation: %s"},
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
    EXPECT_EQ(result["contents"].get<Rows>(), (Rows{{"state", "0", "0", "0"},
                                                    {"terminology", "2", "0", "2"},
                                                    {"placeholders", "2", "1", "3"},
                                                    {"literals", "0", "1", "1"}}));
    EXPECT_EQ(result["headings"].get<std::vector<std::string>>(),
              (std::vector<std::string>{"Contents", "Progress", "state (0)", "terminology (2)",
                                        "placeholders (3)", "literals (1)", "Records"}));
    EXPECT_EQ(result["width"], 1280);
    EXPECT_FALSE(result["wide"].get<bool>()) << "the page scrolls sideways";
    // The record number leads to the record's texts as norvexdb find prints them.
    EXPECT_EQ(result["link"], "#record-U-100");
    EXPECT_NE(result["context"].get<std::string>().find("U 100 source: %d files\nU 100 "
                                                        "translation: файлы\nU 100 comment: "
                                                        "Заметка"),
              std::string::npos)
        << result["context"];
    EXPECT_EQ(
        result["withoutM"].get<Rows>(),
        (Rows{{"U", "100", "%d files", "файлы", "placeholders missing from the translation: %d"}}));
    EXPECT_EQ(result["shownWithoutM"], "1");
    EXPECT_FALSE(result["terminologyShown"].get<bool>());
    EXPECT_TRUE(result["placeholdersShown"].get<bool>());
}

}  // namespace
