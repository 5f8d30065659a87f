"""Prints the units of a translation file as translate-toolkit reads them: one line per unit,
its source and target separated by a tab, with backslash, tab, CR and LF escaped. TBX terms
are units too. Header entries of PO files are left out."""
import sys

from translate.storage import factory, tbx


def escape(text):
    return (text or "").replace("\\", "\\\\").replace("\t", "\\t").replace("\r", "\\r").replace(
        "\n", "\\n")


def main(path):
    store = tbx.tbxfile.parsefile(path) if path.endswith(".tbx") else factory.getobject(path)
    for unit in store.units:
        if unit.isheader():
            continue
        sys.stdout.write(escape(str(unit.source)) + "\t" + escape(str(unit.target or "")) + "\n")


if __name__ == "__main__":
    main(sys.argv[1])
