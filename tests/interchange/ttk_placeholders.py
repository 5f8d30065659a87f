"""Marks the printf placeholders and the bold markup of every unit of an XLIFF file as inline
codes, as a translation tool that protects them does, through translate-toolkit, which reads
the file and writes it back: each placeholder (%s, %d) becomes a <ph> that holds it, and
<b>...</b> a <g> around its text, which keeps the text but not the markup. (A file po2xliff
wrote reads as gettext units, whose own rich-text setters flatten the codes; the plain XLIFF
unit's setters write them.)"""
import re
import sys

from translate.storage import xliff
from translate.storage.placeables import StringElem
from translate.storage.placeables.xliff import G, Ph

PIECE = re.compile(r"(%[sd])|<b>(.*?)</b>")


def with_codes(text):
    parts = []
    last = 0
    for number, match in enumerate(PIECE.finditer(text), start=1):
        parts.append(text[last:match.start()])
        code = Ph if match.group(1) else G
        parts.append(code([match.group(1) or match.group(2)], id=str(number)))
        last = match.end()
    parts.append(text[last:])
    return [StringElem([part for part in parts if part != ""])]


def main(path):
    store = xliff.xlifffile.parsefile(path)
    for unit in store.units:
        if unit.isheader():
            continue
        target = str(unit.target or "")
        xliff.xliffunit.set_rich_source(unit, with_codes(str(unit.source)))
        if target:
            xliff.xliffunit.set_rich_target(unit, with_codes(target), "ru")
    store.save()


if __name__ == "__main__":
    main(sys.argv[1])
