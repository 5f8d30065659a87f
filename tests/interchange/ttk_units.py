"""Prints the units of a translation file as translate-toolkit reads them: one line per unit,
its source and target separated by a tab, with backslash, tab, CR and LF escaped. Header
entries of PO files are left out. TBX entries are read by translate-toolkit's TBX reader: the
English term, then every Russian term of the entry, each after a tab."""
import sys

from translate.storage import factory, tbx


def escape(text):
    return (text or "").replace("\\", "\\\\").replace("\t", "\\t").replace("\r", "\\r").replace(
        "\n", "\\n")


def russian_terms(unit):
    language_set = unit.getlanguageNode(lang="ru")
    if language_set is None:
        return []
    return [term.text for term in language_set.iterdescendants(unit.namespaced("term"))]


def main(path):
    if path.endswith(".tbx"):
        for unit in tbx.tbxfile.parsefile(path).units:
            sys.stdout.write("\t".join(escape(text) for text in
                                       [str(unit.source)] + russian_terms(unit)) + "\n")
        return
    for unit in factory.getobject(path).units:
        if unit.isheader():
            continue
        sys.stdout.write(escape(str(unit.source)) + "\t" + escape(str(unit.target or "")) + "\n")


if __name__ == "__main__":
    main(sys.argv[1])
