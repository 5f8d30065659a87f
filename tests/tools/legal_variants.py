#!/usr/bin/env python3
"""Databases laid out unlike the demo's, every one legal by the format, written by a writer of
this script's own (not the program's): other field orders and widths, extra fields, deleted
records, an empty Link table, empty texts, every version byte, with and without 0x1A, a Russian
table of other fields or counts, the Twins window's values as other writers leave them.

For each: `norvexdb check` exits 0 with exactly the notices listed; `norvexdb compact` rewrites
every set and keeps every text the window shows byte for byte, read back here by the window's
rules, independently of the program; `check` after compact reports the same. A few layouts the
demo's writer cannot make are damage: check names it, and compact leaves only that set alone.

Usage: legal_variants.py NORVEXDB
"""
import json
import os
import struct
import subprocess
import sys
import tempfile
import unittest

NORVEXDB = None

KNOWN_VERSIONS = [0x02, 0x03, 0x30, 0x43, 0x63, 0x83, 0x8B, 0xCB, 0xF5, 0xFB]
SETS = 'MUV'

# --- the writer ------------------------------------------------------------------------------


def binary(name, width=4):
    """A binary character field (kind C, flags 4), as the database keeps its integers."""
    return (name, 'C', width, 4)


def key(name):
    """The key of a field's value in a record's dict: "LINK TO" is link_to."""
    return name.replace(' ', '_').lower()


def encode(kind, width, value):
    """A field's bytes: an integer little-endian in a character field (binary, or of text kind
    by mistake), digits in a numeric field, a date, or text padded with spaces."""
    if kind == 'C' and isinstance(value, int):
        return value.to_bytes(4, 'little')[:width].ljust(width, b'\0')
    if kind == 'N':
        return str(value or 0).rjust(width).encode('ascii')[:width]
    if kind == 'D':
        return (value or b'20240314')[:width]
    return (value or b'')[:width].ljust(width, b' ')


class Table:
    """A table file: fields (name, kind, width, flags) and records, each a dict of values by
    key() (a missing one is 0 in a binary field, blank in another), with '*' as the deletion
    byte of a deleted one."""

    def __init__(self, fields):
        self.fields = list(fields)
        self.records = []
        self.version = 0x03
        self.count = None        # the header's record count; None: the records'
        self.ending = b'\x1a'    # the bytes after the last record
        self.header_pad = 0      # bytes between the descriptors' 0x0D and the first record
        self.record_pad = 0      # bytes after the last field of each record

    def add(self, values, deleted=False):
        self.records.append((deleted, values))

    def bytes(self):
        record_length = 1 + sum(f[2] for f in self.fields) + self.record_pad
        header_length = 32 + 32 * len(self.fields) + 1 + self.header_pad
        count = len(self.records) if self.count is None else self.count
        out = bytearray(struct.pack('<BBBBIHH', self.version, 124, 6, 15, count, header_length,
                                    record_length) + bytes(20))
        for name, kind, width, flags in self.fields:
            out += name.encode('ascii').ljust(11, b'\0') + kind.encode('ascii') + bytes(4)
            out += bytes([width, 0, flags]) + bytes(13)
        out += b'\r' + bytes(self.header_pad)
        for deleted, values in self.records:
            out += b'*' if deleted else b' '
            for name, kind, width, flags in self.fields:
                value = values.get(key(name), 0 if (kind, flags) == ('C', 4) else None)
                out += encode(kind, width, value)
            out += bytes(self.record_pad)
        return bytes(out + self.ending)


class Store:
    """A text store: blocks at multiples of 8, each a length word and the text with its zero
    (no bytes for the empty text), and the released-block chain."""

    def __init__(self, word0=0):
        self.data = bytearray(struct.pack('<II', word0, 0))

    def add(self, text):
        """The offset of a new block holding text (bytes; b'' is the empty text)."""
        return self.add_block(text + b'\0' if text else b'')

    def add_block(self, stored):
        """The offset of a new block of exactly these bytes."""
        self.data += bytes(-len(self.data) % 8)
        offset = len(self.data)
        self.data += struct.pack('<I', len(stored)) + stored
        return offset

    def release(self, offset):
        head = struct.unpack_from('<I', self.data, 4)[0]
        self.data += bytes(max(0, offset + 8 - len(self.data)))
        struct.pack_into('<I', self.data, offset + 4, head)
        struct.pack_into('<I', self.data, 4, offset)

    def bytes(self):
        return bytes(self.data)


