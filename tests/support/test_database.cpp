#include "tests/support/test_database.h"

#include <algorithm>
#include <stdexcept>

#include "codepage/cp1251.h"
#include "dbf/dbf_format.h"
#include "tests/support/table_file.h"
#include "tools/dbfwrite/dbf_writer.h"

namespace {

using namespace layout;
using table_file::LoadLE;

// The Link table's fields in file order, with the widths the tests' files give them, and the
// member of StoredLinkRecord that each is read back into (null: not read back).
struct LinkField {
    FieldSpec spec;
    uint32_t StoredLinkRecord::*stored;
};

const std::vector<LinkField>& LinkFields() {
    static const std::vector<LinkField> fields = {
        {BinaryField(kLinkRecordNum, 4), &StoredLinkRecord::recordNum},
        {BinaryField(kLinkIndexFrom, 4), nullptr},
        {BinaryField(kLinkLinkFrom, 4), nullptr},
        {BinaryField(kLinkLinkTo, 4), &StoredLinkRecord::linkTo},
        {BinaryField(kLinkLinkCount, 1), nullptr},
        {BinaryField(kLinkText, 4), &StoredLinkRecord::text},
        {BinaryField(kLinkComment, 4), &StoredLinkRecord::comment},
        {BinaryField(kLinkBlock, 1), &StoredLinkRecord::block},
        {BinaryField(kLinkFlags, 1), &StoredLinkRecord::flags},
        {BinaryField(kLinkTimestamp, 4), &StoredLinkRecord::timestamp}};
    return fields;
}

std::vector<FieldSpec> LinkFieldSpecs() {
    std::vector<FieldSpec> specs;
    for (const LinkField& field : LinkFields()) {
        specs.push_back(field.spec);
    }
    return specs;
}

std::string Cp1251(const std::string& utf8) {
    return cp1251::FromUtf8Literal(utf8);
}

// The offset of a text's block, or 0 for no text.
uint32_t AppendIfAny(TextStoreWriter& store, const std::string& utf8) {
    return utf8.empty() ? 0 : store.Append(Cp1251(utf8));
}

void Write(bool written, const char* path) {
    if (!written) {
        throw std::runtime_error(std::string("cannot write ") + path);
    }
}

void WriteEnglish(const TableSpec& spec, const std::vector<TestRecord>& records) {
    TextStoreWriter store;
    DbfWriter table({BinaryField(kEnglishIndex, 4), BinaryField(kEnglishGuid, kGuidLength),
                     BinaryField(kEnglishText, 4)});
    uint32_t index = 0;
    for (const TestRecord& source : records) {
        std::vector<uint8_t> record = table.NewRecord();
        table.SetUInt(record, kEnglishIndex, ++index);
        table.SetUInt(record, kEnglishText, store.Append(Cp1251(source.english)));
        table.AddRecord(record);
    }
    Write(table.WriteFile(spec.dbf), spec.dbf);
    Write(store.WriteFile(spec.dbv), spec.dbv);
}

void WriteLink(const TableSpec& spec, const TestTableSet& contents) {
    TextStoreWriter store;
    DbfWriter table(LinkFieldSpecs());
    uint32_t number = 0;
    for (const TestRecord& source : contents.records) {
        ++number;
        std::vector<uint8_t> record = table.NewRecord();
        table.SetUInt(record, kLinkRecordNum, source.recordNum != 0 ? source.recordNum : number);
        table.SetUInt(record, kLinkIndexFrom, source.indexFrom != 0 ? source.indexFrom : number);
        table.SetUInt(record, kLinkLinkTo, source.linkTo != 0 ? source.linkTo : number);
        const uint32_t text = AppendIfAny(store, source.translation);
        table.SetUInt(record, kLinkText, source.rawTextOffset != 0 ? source.rawTextOffset : text);
        table.SetUInt(record, kLinkComment, AppendIfAny(store, source.comment));
        table.SetUInt(record, kLinkBlock, source.block);
        table.SetUInt(record, kLinkFlags, source.flags);
        table.SetUInt(record, kLinkTimestamp, source.timestamp);
        table.AddRecord(record);
    }
    table.SetCurrentRecord(contents.savedPosition);

    std::vector<uint8_t> storeBytes = store.Bytes();
    if (storeBytes.size() < contents.linkStoreSize) {
        storeBytes.resize(contents.linkStoreSize, 0);
    }
    for (size_t i = 0; i < 4; ++i) {
        storeBytes[i] = static_cast<uint8_t>(contents.linkStoreWord0 >> (8 * i));
        storeBytes[4 + i] = static_cast<uint8_t>(contents.releasedChain >> (8 * i));
    }
    Write(table.WriteFile(spec.dbf), spec.dbf);
    Write(WriteWholeFile(spec.dbv, storeBytes), spec.dbv);
}

// A table of one blank record: the window opens it with the set and never reads it.
void WriteOneRecordTable(const TableSpec& spec, std::vector<FieldSpec> fields) {
    DbfWriter table(std::move(fields));
    table.AddRecord(table.NewRecord());
    Write(table.WriteFile(spec.dbf), spec.dbf);
}

// One Mapper record per Link record, each keyed by its own number, "LINK FROM" 0.
void WriteMapper(const TableSpec& spec, uint32_t count) {
    DbfWriter table({BinaryField(kLinkRecordNum, 4), BinaryField(kMapperLinkFrom, 4)});
    for (uint32_t key = 1; key <= std::max<uint32_t>(count, 1); ++key) {
        std::vector<uint8_t> record = table.NewRecord();
        table.SetUInt(record, kLinkRecordNum, key);
        table.AddRecord(record);
    }
    Write(table.WriteFile(spec.dbf), spec.dbf);
}

}  // namespace

