"""Reads the Link table of set M of a database folder straight from its files, as the
real-window runs check what the editor wrote.

    link_table.py current FOLDER          the header's current record (bytes 24 to 27)
    link_table.py field FOLDER N NAME     the integer in field NAME of record N
    link_table.py text FOLDER N NAME      the text (UTF-8) of the block that field NAME of
                                          record N names in the text store; nothing for 0

Integers are little-endian at the start of their field; texts are code page 1251.
"""

import struct
import sys

TABLE = "DB/M_Link_10.dbf"
STORE = "DB/M_Link_10.dbv"
DESCRIPTOR = 32


def read_table(folder):
    with open(f"{folder}/{TABLE}", "rb") as table:
        data = table.read()
    header_length, record_length = struct.unpack_from("<HH", data, 8)
    fields, position, offset = {}, 1, DESCRIPTOR
    while offset + DESCRIPTOR <= header_length and data[offset] != 0x0D:
        name = data[offset:offset + 11].split(b"\0")[0].decode("ascii")
        length = data[offset + 16]
        fields[name] = (position, length)
        position += length
        offset += DESCRIPTOR
    return data, header_length, record_length, fields


def field(folder, number, name):
    data, header_length, record_length, fields = read_table(folder)
    start, length = fields[name]
    record = header_length + (number - 1) * record_length
    raw = data[record + start:record + start + min(length, 4)]
    return int.from_bytes(raw, "little")


def text(folder, number, name):
    offset = field(folder, number, name)
    if offset == 0:
        return ""
    with open(f"{folder}/{STORE}", "rb") as store:
        store.seek(offset)
        (length,) = struct.unpack("<I", store.read(4))
        return store.read(length).split(b"\0")[0].decode("cp1251")


def main(argv):
    command, arguments = (argv[1], argv[2:]) if len(argv) > 1 else ("", [])
    if command == "current" and len(arguments) == 1:
        data = read_table(arguments[0])[0]
        print(struct.unpack_from("<I", data, 24)[0])
    elif command == "field" and len(arguments) == 3:
        print(field(arguments[0], int(arguments[1]), arguments[2]))
    elif command == "text" and len(arguments) == 3:
        print(text(arguments[0], int(arguments[1]), arguments[2]))
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