def cp1251(text):
    return text.encode('cp1251')


# The usual layout of each table; a variant may reorder, widen, narrow or add to it.
LINK_FIELDS = [binary('RECORD NUM'), binary('INDEX FROM'), binary('LINK FROM'), binary('LINK TO'),
               binary('LINK CNT', 1), binary('TEXT'), binary('COMMENT'), binary('BLOCK', 1),
               binary('FLAGS', 1), binary('TIMESTAMP')]
ENGLISH_FIELDS = [binary('INDEX'), binary('GUID', 16), binary('TEXT')]
RUSSIAN_FIELDS = [binary('RECORD NUM'), binary('INDEX'), binary('BLOCK', 1)]
MAPPER_FIELDS = [binary('RECORD NUM'), binary('LINK FROM')]
DICTIONARY_FIELDS = [binary('ENGLISH'), binary('RUSSIAN')]
EXTRA_FIELDS = [('NOTE', 'C', 12, 0), ('SCORE', 'N', 5, 0), ('CHANGED', 'D', 8, 0)]

SOURCES = ['Open the file', 'Save', 'Close all windows', 'Quit', 'Print %d pages']
# Link records: (English record, translation, comment, "LINK TO"); None: no text. Records 2 and
# 3 are twins of one source, and record 3 shows the translation of record 2.
LINKS = [(1, 'Открыть файл', 'меню «Файл»', 1), (2, 'Сохранить', '', 2), (2, None, None, 2),
         (3, None, None, 4), (4, 'Выход', 'Ctrl+Q', 5), (5, 'Напечатать %d страниц', None, 6)]
TERMS = [('adapter', 'адаптер'), ('file', 'файл'), ('window', 'окно')]
FLAG_TRANSLATED, FLAG_HAS_COMMENT, FLAG_HAS_TRANSLATION = 0x01, 0x08, 0x10
STAMP = (24 << 9 | 3 << 5 | 14) << 16 | (12 << 11 | 30 << 5 | 5)


def usual_link_values(n, source, translation, comment, link_to, store):
    twins = [i + 1 for i, link in enumerate(LINKS) if link[0] == source]
    values = {'record_num': source, 'index_from': 10 * source, 'link_from': twins[0],
              'link_to': link_to, 'link_cnt': len(twins), 'block': n // 4, 'timestamp': STAMP,
              'flags': 0}
    if translation is not None:
        values['text'] = store.add(cp1251(translation))
        values['flags'] |= FLAG_TRANSLATED | (FLAG_HAS_TRANSLATION if translation else 0)
    if comment is not None:
        values['comment'] = store.add(cp1251(comment))
        values['flags'] |= FLAG_HAS_COMMENT if comment else 0
    return values


