// Changing a Link record by the layout's rules: storing a translation or comment, and setting
// the "FLAGS" state bits. A record is never edited in place: a copy of it (a record image)
// gets the new values and is written back whole. Each function makes its whole change as one
// Change (layout/change.h): all of it reaches the files, durably, or none of it does.
//
// Every function returns what the Change returned: no error, a refusal (no such record, field
// or text store: nothing was touched), or the file and system error of a failed step, with the
// files put back as they were.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "dbf/dbf_table.h"
#include "layout/change.h"

namespace layout {

// The stored length of a text: its bytes and the terminating zero, 0 for an empty text.
uint32_t StoredLength(const std::string& text);
// Whether two texts are the same but for their line ends ("\r\n", "\r" and "\n" alike). A
// database written elsewhere may hold other line ends than an edit control gives back.
bool SameText(const std::string& a, const std::string& b);
// The "FLAGS" bit that tells whether a record has the text of an offset field: the "has
// translation" bit for "TEXT", the "has comment" bit for "COMMENT", else 0.
uint8_t HasTextFlag(const char* field);

// Stores length bytes of text (the text and its terminating zero, or 0 bytes for an empty
// text) for field ("TEXT" or "COMMENT") of Link record n: the block is appended to the Link
// store, the block the field named before is released onto the released-block chain (when it
// is a whole block), and the record is written back with the new offset, "TIMESTAMP" stamp and
// the field's "has text" bit set exactly when length is not 0.
WriteError StoreText(CDbfTable& link, uint32_t n, const char* field, const char* text,
                     uint32_t length, uint32_t stamp);
// Plans the same into change, so that many texts can be stored in one change (each record at
// most once per change: a record image is taken from the files as they are before the
// change); extraFlags are set and clearFlags cleared in the record's "FLAGS" too. False when
// it cannot be planned (no such record, field or text store); the change then refuses to
// commit.
bool PlanStoreText(Change& change, CDbfTable& link, uint32_t n, const char* field, const char* text,
                   uint32_t length, uint32_t stamp, uint8_t extraFlags = 0, uint8_t clearFlags = 0);
// Sets (on) or clears bits of "FLAGS" of Link record n; "TIMESTAMP" is left alone. Writes
// nothing when the bits are already so.
WriteError SetFlagBits(CDbfTable& link, uint32_t n, uint8_t bits, bool on);
// Gives "FLAGS" of Link record n the state bits (translated, checked, bookmark) of state,
// keeping the others, with "TIMESTAMP" stamp. Writes nothing when the state bits are already
// so.
WriteError SetStateFlags(CDbfTable& link, uint32_t n, uint8_t state, uint32_t stamp);
// Writes back the headers of those tables that are open for writing (null ones are skipped),
// as closing them would, in one change.
WriteError WriteHeaders(std::initializer_list<CDbfTable*> tables);

}  // namespace layout
