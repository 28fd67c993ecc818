#!/usr/bin/python3
"""The README's and the developer's documents' links hold: every relative Markdown link, and every
path of the checkout written in backticks (`scripts/...`, `tests/...`), names a file or folder that
exists. Usage: doc_links.py CHECKOUT"""
import os
import re
import sys

root = sys.argv[1]
docs = ["README.md"] + sorted(os.path.join("docs", f) for f in os.listdir(os.path.join(root, "docs"))
                              if f.endswith(".md"))
link = re.compile(r"\]\(([^)\s#]+)(?:#[^)]*)?\)")
# A path of the checkout: a top folder, then no blanks, wildcards or placeholders.
path = re.compile(r"`((?:scripts|tests|tools|docs|src|bench|cmake)/[^`\s*<>{}]+?)`")
bad = []
for doc in docs:
    here = os.path.dirname(os.path.join(root, doc))
    for n, line in enumerate(open(os.path.join(root, doc), encoding="utf-8"), 1):
        for target in link.findall(line):
            if "://" in target or target.startswith("mailto:"):
                continue
            if not os.path.exists(os.path.normpath(os.path.join(here, target))):
                bad.append("%s:%d: link to %s" % (doc, n, target))
        for target in path.findall(line):
            if not os.path.exists(os.path.join(root, target.split(" ")[0])):
                bad.append("%s:%d: path %s" % (doc, n, target))
for b in bad:
    print(b)
print("%s: %d document(s), %d broken" % ("FAIL" if bad else "ok", len(docs), len(bad)))
sys.exit(1 if bad else 0)