def write_database(root, change=None):
    """Writes root/DB in the usual shape, each file given to change(name, table or store, files)
    first, which may alter it (files: every file of the database by name, already made)."""
    files = {}
    dictionary, terms = Table(DICTIONARY_FIELDS), Store()
    for english, russian in TERMS:
        dictionary.add({'english': terms.add(cp1251(english)),
                        'russian': terms.add(cp1251(russian))})
    files['er_technical.dbf'], files['er_technical.dbv'] = dictionary, terms
    for letter in SETS:
        english, sources = Table(ENGLISH_FIELDS), Store()
        for n, source in enumerate(SOURCES, start=1):
            english.add({'index': 10 * n, 'guid': bytes(range(n, n + 16)),
                         'text': sources.add(cp1251(source))})
        link, russian, mapper = Table(LINK_FIELDS), Table(RUSSIAN_FIELDS), Table(MAPPER_FIELDS)
        store = Store()
        # Earlier versions of the texts, replaced since: released blocks for compact to free.
        for old in ['Открыть', 'Сохр', '']:
            store.release(store.add(cp1251(old)))
        for n, link_record in enumerate(LINKS, start=1):
            values = usual_link_values(n, *link_record, store)
            link.add(values)
            russian.add({'record_num': n, 'index': values['index_from'],
                         'block': values['block']})
            mapper.add({'record_num': n, 'link_from': n})
        files.update({f'{letter}_English_10.dbf': english, f'{letter}_English_10.dbv': sources,
                      f'{letter}_Russian_10.dbf': russian, f'{letter}_Link_10.dbf': link,
                      f'{letter}_Link_10.dbv': store, f'{letter}_Mapper_10.dbf': mapper})
    folder = os.path.join(root, 'DB')
    os.makedirs(folder)
    for name, item in files.items():
        if change is not None:
            change(name, item, files)
    for name, item in files.items():
        with open(os.path.join(folder, name), 'wb') as out:
            out.write(item.bytes())


# --- the reader: what the window shows ---------------------------------------------------------


class ReadTable:
    """A table file read by the format: the records the engine counts, integer fields by name."""

    def __init__(self, path):
        with open(path, 'rb') as f:
            self.data = f.read()
        count, self.header_length, self.record_length = struct.unpack_from('<IHH', self.data, 4)
        whole = (len(self.data) - self.header_length) // self.record_length
        self.count = min(count, whole)
        self.fields = {}
        offset, at = 1, 32
        while at + 32 <= self.header_length and self.data[at] != 0x0D:
            name = self.data[at:at + 11].split(b'\0')[0].decode('ascii').upper()
            width, flags = self.data[at + 16], self.data[at + 18]
            self.fields.setdefault(name, (offset, width, chr(self.data[at + 11]) == 'C' and
                                          flags == 4))
            offset += width
            at += 32

    def integer(self, n, name):
        if not 1 <= n <= self.count or name not in self.fields:
            return 0
        offset, width, is_binary = self.fields[name]
        start = self.header_length + (n - 1) * self.record_length + offset
        return int.from_bytes(self.data[start:start + min(width, 4)], 'little') if is_binary else 0


def block_text(store, offset):
    """The text of the block at offset: its bytes up to the first zero; nothing for 0, for a
    block that is not whole or holds no zero."""
    if offset == 0 or offset % 8 or offset + 4 > len(store):
        return b''
    length = struct.unpack_from('<I', store, offset)[0]
    block = store[offset + 4:offset + 4 + length]
    return block.split(b'\0')[0] if len(block) == length and b'\0' in block else b''


def shown_texts(root):
    """Every Link record of every set as the window shows it: source, translation, comment."""
    def read(name):
        with open(os.path.join(root, 'DB', name), 'rb') as f:
            return f.read()
    shown = []
    for letter in SETS:
        english = ReadTable(os.path.join(root, 'DB', f'{letter}_English_10.dbf'))
        link = ReadTable(os.path.join(root, 'DB', f'{letter}_Link_10.dbf'))
        sources, store = read(f'{letter}_English_10.dbv'), read(f'{letter}_Link_10.dbv')
        for n in range(1, link.count + 1):
            source = english.integer(link.integer(n, 'RECORD NUM'), 'TEXT')
            target = link.integer(n, 'LINK TO')
            shown.append((letter, n, block_text(sources, source),
                          block_text(store, link.integer(target, 'TEXT')),
                          block_text(store, link.integer(target, 'COMMENT'))))
    return shown


# --- the program ------------------------------------------------------------------------------


def norvexdb(root, *arguments):
    run = subprocess.run([NORVEXDB, '--db', root, *arguments], capture_output=True, text=True,
                         env=dict(os.environ, XDG_RUNTIME_DIR=root))
    return run.returncode, run.stdout, run.stderr


def findings(root):
    status, out, err = norvexdb(root, 'check', '--json')
    report = json.loads(out) if out else {}
    return status, report.get('problems', []), err