TestTableSet NumberedTableSet(int count) {
    TestTableSet contents;
    for (int n = 1; n <= count; ++n) {
        const std::string number = std::to_string(n);
        contents.records.push_back({"Source " + number, "Перевод " + number, "Note " + number});
    }
    return contents;
}

TestDatabase::TestDatabase() : m_previous(std::filesystem::current_path()) {
    std::filesystem::create_directory(m_dir.Path() / kDbFolder);
    std::filesystem::current_path(m_dir.Path());
}

TestDatabase::~TestDatabase() {
    std::filesystem::current_path(m_previous);
}

void TestDatabase::WriteTableSet(int set, const TestTableSet& contents) {
    const TableSet& tables = kTableSets[set];
    WriteEnglish(tables.english, contents.records);
    WriteLink(tables.link, contents);
    WriteOneRecordTable(tables.russian, {BinaryField(kLinkRecordNum, 4)});
    WriteMapper(tables.mapper, static_cast<uint32_t>(contents.records.size()));
}

void TestDatabase::WriteDictionary(const std::vector<TestTerm>& terms) {
    TextStoreWriter store;
    DbfWriter table({BinaryField(kDictEnglish, 4), BinaryField(kDictRussian, 4)});
    for (const TestTerm& term : terms) {
        std::vector<uint8_t> record = table.NewRecord();
        table.SetUInt(record, kDictEnglish, store.Append(Cp1251(term.english)));
        table.SetUInt(record, kDictRussian, store.Append(Cp1251(term.russian)));
        table.AddRecord(record);
    }
    Write(table.WriteFile(kDictionary.dbf), kDictionary.dbf);
    Write(store.WriteFile(kDictionary.dbv), kDictionary.dbv);
}

void TestDatabase::RemoveFile(const char* path) {
    if (!std::filesystem::remove(path)) {
        throw std::runtime_error(std::string("no file ") + path);
    }
}

StoredLinkRecord TestDatabase::ReadLinkRecord(int set, uint32_t record) const {
    const std::vector<uint8_t> file = ReadWholeFile(kTableSets[set].link.dbf);
    const uint32_t headerLength = LoadLE(file, dbf_format::kHeaderLengthAt, 2);
    const uint32_t recordLength = LoadLE(file, dbf_format::kRecordLengthAt, 2);
    size_t offset = headerLength + size_t{record - 1} * recordLength + 1;
    StoredLinkRecord stored;
    for (const LinkField& field : LinkFields()) {
        if (field.stored != nullptr) {
            stored.*field.stored = LoadLE(file, offset, field.spec.length);
        }
        offset += field.spec.length;
    }
    return stored;
}

uint32_t TestDatabase::ReadSavedPosition(int set) const {
    return LoadLE(ReadWholeFile(kTableSets[set].link.dbf), dbf_format::kCurrentRecordAt, 4);
}

std::vector<uint8_t> TestDatabase::ReadLinkStore(int set) const {
    return ReadWholeFile(kTableSets[set].link.dbv);
}

std::string TestDatabase::ReadLinkText(int set, uint32_t offset) const {
    const std::vector<uint8_t> store = ReadLinkStore(set);
    const uint32_t length = LoadLE(store, offset, dbf_format::kBlockLengthSize);
    if (size_t{offset} + dbf_format::kBlockLengthSize + length > store.size()) {
        throw std::runtime_error("a block runs past the end of the Link store");
    }
    const auto text = store.begin() + offset + dbf_format::kBlockLengthSize;
    const std::string block(text, text + length);
    return cp1251::ToUtf8(block.c_str());
}

std::vector<uint8_t> TestDatabase::ReadLinkTableBody(int set) const {
    std::vector<uint8_t> file = ReadWholeFile(kTableSets[set].link.dbf);
    file.erase(file.begin(), file.begin() + std::min<size_t>(dbf_format::kHeaderSize, file.size()));
    return file;
}
