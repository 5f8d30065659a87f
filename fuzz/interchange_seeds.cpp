// Writes the seed corpus of the import readers' fuzz targets.
//
// Usage: norvex_interchange_seeds <folder> [file...]
//   <folder>/<format>/  for each format of the import (tmx, xliff, xliff2, po, csv, tsv):
//                       units written by our own writer (texts that escaping, line ends and
//                       control characters make hard, every state tick), samples of the
//                       inline codes and states other tools write, and each file given whose
//                       extension is the format's (the test suite's files of other tools)
// The folders are emptied first.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "interchange/unit_io.h"

namespace {

namespace fs = std::filesystem;
using interchange::Format;

std::vector<interchange::Unit> HardUnits() {
    const char* texts[][3] = {
        {"Open", "Открыть", "a comment"},
        {"Save <all> & \"quit\"", "Сохранить <всё> & «выйти»", "line one\nline two"},
        {"Windows\r\nline end", "Конец\r\nстроки", ""},
        {"Control \x01 and \x04 bytes", "Управление \x1F", "note \x02"},
        {"No translation yet", "", ""},
        {"%s and %d stay", "%s и %d остаются", ""},
    };
    std::vector<interchange::Unit> units;
    uint32_t id = 0;
    for (const auto& text : texts) {
        interchange::Unit unit;
        unit.id = std::to_string(++id);
        unit.source = text[0];
        unit.target = text[1];
        unit.comment = text[2];
        unit.translated = id % 2 == 0;
        unit.checked = id % 3 == 0;
        unit.bookmarked = id == 4;
        unit.timestamp = id == 1 ? 0x306E63C5 : 0;
        unit.twinOf = id == 5 ? 1 : 0;
        units.push_back(unit);
    }
    return units;
}

std::string Written(Format format) {
    std::ostringstream out;
    interchange::FileInfo info;
    info.original = "M_English_10";
    const std::unique_ptr<interchange::UnitWriter> writer =
        interchange::MakeUnitWriter(format, out, info);
    for (const interchange::Unit& unit : HardUnits()) {
        writer->Write(unit);
    }
    writer->Finish();
    return out.str();
}

// Inline codes and states as other tools write them.
std::vector<std::string> Samples(Format format) {
    switch (format) {
        case Format::Tmx:
            return {
                "<tmx version='1.4'><header srclang='en' creationtool='x'><prop "
                "type='x-original'>U_English_10</prop></header><body><tu tuid='7'><note>n"
                "</note><tuv xml:lang='en'><seg><bpt i='1'>&lt;b></bpt>a<ept i='1'>&lt;/b>"
                "</ept><ph x='2'>%s<sub>t</sub></ph><it pos='end'>]</it><ut>u</ut><hi>h</hi>"
                "</seg></tuv><tuv xml:lang='ru'><seg>б<ph type='x-char-0x04'/><ph/></seg>"
                "</tuv></tu></body></tmx>"};
        case Format::Xliff12:
            return {
                "<xliff version='1.2' xmlns='urn:oasis:names:tc:xliff:document:1.2'><file "
                "original='cf.po' source-language='en' target-language='ru'><body><group "
                "restype='x-gettext-plurals'><trans-unit id='1' approved='no'><source>a "
                "<ph id='1'>%s</ph><g id='2'>b</g><x id='3' equiv-text='c'/><bx id='4'/>"
                "<ex id='5'/><bpt id='6'>&lt;i></bpt><ept id='6'>&lt;/i></ept><it id='7' "
                "pos='open'>[</it><mrk mtype='x'>m</mrk></source><target state='new'>б <ph "
                "id='1'/><x id='3'/></target><note>n</note><alt-trans><target>x</target>"
                "</alt-trans></trans-unit><trans-unit id='2'><source>c</source></trans-unit>"
                "</group><trans-unit id='h' restype='x-gettext-domain-header'><source>h"
                "</source></trans-unit></body></file></xliff>"};
        case Format::Xliff2:
            return {
                "<xliff xmlns='urn:oasis:names:tc:xliff:document:2.0' version='2.0' "
                "srcLang='en' trgLang='ru'><file id='f' original='M_English_10'><unit "
                "id='1'><notes><note>n<cp hex='1'/></note></notes><originalData><data "
                "id='d1'>%s<cp hex='0004'/></data></originalData><segment state='initial'>"
                "<source>a<ph id='1' dataRef='d1'/><pc id='2' equivStart='[' equivEnd=']'>b"
                "</pc><sc id='3' equiv='{'/><ec startRef='3' equiv='}'/><mrk id='m'>c</mrk>"
                "<sm id='s'/><em startRef='s'/><cp hex='FFFE'/></source><target>б<ph id='1'"
                "/><ph id='9' disp='x'/></target></segment><ignorable><source> </source>"
                "</ignorable><segment><source>d</source></segment></unit></file></xliff>"};
        case Format::Po:
            return {
                "msgid \"\"\nmsgstr \"Project-Id-Version: U_English_10\\nLanguage: ru\\n"
                "Content-Type: text/plain; charset=UTF-8\\n\"\n\n#, fuzzy, c-format\n"
                "msgctxt \"menu\"\nmsgid \"One %s\"\nmsgid_plural \"Many %s\"\n"
                "msgstr[0] \"Один %s\"\nmsgstr[1] \"Много %s\"\n\n#~ msgid \"Gone\"\n"
                "#~ msgstr \"Ушло\"\n\nmsgid \"x\xE2\x90\x84y\"\nmsgstr \"z\"\n"};
        case Format::Csv:
            return {
                "\xEF\xBB\xBFlocation,source,target,comment\r\nx,\"a\r\nb\",\"\"\"q\"\"\","
                "\r\n,\xCE\xF2,\xC0\xAF\n"};
        case Format::Tsv:
            return {"id\tsource\ttarget\n1\ta\tб\n2\t\"x\ty\"\t\n"};
    }
    return {};
}

bool WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    if (!out.flush()) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

bool CopyGiven(const fs::path& folder, Format format, const char* given) {
    const std::optional<Format> of = interchange::FormatOfPath(given);
    if (of != format) {
        return true;
    }
    std::error_code error;
    fs::copy_file(given, folder / fs::path(given).filename(), error);
    if (error) {
        std::fprintf(stderr, "cannot copy %s: %s\n", given, error.message().c_str());
    }
    return !error;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder> [file...]\n", argv[0]);
        return 2;
    }
    bool ok = true;
    for (const Format format :
         {Format::Tmx, Format::Xliff12, Format::Xliff2, Format::Po, Format::Csv, Format::Tsv}) {
        const fs::path folder = fs::path(argv[1]) / interchange::FormatName(format);
        std::error_code error;
        fs::remove_all(folder, error);
        fs::create_directories(folder, error);
        ok = ok && WriteFile(folder / "written", Written(format));
        int sample = 0;
        for (const std::string& bytes : Samples(format)) {
            ok = ok && WriteFile(folder / ("sample" + std::to_string(++sample)), bytes);
        }
        for (int i = 2; i < argc; ++i) {
            ok = ok && CopyGiven(folder, format, argv[i]);
        }
    }
    return ok ? 0 : 1;
}