def describe(problems):
    return '\n'.join(f"{p['kind']}: {p['file']}: {p['record']}: {p['field']}: {p['message']}"
                     for p in problems)


# --- the variants ------------------------------------------------------------------------------


def on(names, action):
    """A change applying action(item) to the files named (a name, or a predicate on names)."""
    def change(name, item, files):
        if (names(name) if callable(names) else name in names):
            action(item)
    return change


def every_table(name):
    return name.endswith('.dbf')


def link_value(letter, record, field, value):
    """A change setting one field of one Link record; value may be a function of the store."""
    def change(name, item, files):
        if name == f'{letter}_Link_10.dbf':
            store = files[f'{letter}_Link_10.dbv']
            item.records[record - 1][1][field] = value(store) if callable(value) else value
    return change


def both(*changes):
    def change(name, item, files):
        for c in changes:
            c(name, item, files)
    return change


def set_fields(fields):
    def action(table):
        table.fields = fields
    return action


def set_attribute(attribute, value):
    return lambda item: setattr(item, attribute, value)


def link_widths(widths):
    return [(name, kind, widths.get(name, width), flags) for name, kind, width, flags in LINK_FIELDS]


def share_texts(name, item, files):
    """Link record 4 of set V names record 1's translation as its own, and as its comment."""
    if name == 'V_Link_10.dbf':
        first = item.records[0][1]
        item.records[3][1].update(text=first['text'], comment=first['text'],
                                  flags=FLAG_TRANSLATED | FLAG_HAS_TRANSLATION | FLAG_HAS_COMMENT)


def mark_deleted(table):
    for i, (deleted, values) in enumerate(table.records):
        table.records[i] = (i % 2 == 0, values)


def notice(file, field, words, record=None):
    return (file, record, field, words)


EVERY_TABLE = ['er_technical.dbf'] + [f'{s}_{t}_10.dbf' for s in SETS
                                      for t in ('English', 'Russian', 'Link', 'Mapper')]
OTHER_VERSIONS = [0x00, 0x04, 0x31, 0x8C]


def versions(values):
    """A change giving the tables these version bytes in turn."""
    def change(name, item, files):
        if name in EVERY_TABLE:
            item.version = values[EVERY_TABLE.index(name) % len(values)]
    return change


