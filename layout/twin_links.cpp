#include "layout/twin_links.h"

#include <vector>

#include "layout/db_layout.h"
#include "layout/link_record.h"

namespace layout {

namespace {

// A copy of a record's bytes with field set to value.
std::vector<uint8_t> WithField(const CDbfTable& table, const uint8_t* record, CDbfField& field,
                               uint32_t value) {
    std::vector<uint8_t> image(record, record + table.GetRecordLength());
    field.SetUInt32(image.data(), value);
    return image;
}

}  // namespace

const uint8_t* FindMappedRecord(const CDbfTable& table, CDbfField* keyField, uint32_t key) {
    const uint8_t* data = table.GetData();
    if (data == nullptr || keyField == nullptr || !keyField->IsInRecord()) {
        return nullptr;
    }
    // The table holds no more records than lie whole inside its mapping.
    const size_t recordLength = table.GetRecordLength();
    const uint8_t* first = data + table.GetHeaderLength();
    size_t low = 0;
    size_t high = table.GetRecordCount();
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        const uint8_t* record = first + middle * recordLength;
        const uint32_t value = keyField->GetUInt32(record);
        if (value == key) {
            return record;
        }
        if (value < key) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return nullptr;
}

uint32_t FindLinkFromByIndex(const CDbfTable& link, uint32_t index) {
    const uint8_t* record = FindMappedRecord(link, link.FindField(kLinkIndexFrom), index);
    return ReadUInt32(&link, record, kLinkLinkFrom);
}

bool PlanSwapLinkTo(Change& change, CDbfTable& link, uint32_t a, uint32_t b) {
    CDbfField* linkTo = link.FindField(kLinkLinkTo);
    const uint8_t* recordB = link.GetRecord(b);
    const uint8_t* recordA = link.GetRecord(a);
    if (linkTo == nullptr || recordA == nullptr || recordB == nullptr) {
        return false;
    }
    const uint32_t valueB = linkTo->GetUInt32(recordB);
    const uint32_t valueA = linkTo->GetUInt32(recordA);
    return change.WriteRecord(link, a, WithField(link, recordA, *linkTo, valueB)) &&
           change.WriteRecord(link, b, WithField(link, recordB, *linkTo, valueA));
}

bool PlanMapperLinkFrom(Change& change, CDbfTable& mapper, uint32_t key, uint32_t value) {
    CDbfField* keyField = mapper.GetFieldCount() > 0 ? mapper.GetField(0) : nullptr;
    CDbfField* linkFrom = mapper.FindField(kMapperLinkFrom);
    const uint8_t* found = FindMappedRecord(mapper, keyField, key);
    if (found == nullptr || linkFrom == nullptr) {
        return false;
    }
    // Each Mapper record's key is its own record number, so the key names the record written.
    const uint32_t number = keyField->GetUInt32(found);
    const uint8_t* record = mapper.GetRecord(number);
    return record != nullptr &&
           change.WriteRecord(mapper, number, WithField(mapper, record, *linkFrom, value));
}

WriteError SwapLinkTo(CDbfTable& link, uint32_t a, uint32_t b) {
    Change change;
    return PlanSwapLinkTo(change, link, a, b) ? change.Commit() : WriteError::Refusal();
}

WriteError SetMapperLinkFrom(CDbfTable& mapper, uint32_t key, uint32_t value) {
    Change change;
    return PlanMapperLinkFrom(change, mapper, key, value) ? change.Commit() : WriteError::Refusal();
}

WriteError ExchangeTwins(CDbfTable& link, CDbfTable& mapper, uint32_t a, uint32_t b) {
    Change change;
    if (!PlanSwapLinkTo(change, link, a, b)) {
        return WriteError::Refusal();
    }
    PlanMapperLinkFrom(change, mapper, a, b);
    PlanMapperLinkFrom(change, mapper, b, a);
    return change.Commit();
}

}  // namespace layout
