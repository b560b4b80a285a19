"""Compares the controls a running tool window shows (spxprobe controls:
ID CLASS HANDLE "TEXT") with the rows its control tables give
(spxui layout: id=ID class=CT_... ... text="CAPTION"). Every row must be
there with a window class of its type, buttons with their captions, other
captions as the text of a label beside them; no control of another page
or table may be shown. Prints what differs; exit 1 then. Several windows
are compared at once as pairs of files (EXPECTED SHOWN ...), each fault
then named after its SHOWN file."""
import os
import re
import sys

# The window classes a control type may show as (a composite shows
# several; those that draw themselves have classes of their own).
WINDOW_CLASSES = {
    "CT_BUTTON": {"Button"},
    "CT_CHECKBOX": {"Button"},
    "CT_RADIOBUTTON": {"Button"},
    "CT_NUMBEREDIT": {"Edit"},
    "CT_EDIT": {"Edit"},
    "CT_COMBOBOX": {"ComboBox"},
    "CT_LISTBOX": {"ListBox"},
    "CT_TABCONTROL": {"SysTabControl32"},
    "CT_TRACKBAR": {"msctls_trackbar32"},
    "CT_LISTVIEW": {"SysListView32"},
    "CT_TREEVIEW": {"SysTreeView32"},
    "CT_PROGRESS": {"msctls_progress32"},
    "CT_IMAGEBUTTON": {"Button"},
}
# A number slider is a field of the row's id and a track bar of that id
# plus this (the tables' second id of the row).
TRACK_OFFSET = 10000
# Controls that send no requests share this id (frames, labels).
NO_REQUESTS = 32766
# Ids from here on are the toolkit's own windows (tab pages, parts).
TOOLKIT_IDS = 15000
BUTTONS = {"CT_BUTTON", "CT_CHECKBOX", "CT_RADIOBUTTON"}
# Picture buttons show their caption as a tooltip, not as text.
TOOLTIP_CAPTIONS = {"CT_IMAGEBUTTON"}


def unescape(text):
    return text.replace('\\"', '"').replace("\\n", "\n")


def expected_rows(path):
    rows = []
    for line in open(path, encoding="latin-1"):
        m = re.match(r'id=(-?\d+) class=(\S+) .*? text="(.*)"$', line.rstrip("\r\n"))
        if m:
            rows.append((int(m.group(1)), m.group(2), unescape(m.group(3))))
    return rows


def shown_controls(path):
    shown = []
    for line in open(path, encoding="latin-1"):
        m = re.match(r'(-?\d+) (\S+) (\S+) "(.*)"$', line.rstrip("\r\n"))
        if m:
            shown.append((int(m.group(1)), m.group(2), m.group(4)))
    return shown


def faults_of(expected_path, shown_path):
    rows = expected_rows(expected_path)
    shown = shown_controls(shown_path)
    texts = {text for _, _, text in shown}
    faults = []
    if not rows:
        faults.append("the tables give no rows")
    for id_, type_, caption in rows:
        if id_ != NO_REQUESTS:
            classes = {cls for i, cls, _ in shown if i == id_}
            if not classes:
                faults.append("%d %s \"%s\" is not shown" % (id_, type_, caption))
                continue
            wanted = WINDOW_CLASSES.get(type_)
            if wanted and not (classes & wanted):
                faults.append("%d %s shows as %s" % (id_, type_, " ".join(sorted(classes))))
            if type_ in BUTTONS and caption not in {t for i, _, t in shown if i == id_}:
                faults.append("%d %s does not read \"%s\"" % (id_, type_, caption))
        if caption and type_ not in BUTTONS | TOOLTIP_CAPTIONS and "\n" not in caption and caption not in texts:
            faults.append("no shown text \"%s\" (%d %s)" % (caption, id_, type_))
    ids = {id_ for id_, _, _ in rows}
    for id_, type_, _ in rows:
        if type_ == "CT_NUMBERSLIDER":
            ids.add(id_ + TRACK_OFFSET)
            if not any(i == id_ + TRACK_OFFSET and cls == "msctls_trackbar32" for i, cls, _ in shown):
                faults.append("%d CT_NUMBERSLIDER shows no track bar %d" % (id_, id_ + TRACK_OFFSET))
    for id_, cls, text in shown:
        if id_ not in ids and id_ != NO_REQUESTS and 0 < id_ < TOOLKIT_IDS:
            faults.append("%d %s \"%s\" is shown but is no row of the shown tables" % (id_, cls, text))
    return faults


def main():
    pairs = list(zip(sys.argv[1::2], sys.argv[2::2]))
    failed = False
    for expected_path, shown_path in pairs:
        for fault in faults_of(expected_path, shown_path):
            print(("%s: " % os.path.basename(shown_path) if len(pairs) > 1 else "") + fault)
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