# (name, change, the notices check must give: (file, record, field, words in the message))
LEGAL_VARIANTS = [
    ('the usual layout', None, []),
    ('fields in other orders, with fields of other kinds beside them',
     both(on(lambda n: n.endswith('_Link_10.dbf'),
             set_fields(EXTRA_FIELDS[:1] + LINK_FIELDS[::-1] + EXTRA_FIELDS[1:])),
          on(lambda n: n.endswith('_English_10.dbf'),
             set_fields(ENGLISH_FIELDS[::-1] + EXTRA_FIELDS)),
          on(lambda n: n.endswith('_Mapper_10.dbf'),
             set_fields(MAPPER_FIELDS[:1] + EXTRA_FIELDS + MAPPER_FIELDS[1:])),
          on(['er_technical.dbf'], set_fields(EXTRA_FIELDS + DICTIONARY_FIELDS[::-1]))),
     []),
    ('the widths the layout allows',
     on(lambda n: n.endswith('_Link_10.dbf'),
        set_fields(link_widths({'LINK TO': 2, 'LINK CNT': 4, 'BLOCK': 2, 'FLAGS': 4}))),
     []),
    ('2-byte RECORD NUM, INDEX FROM and LINK FROM',
     on(['M_Link_10.dbf'],
        set_fields(link_widths({'RECORD NUM': 2, 'INDEX FROM': 2, 'LINK FROM': 2}))),
     [notice('M_Link_10.dbf', name, '2 bytes wide instead of 4')
      for name in ('RECORD NUM', 'INDEX FROM', 'LINK FROM')]),
    ('deleted records in every table', on(every_table, mark_deleted), []),
    ('an empty Link table',
     on(lambda n: n[2:] in ('Link_10.dbf', 'Russian_10.dbf', 'Mapper_10.dbf'),
        lambda table: table.records.clear()),
     []),
    ('empty texts',
     both(link_value('M', 1, 'text', lambda store: store.add(b'')),
          link_value('M', 1, 'comment', lambda store: store.add(b'')),
          link_value('M', 1, 'flags', FLAG_TRANSLATED),
          link_value('U', 4, 'text', lambda store: store.add_block(b'\0')),
          on(['V_Link_10.dbv'], lambda store: store.add(b''))),
     []),
    ('a block of only its zero under the "has translation" bit',
     both(link_value('M', 4, 'text', lambda store: store.add_block(b'\0')),
          link_value('M', 4, 'flags', FLAG_HAS_TRANSLATION)),
     [notice('M_Link_10.dbf', 'FLAGS', 'but TEXT names an empty one', 4)]),
    ('every version byte of dBase', versions(KNOWN_VERSIONS), []),
    ('version bytes that are not dBase\'s', versions(OTHER_VERSIONS),
     [notice(file, None, f'version byte 0x{OTHER_VERSIONS[i % len(OTHER_VERSIONS)]:02X}')
      for i, file in enumerate(EVERY_TABLE)]),
    ('no 0x1A after the records', on(every_table, set_attribute('ending', b'')), []),
    ('0x1A and a few bytes after the records',
     on(['M_Link_10.dbf'], set_attribute('ending', b'\x1a\0\0\0')),
     [notice('M_Link_10.dbf', None, '4 bytes follow the last of the 6 records')]),
    ('a header counting more records than the file holds',
     on(['U_Link_10.dbf'], set_attribute('count', 8)),
     [notice('U_Link_10.dbf', None, 'the header counts 8 records, the file holds 6')]),
    ('a header longer than its descriptors, records longer than their fields',
     both(on(every_table, set_attribute('header_pad', 40)),
          on(every_table, set_attribute('record_pad', 3))),
     []),
    ('a Russian table of other fields',
     on(['M_Russian_10.dbf'], set_fields([('ID', 'N', 8, 0)])),
     [notice('M_Russian_10.dbf', name, 'is missing') for name in ('RECORD NUM', 'INDEX', 'BLOCK')]),
    ('a Russian table with no fields',
     on(['U_Russian_10.dbf'], set_fields([])),
     [notice('U_Russian_10.dbf', name, 'is missing') for name in ('RECORD NUM', 'INDEX', 'BLOCK')]),
    ('a Russian table of another record count',
     on(['V_Russian_10.dbf'], lambda table: table.records.__delitem__(slice(1, None))),
     [notice('V_Russian_10.dbf', None, 'holds 1 records; the Link table holds 6')]),
    ('twins counting 1 in "LINK CNT"',
     both(link_value('M', 2, 'link_cnt', 1), link_value('M', 3, 'link_cnt', 1)),
     [notice('M_Link_10.dbf', 'LINK CNT', 'is 1, but 2 records share', n) for n in (2, 3)]),
    ('"LINK FROM" the record\'s own number', link_value('M', 3, 'link_from', 3), []),
    ('Mapper "LINK FROM" 0: no exchange made yet',
     on(lambda n: n.endswith('_Mapper_10.dbf'),
        lambda table: [values.update(link_from=0) for _, values in table.records]),
     []),
    ('an English "TEXT" of 0',
     on(['M_English_10.dbf'], lambda table: table.records[2][1].update(text=0)),
     [notice('M_English_10.dbf', 'TEXT', 'is 0: no text', 3)]),
    ('indexes of 2^31 and above',
     on(lambda n: n[2:] in ('English_10.dbf', 'Link_10.dbf', 'Russian_10.dbf'),
        lambda table: [values.update({k: v + 0x80000000 for k, v in values.items()
                                      if k in ('index', 'index_from')})
                       for _, values in table.records]),
     []),
    ('a text store header word 0 kept', on(lambda n: n.endswith('.dbv'),
                                           lambda store: struct.pack_into('<I', store.data, 0,
                                                                          0x12345678)), []),
    ('a translation named by two records, and as a comment', share_texts, []),
    ('time stamps of 0', on(lambda n: n.endswith('_Link_10.dbf'),
                            lambda table: [v.update(timestamp=0) for _, v in table.records]), []),
]


