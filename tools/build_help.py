#!/usr/bin/env python3
"""Builds the compiled help file Spiralix.chm from the help pages.

Each page of the Help folder is a plain-text file whose first line is its
topic, the name the program looks it up by (F1 topics, "Getting Started",
"Keys help" ...). A topic may hold a colon, which no file name can: the
file is named by the topic without its colons. Every page becomes an HTML
page "<file name>.htm" of the help file, listed in the contents and in the
index under its topic, so that a keyword lookup of the topic finds it.

Run: python3 tools/build_help.py HELP_FOLDER OUTPUT.chm [WORK_FOLDER]
chmcmd (Debian package fp-utils) compiles the project in the work folder.
"""
import html
import os
import shutil
import subprocess
import sys

START_PAGE = "Getting Started"


def pages(folder):
    """(file stem, topic, text) of every page, sorted by topic."""
    found = []
    for name in os.listdir(folder):
        if not name.lower().endswith(".txt"):
            continue
        with open(os.path.join(folder, name), encoding="latin-1") as f:
            text = f.read().replace("\r\n", "\n")
        lines = text.split("\n")
        topic = lines[0].strip()
        stem = name[:-4]
        if topic.replace(":", "") != stem:
            raise SystemExit("%s: the first line \"%s\" must be the topic the file is named by" % (name, topic))
        found.append((stem, topic, text))
    return sorted(found, key=lambda p: p[1].lower())


def page_html(topic, text):
    body = text.split("\n", 1)[1] if "\n" in text else ""
    return ("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"
            "<title>%s</title></head>\n<body>\n<h2>%s</h2>\n<pre>%s</pre>\n</body></html>\n"
            % (html.escape(topic), html.escape(topic), html.escape(body.strip("\n"))))


def sitemap(entries):
    items = "".join("<li><object type=\"text/sitemap\"><param name=\"Name\" value=\"%s\">"
                    "<param name=\"Local\" value=\"%s.htm\"></object>\n" % (html.escape(topic), html.escape(stem))
                    for stem, topic in entries)
    return "<html><body>\n<ul>\n%s</ul>\n</body></html>\n" % items


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    folder, output = sys.argv[1], os.path.abspath(sys.argv[2])
    work = sys.argv[3] if len(sys.argv) > 3 else output + ".work"
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    found = pages(folder)
    if not any(topic == START_PAGE for _, topic, _ in found):
        raise SystemExit("the help needs the page \"%s\"" % START_PAGE)
    for stem, topic, text in found:
        with open(os.path.join(work, stem + ".htm"), "w", encoding="cp1252", newline="\r\n") as f:
            f.write(page_html(topic, text))
    entries = [(stem, topic) for stem, topic, _ in found]
    for name in ("Spiralix.hhc", "Spiralix.hhk"):
        with open(os.path.join(work, name), "w", encoding="cp1252", newline="\r\n") as f:
            f.write(sitemap(entries))
    with open(os.path.join(work, "Spiralix.hhp"), "w", encoding="cp1252", newline="\r\n") as f:
        f.write("[OPTIONS]\nCompiled file=Spiralix.chm\nContents file=Spiralix.hhc\nIndex file=Spiralix.hhk\n"
                "Default topic=%s.htm\nTitle=Spiralix Help\nBinary Index=Yes\nLanguage=0x409 English (United States)\n"
                "\n[FILES]\n%s\n" % (START_PAGE, "\n".join(stem + ".htm" for stem, _ in entries)))
    result = subprocess.run(["chmcmd", "Spiralix.hhp"], cwd=work, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                            universal_newlines=True)
    built = os.path.join(work, "Spiralix.chm")
    if result.returncode != 0 or not os.path.exists(built):
        raise SystemExit("chmcmd failed:\n" + result.stdout)
    shutil.move(built, output)


if __name__ == "__main__":
    main()