# Layouts a writer may choose that the program cannot work with: (name, change, the set left
# alone, the damage: file, field, words).
DAMAGED_VARIANTS = [
    ('a 2-byte "TEXT" over a store past 64 KiB',
     both(on(['U_Link_10.dbf'], set_fields(link_widths({'TEXT': 2}))),
          on(['U_Link_10.dbv'], lambda store: store.release(store.add(b'x' * 70000)))),
     'U', ('U_Link_10.dbf', 'TEXT', 'cannot name the next text saved')),
    ('a "COMMENT" of text kind',
     on(['V_Link_10.dbf'], lambda table: table.fields.__setitem__(
         6, ('COMMENT', 'C', 4, 0))),
     'V', ('V_Link_10.dbf', 'COMMENT', 'not a binary field')),
]


class LegalVariants(unittest.TestCase):
    def test_check_gives_the_notices_and_compact_keeps_every_shown_text(self):
        for name, change, expected in LEGAL_VARIANTS:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                write_database(root, change)
                before = shown_texts(root)
                status, problems, err = findings(root)
                self.assertEqual(status, 0, err + describe(problems))
                self.assertNotIn('damage', [p['kind'] for p in problems], describe(problems))
                self.assert_findings(problems, expected)

                status, out, err = norvexdb(root, 'compact', '--json')
                self.assertEqual(status, 0, err)
                for letter, result in json.loads(out)['sets'].items():
                    self.assertFalse(result['refused'], letter)
                    self.assertTrue(result['rewritten'], letter)
                self.assertEqual(shown_texts(root), before)
                self.assertEqual(findings(root)[1], problems)

    def test_the_damage_of_a_layout_leaves_only_its_set_alone(self):
        for name, change, damaged_set, (file, field, words) in DAMAGED_VARIANTS:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                write_database(root, change)
                before = shown_texts(root)
                status, problems, err = findings(root)
                self.assertEqual(status, 1, err)
                self.assertTrue(any(p['kind'] == 'damage' and p['file'] == file and
                                    p['field'] == field and words in p['message']
                                    for p in problems), describe(problems))

                status, out, err = norvexdb(root, 'compact', '--json')
                self.assertEqual(status, 1, err)
                for letter, result in json.loads(out)['sets'].items():
                    self.assertEqual(result['refused'], letter == damaged_set, letter)
                    self.assertEqual(result['rewritten'], letter != damaged_set, letter)
                self.assertEqual(shown_texts(root), before)

    def test_check_and_the_quality_checks_read_an_empty_text_alike(self):
        """A block of only its zero is an empty text to both: the bit over it is named twice."""
        name, change, expected = next(v for v in LEGAL_VARIANTS if 'only its zero' in v[0])
        with tempfile.TemporaryDirectory() as root:
            write_database(root, change)
            (file, record, field, words), = expected
            self.assert_findings(findings(root)[1], expected)
            status, out, err = norvexdb(root, 'qa', '--set', 'M', '--check', 'state', '--json')
            self.assertIn(record, [f['record'] for f in json.loads(out)['findings']
                                   if 'holds no translation' in f['message']], out + err)

    def assert_findings(self, problems, expected):
        unmatched = list(problems)
        for file, record, field, words in expected:
            match = next((p for p in unmatched if p['file'] == file and p['field'] == field and
                          (record is None or p['record'] == record) and words in p['message']),
                         None)
            self.assertIsNotNone(match, f'no notice {file} {record} {field} ...{words}...\n' +
                                 describe(problems))
            unmatched.remove(match)
        self.assertEqual(unmatched, [], 'notices beyond those expected')


if __name__ == '__main__':
    NORVEXDB = sys.argv.pop(1)
    unittest.main()
